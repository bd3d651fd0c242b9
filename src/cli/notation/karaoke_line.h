#pragma once
// The words as they are sung, for `play`: the line of the song that sounds, with the syllable
// being sung marked, found from the player's own ticks so that it keeps step with the
// sound; and the tick counter that gives those ticks.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/notation/score.h"
#include "platform/sound.h"

namespace velloran::cli::notation {

// The line of one stanza that is being sung at a moment, and the syllable in it.
struct KaraokeView {
  int line_number = -1;  // of the stanza's lines, from 0; -1 for a stanza with no words
  std::string line;      // its words, syllables joined (UTF-8, control bytes replaced)
  std::optional<std::size_t> mark_begin;  // the syllable sung now: bytes [begin, end) of line
  std::size_t mark_end = 0;
  friend bool operator==(const KaraokeView&, const KaraokeView&) = default;
};

// The note sounding (or in its silent part) `tick` player ticks after the first note began.
std::optional<std::size_t> note_at(const Score& score, std::uint64_t tick);

// What stanza `stanza` sings at `tick`: the line of the song that the note belongs to, with its
// syllable marked (a held syllable stays marked over its holds). On a rest or an unsung note
// between two lines, the next line shows, unmarked; after the last note, the last line.
KaraokeView karaoke_view(const Score& score, std::size_t stanza, std::uint64_t tick);

// The part of the view that fits `columns` characters (UTF-8 sequences counted as one), chosen
// so that the sung syllable shows, a third of the way in when the line must be cut.
KaraokeView fit_to_width(const KaraokeView& view, std::size_t columns);

// The view for a terminal: the line with the sung syllable in reverse video.
std::string marked_line(const KaraokeView& view);

// A tick source in front of another that counts the ticks the music player has played. Its
// position is the tick of the melodies' schedule (all entries back to back, from the start of the
// first) that sounds now: a player that stops when its queue runs dry and starts again on the
// next entry takes that entry exactly where the schedule puts it, so gaps do not shift it.
// One at a time: the player's handler has no context, so the counter keeps itself in a static.
class CountingTicks final : public platform::TickSource {
 public:
  explicit CountingTicks(platform::TickSource& inner);
  ~CountingTicks() override;
  CountingTicks(const CountingTicks&) = delete;
  CountingTicks& operator=(const CountingTicks&) = delete;

  // None before the first entry has started.
  std::optional<std::uint64_t> position() const;

  void start_fast_ticks(platform::TickHandler handler) override;
  void stop_fast_ticks() override;
  void pass_tick_on() override { inner_.pass_tick_on(); }
  void acknowledge_tick() override { inner_.acknowledge_tick(); }
  void mask_tick() override { inner_.mask_tick(); }
  void unmask_tick() override { inner_.unmask_tick(); }
  void wait_for_news(const std::atomic<std::uint32_t>& news, std::uint32_t seen) override {
    inner_.wait_for_news(news, seen);
  }

 private:
  static void counted_tick();
  platform::TickSource& inner_;
  std::atomic<platform::TickHandler> handler_{nullptr};
  // Ticks played, less one for each stop: the schedule tick now sounding, plus one.
  std::atomic<std::uint64_t> ticks_{0};
  std::atomic<bool> running_{false};
};

}  // namespace velloran::cli::notation
