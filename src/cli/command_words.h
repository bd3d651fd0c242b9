#pragma once
// The command line read by the ecosystem's conventions (getopt_long), before anything is carried
// out: first its form (which command, which options, how many operands), then its values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/notation/score.h"
#include "cli/notation/song_files.h"
#include "cli/wav_format.h"
#include "platform/problem.h"

namespace velloran::cli {

enum class Command { screens, help, version, list, show, play, export_wav, songbook };

// One melody for `play` or `export`: a song, or a music string.
struct MelodyWord {
  bool is_string = false;
  std::string text;  // the song's number as given, or the music string
};

// The command line's words sorted by getopt_long, before their values are read.
struct CommandWords {
  Command command = Command::screens;
  bool mute = false;
  bool window = false;
  bool json = false;
  bool all = false;
  // As given, when given: an empty value is refused, not taken for the default.
  std::optional<std::string> rate;
  std::optional<std::string> bits;
  std::optional<std::string> file_format;  // export --format
  std::optional<std::string> transpose;    // --transpose, as given
  std::optional<std::string> key;          // --key, as given
  std::optional<std::string> capo;         // --capo, as given
  bool accompaniment = false;
  bool diagrams = false;
  bool speaker_pitch = false;
  bool passage = false;
  std::vector<MelodyWord> melodies;  // play, in the order given; export: one, unless `all`;
                                     // songbook: the songs chosen, none for all
  std::string target;  // export: the file, or the folder with `all`; songbook: the PDF
  std::string song;    // show
};

// Reads argv (the program's name first) by the usual conventions: options anywhere, long options
// abbreviated while unambiguous, "--" ends the options. A Problem here is one of form (an unknown
// option, a missing file name), for which the usage helps.
Result<CommandWords> read_words(int argc, char** argv);

// One melody to play or export: a song (1 to 27), or a music string (song 0).
struct MelodyChoice {
  int song = 0;
  std::string music;
};

struct Request {
  Command command = Command::screens;
  bool mute = false;
  bool window = false;
  bool json = false;
  bool all = false;
  std::uint32_t rate = 48000;
  SampleFormat format = SampleFormat::pcm16;
  std::optional<notation::SongFormat> file_format;  // export: none to go by the file's name
  notation::KeyChoice key;                          // the key to move the songs into
  int capo = 0;                                     // chord shapes for a capo at this fret
  bool accompaniment = false;                       // MIDI: the chords on a second channel
  bool diagrams = false;                            // songbook: guitar chord diagrams
  bool speaker_pitch = false;                       // MIDI: bent to the speaker's own tones
  bool passage = false;                             // show: the passage under the song
  std::vector<MelodyChoice> melodies;
  std::string target;
  int song = 0;
};

// The values of the words: song numbers, the rate, the sample format. (Music strings are checked
// as they are played, with the settings carried along.)
Result<Request> read_request(const CommandWords& words);

}  // namespace velloran::cli
