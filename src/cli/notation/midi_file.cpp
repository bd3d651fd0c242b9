#include "cli/notation/midi_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/sound.h"
#include "platform/time_of_day.h"

namespace velloran::cli::notation {

namespace {

constexpr std::uint8_t channel = 0;
constexpr std::uint8_t velocity = 100;
constexpr std::uint8_t accompaniment_channel = 1;
constexpr std::uint8_t accompaniment_velocity = 45;  // well under the tune

// The tracks of a .kar file, in order; a .mid file has all its events in one track.
enum class Track { conductor, karaoke_headers, words, melody, accompaniment };

struct Event {
  std::uint64_t tick = 0;
  int order = 0;  // at one tick: offs first, then the words, then ons
  std::vector<std::uint8_t> bytes;
  Track track = Track::conductor;
};

void put_quantity(std::vector<std::uint8_t>& out, std::uint64_t value) {
  std::uint8_t groups[10];
  int count = 0;
  do {
    groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

void put_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::vector<std::uint8_t> meta(std::uint8_t type, const std::string& data) {
  std::vector<std::uint8_t> bytes{0xFF, type};
  put_quantity(bytes, data.size());
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Controller changes that set the pitch bend range to two semitones (RPN 0), as most synthesizers
// have it anyway.
constexpr std::uint8_t bend_range_setting[][2] = {{101, 0}, {100, 0}, {6, 2}, {38, 0}};

// Whether the line of the syllable at `notes[index]` ends with it or with one of its holds.
bool line_ends_at(const std::vector<ScoreNote>& notes, std::size_t index, std::size_t stanza) {
  for (std::size_t next = index; next < notes.size(); ++next) {
    const auto& lyric = notes[next].lyrics[stanza];
    if (!lyric) continue;
    if (next > index && !lyric->hold) return false;
    if (lyric->line_end) return true;
  }
  return false;
}

// The syllable of `notes[index]` in stanza `stanza` as a karaoke player shows it: a space after a
// word; a line's end a carriage return after it (lyric events), or a new line a slash before it
// and a new stanza a backslash (the text events of .kar files). `line_begins` says that the line
// before it ended.
std::string karaoke_text(const std::vector<ScoreNote>& notes, std::size_t index, std::size_t stanza,
                         MidiWords words, bool line_begins, bool stanza_begins) {
  const Lyric& lyric = *notes[index].lyrics[stanza];
  const bool word_ends = lyric.syllabic == Syllabic::single || lyric.syllabic == Syllabic::end;
  if (words == MidiWords::lyric_events) {
    if (line_ends_at(notes, index, stanza)) return lyric.text + "\r";
    return lyric.text + (word_ends ? " " : "");
  }
  std::string text = stanza_begins ? "\\" : line_begins ? "/" : "";
  return text + lyric.text + (word_ends ? " " : "");
}

// The player tick at `units` into the score, counted through the notes' own lengths.
std::uint64_t tick_at(const Score& score, int units) {
  int at = 0;
  for (const ScoreNote& note : score.notes) {
    if (units < at + note.units) {
      const std::uint64_t ticks = note.sounding_ticks + note.silent_ticks;
      return note.onset_tick + ticks * static_cast<std::uint64_t>(units - at) /
                                   static_cast<std::uint64_t>(note.units);
    }
    at += note.units;
  }
  return score.total_ticks;
}

// The keys of a chord as the accompaniment plays it: the bass in the octave from C3 (MIDI 48),
// the chord's notes close above it from the octave of middle C down a little (from G3).
std::vector<std::uint8_t> chord_keys(const app::catalogue::ChordSymbol& chord) {
  std::vector<std::uint8_t> keys;
  const app::catalogue::NoteName bass = chord.bass ? *chord.bass : chord.root;
  keys.push_back(static_cast<std::uint8_t>(48 + bass.semitone()));
  app::catalogue::ChordSymbol plain = chord;
  plain.bass.reset();
  for (const app::catalogue::NoteName note : app::catalogue::chord_notes(plain)) {
    int key = 55 + (note.semitone() - 7 + 12) % 12;  // G3 to F#4
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) key += 12;
    keys.push_back(static_cast<std::uint8_t>(key));
  }
  return keys;
}

// The chords' notes, on and off, for one playing of the tune from `start`.
void add_accompaniment(std::vector<Event>& events, const Score& score, std::uint64_t start) {
  for (std::size_t i = 0; i < score.chords.size(); ++i) {
    const std::uint64_t on = start + tick_at(score, score.chords[i].onset_units);
    const std::uint64_t off =
        start + (i + 1 < score.chords.size() ? tick_at(score, score.chords[i + 1].onset_units)
                                             : score.total_ticks);
    if (off <= on) continue;
    for (std::uint8_t key : chord_keys(score.chords[i].chord)) {
      events.push_back(
          {on,
           3,
           {static_cast<std::uint8_t>(0x90 | accompaniment_channel), key, accompaniment_velocity},
           Track::accompaniment});
      events.push_back({off,
                        1,
                        {static_cast<std::uint8_t>(0x80 | accompaniment_channel), key, 0x40},
                        Track::accompaniment});
    }
  }
}

}  // namespace

std::uint16_t pitch_bend_for(std::uint16_t tone_divisor, int key) {
  const double frequency = static_cast<double>(platform::timer_clock_hz) / tone_divisor;
  const double equal = 440.0 * std::pow(2.0, (key - 69) / 12.0);
  const double semitones = 12.0 * std::log2(frequency / equal);
  const long bend = std::lround(pitch_bend_centre + semitones * pitch_bend_centre / 2.0);
  return static_cast<std::uint16_t>(std::clamp(bend, 0L, 16383L));
}

MidiTiming midi_timing(const Score& score) {
  MidiTiming timing;
  timing.division = static_cast<std::uint16_t>(score.whole_note_ticks / 4);
  // division * clocks_per_player_tick / timer_clock_hz seconds, rounded to the microsecond.
  const std::uint64_t numerator =
      std::uint64_t{timing.division} * platform::clocks_per_player_tick * 1'000'000;
  timing.microseconds_per_quarter = static_cast<std::uint32_t>(
      (numerator + platform::timer_clock_hz / 2) / platform::timer_clock_hz);
  return timing;
}

std::vector<std::uint8_t> midi_file(const Score& score, MidiWords words, MidiParts parts,
                                    MidiTuning tuning) {
  const MidiTiming timing = midi_timing(score);
  std::vector<Event> events;
  const bool karaoke = words == MidiWords::karaoke_text;
  events.push_back({0, 0, meta(0x03, score.title)});
  if (karaoke) {
    events.push_back({0, 0, meta(0x03, "Words"), Track::words});
    events.push_back({0, 0, meta(0x03, "Melody"), Track::melody});
    for (const std::string& header : {std::string("@KMIDI KARAOKE FILE"), std::string("@V0100"),
                                      "@T" + score.title, "@T" + score.reference})
      if (header != "@T") events.push_back({0, 0, meta(0x01, header), Track::karaoke_headers});
  }
  std::string tempo;
  for (int shift = 16; shift >= 0; shift -= 8)
    tempo.push_back(static_cast<char>(timing.microseconds_per_quarter >> shift));
  events.push_back({0, 0, meta(0x51, tempo)});
  int beat_type_power = 0;
  while ((1 << beat_type_power) < score.metre.beat_type) ++beat_type_power;
  const int clocks_per_click = score.metre.beat_type == 8 ? 36 : 24;  // a dotted quarter in 6/8
  events.push_back(
      {0, 0,
       meta(0x58, {static_cast<char>(score.metre.beats), static_cast<char>(beat_type_power),
                   static_cast<char>(clocks_per_click), 8})});
  events.push_back(
      {0, 0, meta(0x59, {static_cast<char>(score.key.fifths), score.key.minor ? '\1' : '\0'})});
  events.push_back(
      {0, 0, {static_cast<std::uint8_t>(0xC0 | channel), square_lead_program}, Track::melody});
  const bool bent = tuning == MidiTuning::speaker;
  if (bent)
    for (const auto& [controller, value] : bend_range_setting)
      events.push_back(
          {0, 0, {static_cast<std::uint8_t>(0xB0 | channel), controller, value}, Track::melody});
  const bool accompanied = parts == MidiParts::with_accompaniment && !score.chords.empty();
  if (accompanied)
    events.push_back(
        {0,
         0,
         {static_cast<std::uint8_t>(0xC0 | accompaniment_channel), accompaniment_program},
         Track::accompaniment});
  std::optional<std::uint16_t> bend;  // as last sent

  // The tune once for each stanza, as the replays sing them, one right after the other.
  const int passes = std::max(1, score.stanza_count);
  for (int pass = 0; pass < passes; ++pass) {
    const std::uint64_t start = score.total_ticks * static_cast<std::uint64_t>(pass);
    if (accompanied) add_accompaniment(events, score, start);
    bool first_of_stanza = true;
    bool line_ended = false;
    for (std::size_t index = 0; index < score.notes.size(); ++index) {
      const ScoreNote& note = score.notes[index];
      const std::uint64_t onset = start + note.onset_tick;
      if (note.pitch && note.sounding_ticks > 0) {
        const auto key = static_cast<std::uint8_t>(note.pitch->midi_key());
        // The speaker's scale is just, not equal: each key bent to the tone's own frequency.
        const std::uint16_t wanted = pitch_bend_for(note.tone_divisor, key);
        if (bent && bend != wanted) {
          events.push_back(
              {onset,
               2,
               {static_cast<std::uint8_t>(0xE0 | channel), static_cast<std::uint8_t>(wanted & 0x7F),
                static_cast<std::uint8_t>(wanted >> 7)},
               Track::melody});
          bend = wanted;
        }
        events.push_back(
            {onset, 3, {static_cast<std::uint8_t>(0x90 | channel), key, velocity}, Track::melody});
        events.push_back({onset + note.sounding_ticks,
                          1,
                          {static_cast<std::uint8_t>(0x80 | channel), key, 0x40},
                          Track::melody});
      }
      const auto pass_index = static_cast<std::size_t>(pass);
      if (pass_index < note.lyrics.size() && note.lyrics[pass_index] &&
          !note.lyrics[pass_index]->hold) {
        const std::string text = karaoke_text(score.notes, index, pass_index, words, line_ended,
                                              first_of_stanza && pass > 0);
        events.push_back(
            {onset, 2, meta(karaoke ? 0x01 : 0x05, text), karaoke ? Track::words : Track::melody});
        first_of_stanza = false;
        line_ended = line_ends_at(score.notes, index, pass_index);
      }
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  // A .mid file is one track (format 0); a .kar file has the karaoke layout that players look
  // for (format 1): the tempo and signatures, the @ headers, the words, the melody, and the
  // chords where they are played, each a track of its own.
  std::vector<Track> tracks{Track::conductor};
  if (karaoke) {
    tracks = {Track::conductor, Track::karaoke_headers, Track::words, Track::melody};
    if (accompanied) tracks.push_back(Track::accompaniment);
  }
  std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
  put_big_endian(file, 6, 4);
  put_big_endian(file, karaoke ? 1 : 0, 2);
  put_big_endian(file, static_cast<std::uint32_t>(tracks.size()), 2);
  put_big_endian(file, timing.division, 2);
  for (const Track kind : tracks) {
    std::vector<std::uint8_t> track;
    std::uint64_t now = 0;
    for (const Event& event : events) {
      if (karaoke && event.track != kind) continue;
      put_quantity(track, event.tick - now);
      now = event.tick;
      track.insert(track.end(), event.bytes.begin(), event.bytes.end());
    }
    // Each track ends when the last silent part does.
    put_quantity(track, score.total_ticks * static_cast<std::uint64_t>(passes) - now);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    put_big_endian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

}  // namespace velloran::cli::notation
