#pragma once
// A song as a Standard MIDI File (format 0) with its words as lyric events, timed so that one
// MIDI tick is one player tick: every note starts and stops on the tick the player gives it.

#include <cstdint>
#include <vector>

#include "cli/notation/score.h"

namespace velloran::cli::notation {

// General MIDI programme 81, "Lead 1 (square)", numbered from 0 as the event carries it.
inline constexpr std::uint8_t square_lead_program = 80;

struct MidiTiming {
  std::uint16_t division = 0;  // ticks per quarter note: the song's quarter in ticks
  std::uint32_t microseconds_per_quarter = 0;  // so that a tick lasts one player tick
};

// The division is the song's quarter note in player ticks (so a notation program reads the
// beats right) and the tempo the nearest whole number of microseconds for that many player
// ticks: a MIDI tick then lasts one player tick to within 0.5 microseconds per quarter.
MidiTiming midi_timing(const Score& score);

inline constexpr std::uint16_t pitch_bend_centre = 8192;

// The keys as a piano or an organ playing along has them (equal temperament, no pitch bends), or
// each bent to the speaker's own tone, as the program sounds.
enum class MidiTuning { equal, speaker };

// The pitch bend (0 to 16383, two semitones each way) that brings `key` of the equal scale to
// the speaker's tone at `tone_divisor`, 1193180 / divisor Hz.
std::uint16_t pitch_bend_for(std::uint16_t tone_divisor, int key);

// Format 0, one track: the title as the track name, tempo, time and key signatures, programme
// 81, each note on at its onset (the key of the equal scale nearest it; with the speaker's tuning
// a bend range of two semitones first and each key bent to the speaker's just scale where it
// differs) and off when its sounding part
// ends (the silent part that the articulation leaves is silence in the file too), and the syllables
// as lyric events (FF 05) at their notes' onsets. A song of several stanzas plays the tune once for
// each, back to back, as its replays do. A syllable that ends a word carries a space after it, one
// that ends a line a carriage return, as karaoke players expect.
// How the words go into the file: lyric events (FF 05), which General MIDI players show, or the
// text events (FF 01) of .kar files, in the karaoke layout players look for: format 1, the
// "@K", "@V" and "@T" headers in a track of their own, the words in a "Words" track, the melody
// (and the accompaniment) in tracks of their own.
enum class MidiWords { lyric_events, karaoke_text };

// The tune alone, or with the chords as a quiet accompaniment on a second channel (programme 25,
// a nylon-string guitar): each chord held from its onset to the next one's, its root (or slash
// bass) in the octave below middle C's and its notes close above.
enum class MidiParts { tune, with_accompaniment };

// General MIDI programme 25, "Acoustic Guitar (nylon)", as the event carries it.
inline constexpr std::uint8_t accompaniment_program = 24;

std::vector<std::uint8_t> midi_file(const Score& score, MidiWords words = MidiWords::lyric_events,
                                    MidiParts parts = MidiParts::tune,
                                    MidiTuning tuning = MidiTuning::equal);

}  // namespace velloran::cli::notation
