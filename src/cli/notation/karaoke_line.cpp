#include "cli/notation/karaoke_line.h"

#include <algorithm>

namespace velloran::cli::notation {

namespace {

std::atomic<CountingTicks*> active_counter{nullptr};

// Control characters never reach the terminal: bytes below 32, 127, and the C1 controls that
// UTF-8 writes as C2 80 to C2 9F; other UTF-8 sequences pass whole.
std::string printable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Both bytes become a single '?': C2 85 is replaced, while C2 A9 passes because A9 & E0 is A0.
    // The output can therefore be shorter than the input.
    if (byte == 0xC2 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
      out += '?';
      ++i;
    } else {
      out += (byte < 0x20 || byte == 0x7F) ? '?' : text[i];
    }
  }
  return out;
}

}  // namespace

std::optional<std::size_t> note_at(const Score& score, std::uint64_t tick) {
  const auto after =
      std::upper_bound(score.notes.begin(), score.notes.end(), tick,
                       [](std::uint64_t t, const ScoreNote& note) { return t < note.onset_tick; });
  // The notes must be sorted by onset. With onsets 0, 48 and 96, tick 50 makes `after` point at
  // 96, so the answer is index 1.
  if (after == score.notes.begin() || tick >= score.total_ticks) return std::nullopt;
  return static_cast<std::size_t>(after - score.notes.begin() - 1);
}

KaraokeView karaoke_view(const Score& score, std::size_t stanza, std::uint64_t tick) {
  KaraokeView view;
  if (score.notes.empty() || stanza >= static_cast<std::size_t>(score.stanza_count)) return view;
  // The line of each note: a note without words belongs to the line that comes next.
  std::vector<int> line_of(score.notes.size(), 0);
  int line = 0;
  bool ended = false;
  int last_line = 0;
  for (std::size_t i = 0; i < score.notes.size(); ++i) {
    const auto& lyric = score.notes[i].lyrics[stanza];
    if (lyric && ended) {
      ++line;
      ended = false;
    }
    line_of[i] = ended ? line + 1 : line;
    if (lyric) {
      last_line = line;
      ended = lyric->line_end;
    }
  }
  const std::optional<std::size_t> now = note_at(score, tick);
  // Before the first note (a pickup's rests are not written) the first line waits; after the
  // last, the last line stays.
  const int outside = tick < score.notes.front().onset_tick ? 0 : last_line;
  view.line_number = std::min(now ? line_of[*now] : outside, last_line);
  // The syllable the note at `now` sings: its own, or the one its hold goes on with.
  std::optional<std::size_t> sung_note;
  for (std::size_t i = now ? *now + 1 : 0; i-- > 0;) {
    const auto& lyric = score.notes[i].lyrics[stanza];
    if (!lyric) break;
    if (!lyric->hold) {
      sung_note = i;
      break;
    }
  }
  for (std::size_t i = 0; i < score.notes.size(); ++i) {
    const auto& lyric = score.notes[i].lyrics[stanza];
    if (line_of[i] != view.line_number || !lyric || lyric->hold) continue;
    const bool joins = lyric->syllabic == Syllabic::middle || lyric->syllabic == Syllabic::end;
    if (!view.line.empty() && !joins) view.line += ' ';
    if (sung_note == i) view.mark_begin = view.line.size();
    view.line += printable(lyric->text);
    if (sung_note == i) view.mark_end = view.line.size();
  }
  return view;
}

KaraokeView fit_to_width(const KaraokeView& view, std::size_t columns) {
  // Where each character begins.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < view.line.size(); ++i)
    if ((static_cast<unsigned char>(view.line[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (starts.size() <= columns) return view;
  std::size_t first = 0;  // in characters
  if (view.mark_begin) {
    const auto mark = static_cast<std::size_t>(
        std::lower_bound(starts.begin(), starts.end(), *view.mark_begin) - starts.begin());
    // The comparison keeps the unsigned subtraction from wrapping. With 60 characters, 30 columns
    // and the mark at character 50, this gives 40, and the next line lowers it to 30 so that the
    // window stays full.
    first = mark > columns / 3 ? mark - columns / 3 : 0;
    first = std::min(first, starts.size() - columns);
  }
  const std::size_t begin = starts[first];
  const std::size_t end =
      first + columns < starts.size() ? starts[first + columns] : view.line.size();
  KaraokeView fitted = view;
  fitted.line = view.line.substr(begin, end - begin);
  fitted.mark_begin.reset();
  if (view.mark_begin && *view.mark_begin >= begin && *view.mark_begin < end) {
    fitted.mark_begin = *view.mark_begin - begin;
    fitted.mark_end = std::min(view.mark_end, end) - begin;
  }
  return fitted;
}

std::string marked_line(const KaraokeView& view) {
  if (!view.mark_begin) return view.line;
  return view.line.substr(0, *view.mark_begin) + "\x1b[7m" +
         view.line.substr(*view.mark_begin, view.mark_end - *view.mark_begin) + "\x1b[27m" +
         view.line.substr(view.mark_end);
}

CountingTicks::CountingTicks(platform::TickSource& inner) : inner_(inner) {
  active_counter.store(this);
}

CountingTicks::~CountingTicks() {
  // The exchange writes to its first argument when it fails, so it needs a local copy. A counter
  // made later stays registered when this one goes.
  CountingTicks* self = this;
  active_counter.compare_exchange_strong(self, nullptr);
}

std::optional<std::uint64_t> CountingTicks::position() const {
  const std::uint64_t ticks = ticks_.load();
  if (ticks == 0) return std::nullopt;
  return ticks - 1;
}

// Counts before calling the player's handler, so position() already includes this tick when the
// handler runs.
void CountingTicks::counted_tick() {
  CountingTicks* counter = active_counter.load();
  counter->ticks_.fetch_add(1);
  counter->handler_.load()();
}

void CountingTicks::start_fast_ticks(platform::TickHandler handler) {
  // The handler must be stored before the inner source starts, since the first tick may arrive at
  // once and calls it.
  handler_ = handler;
  running_ = true;
  inner_.start_fast_ticks(&CountingTicks::counted_tick);
}

void CountingTicks::stop_fast_ticks() {
  // The stopping tick was the end of the last entry, where the next one will begin.
  if (running_.exchange(false) && ticks_.load() > 0) ticks_.fetch_sub(1);
  inner_.stop_fast_ticks();
}

}  // namespace velloran::cli::notation
