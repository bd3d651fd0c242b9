#pragma once
// Playing melodies on the sound card without the screens: a heading per melody and, on a
// terminal, a line that shows the time played; an interrupt silences the speaker at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace velloran::cli {

// What main hands over for playing: the opened sound output (kept open by `owner`) and, after
// playing, a whole line for standard error ("" for none), e.g. that no sound card could be opened.
struct SoundOutput {
  std::shared_ptr<void> owner;
  platform::TickSource* ticks = nullptr;
  platform::ToneGenerator* tones = nullptr;
  std::function<std::string()> note;
};
using OpenSound = std::function<SoundOutput(bool mute)>;

struct Melody {
  std::string heading;                    // shown before it plays
  std::vector<std::string_view> phrases;  // well formed, played one after another
  std::uint64_t ticks = 0;                // how long it lasts with the settings it starts from
  int song = 0;  // the catalogue's song whose words are shown as they are sung; 0 for none
};

// Plays the melodies in order, the music settings carrying from one to the next; returns the
// exit status. The words of a song are shown as they are sung: on a terminal a line under the
// progress line with the syllable being sung in reverse video, otherwise each line as its phrase
// begins; a song played again in the same command sings its next stanza. A SIGINT, SIGTERM, SIGHUP
// or SIGQUIT silences the speaker and ends the program with status 128 + the signal's number.
int play_melodies(const std::vector<Melody>& melodies, const OpenSound& open_sound, bool mute);

}  // namespace velloran::cli
