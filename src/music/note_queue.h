#pragma once
// The note queue and its player: a fixed ring of 32 tones and rests, emptied from the fast timer
// tick (2048 timer clocks, about 582.6 Hz) while the application goes on. All durations are
// counted in those player ticks.
//
// Two contexts meet here: the application's thread (enqueue_note, the waits, start and end) and
// the tick context (player_tick). The application touches the ring only with the tick masked;
// the waits poll the atomic fields below and sleep in TickSource::wait_for_news, which the tick
// context wakes by bumping `news` whenever something a wait may be watching has changed.

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/sound.h"

namespace velloran::music {

// A rest sounds the inaudible divisor; it is also the floor of every note's divisor.
inline constexpr std::uint16_t rest_divisor = platform::inaudible_divisor;

// One queued tone or rest.
struct NoteEntry {
  std::uint16_t tone_divisor = rest_divisor;  // channel 2 divisor while sounding
  std::uint32_t sounding_ticks = 0;           // first part, at tone_divisor
  std::uint16_t silent_ticks = 0;             // second part, at the rest divisor
  friend bool operator==(const NoteEntry&, const NoteEntry&) = default;
};

inline constexpr std::uint16_t note_queue_capacity = 32;
inline constexpr std::uint8_t ticks_per_clock_tick = 32;  // every 32nd player tick is passed on
inline constexpr std::uint16_t foreground_margin = 10;    // ticks wait_foreground leaves unplayed

// The console's bell: about 800 Hz for about a quarter second.
inline constexpr NoteEntry bell_note{1492, 144, 0};

struct NoteQueue {
  std::array<NoteEntry, note_queue_capacity> entries{};
  std::atomic<std::uint16_t> count{0};  // entries waiting; the one playing is not counted
  std::uint8_t write_index = 0;         // 0 to 31
  std::uint8_t read_index = 0;          // 0 to 31
};

enum class PlayerState : std::uint8_t { idle, playing };

// The player's fields, shared with the tick context.
struct Player {
  std::atomic<PlayerState> player_state{PlayerState::idle};
  std::atomic<std::uint16_t> phase_ticks_left{0};       // low word of the current phase's countdown
  std::atomic<std::uint16_t> phase_ticks_high{0};       // high word of the sounding countdown
  std::uint16_t pending_silent_ticks = 0;               // silent part still to come, 0 once started
  std::uint8_t clock_countdown = ticks_per_clock_tick;  // ticks until one is passed on
  // Bumped (and notified) by the tick context whenever count fell, the phase reached the
  // margin or changed, or the player went idle.
  std::atomic<std::uint32_t> news{0};
};

// Binds the two platform roles for the rest of the run (until the next call) and makes the
// output ready: speaker off, timer at its normal rate, queue empty, player idle.
void init_music_output(platform::TickSource& ticks, platform::ToneGenerator& tones);

// Appends one entry, waiting while the queue is full; starts the player if it is idle. Only the
// low 16 bits of sounding_ticks are kept (the stored high word is 0): callers stay below 65536.
void enqueue_note(const NoteEntry& entry);

// Returns once nothing waits in the queue and the entry playing has at most 10 ticks left in its
// current part (at once when the player is idle).
void wait_foreground();
// Returns once the player is idle.
void wait_player_idle();
// Program end: lets the queue play out, then speaker off and the timer back to normal.
void shutdown_music_output();

void player_tick();  // the TickHandler given to start_fast_ticks
// Masks the tick and stops the player if it is playing (what start-up does to a player it finds
// running); entries still queued stay queued.
void halt_player();

// For a simulation that runs stretches of ticks at once: how many of the next ticks would only
// count down and acknowledge or pass on the tick; and what `ticks` of them (no more) would do,
// the ticks due passed on through pass_tick_on, the others not acknowledged one by one.
std::uint32_t quiet_ticks_ahead();
void skip_quiet_ticks(std::uint32_t ticks);

// The one queue and player, for observation.
const NoteQueue& note_queue();
const Player& player();

// --- A tick context with a memory of its own --------------------------------------------------
// In the browser the tick runs in the audio worklet, which cannot see this memory: it holds a
// queue and player of its own (this same code), and every entry appended here is appended there
// as well. What its player does comes back as reports, which this side's waits then see.

struct PlayerReport {
  std::uint32_t appends_taken = 0;  // entries the reporting side has been appended so far
  std::uint16_t count = 0;
  std::uint16_t phase_ticks_left = 0;
  std::uint16_t phase_ticks_high = 0;
  PlayerState player_state = PlayerState::idle;
  friend bool operator==(const PlayerReport&, const PlayerReport&) = default;
};

// This side: every later append is handed to `forward` as well (nullptr: to nobody).
void forward_appends(void (*forward)(const NoteEntry&));
// The reporting side: its player's fields and the entries appended to it.
PlayerReport player_report();
// This side: takes a report over and wakes the waits. Entries appended here that the report has
// not seen yet stay counted, and keep the player playing, until a report has seen them.
void take_player_report(const PlayerReport& report);

// Queues the console's bell.
void ring_bell();

}  // namespace velloran::music
