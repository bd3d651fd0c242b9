#include "cli/notation/score.h"

#include <array>
#include <string_view>

#include "app/catalogue/sung_words.h"
#include "cli/song_text.h"
#include "music/music_string.h"

namespace velloran::cli::notation {

namespace {

namespace catalogue = app::catalogue;

struct KeyName {
  std::string_view name;
  int fifths;
  bool minor;
};

constexpr KeyName key_names[] = {
    {"C major", 0, false},      {"G major", 1, false},       {"D major", 2, false},
    {"A major", 3, false},      {"E major", 4, false},       {"B major", 5, false},
    {"F major", -1, false},     {"B flat major", -2, false}, {"E flat major", -3, false},
    {"A minor", 0, true},       {"E minor", 1, true},        {"B minor", 2, true},
    {"F sharp minor", 3, true}, {"C sharp minor", 4, true},  {"D minor", -1, true},
    {"G minor", -2, true},      {"C minor", -3, true},
};

// The semitones of the octave as a key with sharps and one with flats spells them.
constexpr std::array<std::pair<char, int>, 12> sharp_spelling = {{{'C', 0},
                                                                  {'C', 1},
                                                                  {'D', 0},
                                                                  {'D', 1},
                                                                  {'E', 0},
                                                                  {'F', 0},
                                                                  {'F', 1},
                                                                  {'G', 0},
                                                                  {'G', 1},
                                                                  {'A', 0},
                                                                  {'A', 1},
                                                                  {'B', 0}}};
constexpr std::array<std::pair<char, int>, 12> flat_spelling = {{{'C', 0},
                                                                 {'D', -1},
                                                                 {'D', 0},
                                                                 {'E', -1},
                                                                 {'E', 0},
                                                                 {'F', 0},
                                                                 {'G', -1},
                                                                 {'G', 0},
                                                                 {'A', -1},
                                                                 {'A', 0},
                                                                 {'B', -1},
                                                                 {'B', 0}}};

// The music strings' octave of a letter note and its semitone, found from its timer divisor.
std::optional<std::pair<int, int>> octave_and_semitone(std::uint16_t divisor) {
  for (int octave = 0; octave <= 6; ++octave)
    for (int semitone = 0; semitone < 12; ++semitone)
      if ((music::note_divisor_table[static_cast<std::size_t>(semitone)] >> octave) == divisor)
        return std::pair{octave, semitone};
  return std::nullopt;
}

// The written length of a note of `ticks` at `whole_note_ticks`, in units, if it is one of the
// lengths 1 to 64 (powers of two) with up to two dots.
std::optional<int> units_of(std::uint32_t ticks, std::uint16_t whole_note_ticks) {
  for (int length = 1; length <= 64; length *= 2) {
    std::uint32_t duration = whole_note_ticks / static_cast<std::uint32_t>(length);
    std::uint32_t increment = duration;
    int units = units_per_whole / length;
    int added = units;
    for (int dots = 0; dots <= 2; ++dots) {
      if (duration == ticks) return units;
      increment /= 2;
      duration += increment;
      added /= 2;
      units += added;
    }
  }
  return std::nullopt;
}

// Marks the syllables that holds carry on, and the end of each phrase as a line end (the
// catalogue ends lines inside phrases too, where a lyric line or a line mark says so).
void mark_extensions_and_lines(std::vector<ScoreNote>& notes, std::size_t stanza) {
  ScoreNote* last_sung = nullptr;  // the last note with a syllable or a hold
  ScoreNote* last_syllable = nullptr;
  for (ScoreNote& note : notes) {
    if (!note.lyrics[stanza]) continue;
    Lyric& lyric = *note.lyrics[stanza];
    if (lyric.hold && last_syllable) last_syllable->lyrics[stanza]->extended = true;
    if (last_sung && last_sung->phrase != note.phrase) last_sung->lyrics[stanza]->line_end = true;
    last_sung = &note;
    if (!lyric.hold) last_syllable = &note;
  }
  if (last_sung) last_sung->lyrics[stanza]->line_end = true;
}

}  // namespace

int Pitch::midi_key() const {
  constexpr int naturals[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
  return 12 * (octave + 1) + naturals[step - 'A'] + alter;
}

Result<Key> key_named(const std::string& name) {
  for (const KeyName& key : key_names)
    if (key.name == name) return Key{key.fifths, key.minor, name};
  return Problem{"no key signature for the key '" + name + "'"};
}

Result<Score> score_of(const app::SongRecord& song, const std::vector<StanzaWords>& stanzas) {
  Score score;
  score.number = song.number;
  score.title = utf8_of(song.title);
  score.menu_title = utf8_of(song.menu_title);
  score.reference = utf8_of(song.reference);
  Result<Key> key = key_named(std::string(song.key));
  if (!key) return key.problem();
  score.key = *key;
  switch (song.metre) {
    case catalogue::Metre::four_four:
      score.metre = {4, 4};
      break;
    case catalogue::Metre::three_four:
      score.metre = {3, 4};
      break;
    case catalogue::Metre::six_eight:
      score.metre = {6, 8};
      break;
  }
  const auto& spelling = score.key.fifths < 0 ? flat_spelling : sharp_spelling;

  music::MusicState state;
  score.tempo_written = false;
  std::uint64_t tick = 0;
  for (std::size_t phrase = 0; phrase < song.melody.size(); ++phrase) {
    music::Interpretation played = music::interpret_music(song.melody[phrase], state);
    if (played.error)
      return Problem{"song " + std::to_string(song.number) + ", phrase " +
                     std::to_string(phrase + 1) + ": " + played.error->cause};
    if (phrase == 0) {
      score.tempo = state.tempo;
      score.whole_note_ticks = state.whole_note_ticks;
      // A song sets its tempo first thing or not at all.
      score.tempo_written = song.melody[phrase].find_first_of("Tt") != std::string_view::npos;
    }
    for (const music::NoteEntry& entry : played.notes) {
      ScoreNote note;
      note.phrase = static_cast<int>(phrase);
      note.onset_tick = tick;
      note.sounding_ticks = entry.sounding_ticks;
      note.tone_divisor = entry.tone_divisor;
      note.silent_ticks = entry.silent_ticks;
      const std::uint32_t ticks = entry.sounding_ticks + entry.silent_ticks;
      tick += ticks;
      const std::optional<int> units = units_of(ticks, state.whole_note_ticks);
      if (!units)
        return Problem{"song " + std::to_string(song.number) + ": a note of " +
                       std::to_string(ticks) + " ticks has no written length"};
      note.units = *units;
      if (entry.tone_divisor != music::rest_divisor) {
        const auto found = octave_and_semitone(entry.tone_divisor);
        if (!found)
          return Problem{"song " + std::to_string(song.number) + ": divisor " +
                         std::to_string(entry.tone_divisor) + " is no note of the scale"};
        const auto [step, alter] = spelling[static_cast<std::size_t>(found->second)];
        note.pitch = Pitch{step, alter, found->first + 2};
      }
      score.notes.push_back(std::move(note));
    }
  }
  score.total_ticks = tick;

  // The catalogue counts the pickup in 64ths of a whole note.
  score.pickup_units = song.pickup * (units_per_whole / catalogue::whole_note);
  score.stanza_count = static_cast<int>(stanzas.size());
  for (ScoreNote& note : score.notes) note.lyrics.resize(stanzas.size());
  for (std::size_t stanza = 0; stanza < stanzas.size(); ++stanza) {
    std::size_t next = 0;
    for (ScoreNote& note : score.notes) {
      if (!note.pitch) continue;
      if (next == stanzas[stanza].size()) break;
      note.lyrics[stanza] = stanzas[stanza][next++];
    }
    if (next < stanzas[stanza].size())
      return Problem{"song " + std::to_string(song.number) + ", stanza " +
                     std::to_string(stanza + 1) + ": more syllables than notes"};
    mark_extensions_and_lines(score.notes, stanza);
  }
  return score;
}

Result<Score> score_of(const app::SongRecord& song) {
  const auto setting = catalogue::read_sung_words(song.sung, song.lyrics);
  if (!setting)
    return Problem{"song " + std::to_string(song.number) + ": " + setting.problem().message};
  std::vector<StanzaWords> stanzas;
  for (const auto& phrases : *setting) {
    StanzaWords& words = stanzas.emplace_back();
    for (const catalogue::SungPhrase& phrase : phrases) {
      bool word_open = false;  // the syllable before goes on into this one
      for (const catalogue::SungSyllable& syllable : phrase) {
        Lyric lyric;
        lyric.line_end = syllable.line_ends;
        if (syllable.hold) {
          lyric.hold = true;
        } else {
          lyric.text = std::string(syllable.text);
          lyric.syllabic = word_open ? (syllable.word_goes_on ? Syllabic::middle : Syllabic::end)
                                     : (syllable.word_goes_on ? Syllabic::begin : Syllabic::single);
          word_open = syllable.word_goes_on;
        }
        words.push_back(std::move(lyric));
      }
    }
  }
  return score_of(song, stanzas);
}

std::optional<WrittenValue> written_value(int units) {
  for (int base = units_per_whole; base >= 1; base /= 2) {
    if (units == base) return WrittenValue{base, 0};
    if (base % 2 == 0 && units == base + base / 2) return WrittenValue{base, 1};
    if (base % 4 == 0 && units == base + base / 2 + base / 4) return WrittenValue{base, 2};
  }
  return std::nullopt;
}

namespace {

// Cuts `units` into written values, longest first, as a tie across a beat would.
std::vector<WrittenValue> cut_into_values(int units) {
  std::vector<WrittenValue> values;
  while (units > 0) {
    if (const auto value = written_value(units)) {
      values.push_back(*value);
      break;
    }
    int base = units_per_whole;
    while (base > units) base /= 2;
    values.push_back({base, 0});
    units -= base;
  }
  return values;
}

}  // namespace

std::vector<Bar> bars_of(const Score& score) {
  std::vector<Bar> bars;
  const int bar_units = score.metre.bar_units();
  auto open_bar = [&] {
    Bar bar;
    bar.number = bars.empty() ? (score.pickup_units > 0 ? 0 : 1) : bars.back().number + 1;
    bar.implicit = bars.empty() && score.pickup_units > 0;
    bars.push_back(std::move(bar));
  };
  auto room = [&] {
    const int size = bars.back().implicit ? score.pickup_units : bar_units;
    return size - bars.back().units;
  };
  open_bar();
  for (std::size_t index = 0; index < score.notes.size(); ++index) {
    int left = score.notes[index].units;
    bool first = true;
    while (left > 0) {
      if (room() == 0) open_bar();
      const int here = std::min(left, room());
      const std::vector<WrittenValue> values = cut_into_values(here);
      for (std::size_t v = 0; v < values.size(); ++v) {
        const int piece_units = values[v].base_units +
                                (values[v].dots >= 1 ? values[v].base_units / 2 : 0) +
                                (values[v].dots >= 2 ? values[v].base_units / 4 : 0);
        left -= piece_units;
        bars.back().units += piece_units;
        bars.back().pieces.push_back(
            {index, piece_units, values[v].base_units, values[v].dots, first, left == 0});
        first = false;
      }
    }
  }
  return bars;
}

}  // namespace velloran::cli::notation
