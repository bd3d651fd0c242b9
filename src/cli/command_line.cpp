/*
 * Carries out one command line and turns the result into an Outcome: either an exit status or the
 * request to start the interactive screens. run reads the words, then the request, and hands it to
 * one command function. Songs and music strings become lists of phrase views, moved to another key
 * if asked, which are played, rendered to WAV or replaced by notation files. Expected errors
 * travel as Result values up to the command, which prints one message and picks the status. Output
 * files are opened, written and then committed as separate steps, so a failure on the way returns
 * before the commit.
 */
#include "cli/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/catalogue/passages.h"
#include "app/catalogue/song_catalogue.h"
#include "cli/notation/engrave.h"
#include "cli/notation/song_files.h"
#include "cli/output_file.h"
#include "cli/quoting.h"
#include "cli/song_setting.h"
#include "cli/song_text.h"
#include "cli/transposed_music.h"
#include "cli/wav_export.h"
#include "music/music_string.h"
#include "platform/audio/speaker_render.h"
#include "platform/signals.h"

namespace velloran::cli {

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failure = 1;  // the command could not be carried out
constexpr int exit_usage = 2;    // the command line is wrong

constexpr std::string_view usage_text =
    "Usage: velloran [--mute] [--window]\n"
    "       velloran list [--json] | show N [--json] [--passage]\n"
    "       velloran play [--mute] N|--string MUSIC...\n"
    "       velloran export [--rate HZ] [--bits 16|24|32f] [--format FMT] N FILE\n"
    "       velloran export [...] --all DIR | --string MUSIC FILE.wav\n"
    "       velloran songbook FILE.pdf [N...]\n";

constexpr std::string_view try_help = "Try 'velloran --help' for more information.\n";

// The help, like the manual (docs/velloran.1), gives the number of the songs.
static_assert(app::song_count == 27, "the help text and the manual say how many songs there are");
// The help up to the WAV options. help_text puts the list of formats between this and
// help_after_formats, so the descriptions here start in column 27, the same place its 26-space
// indent leads to.
constexpr std::string_view help_before_formats =
    "Usage: velloran [OPTION]... [COMMAND [ARGUMENT]...]\n"
    "Scripture songs in the colour text screens of the IBM PC, their melodies\n"
    "played as the PC speaker plays them. Without a command, the interactive\n"
    "program runs in the terminal.\n"
    "\n"
    "Options:\n"
    "  --mute        play no sound; the program keeps the same time\n"
    "  --window      run the interactive program in a window of its own\n"
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Commands:\n"
    "  list [--json]           the songs: number, title, reference and length\n"
    "  show N [--json]         the words and the tune of song N (text or JSON),\n"
    "                          the chords over the notes\n"
    "    --passage             the song's passage of scripture under it\n"
    "  play N [N...]           play songs on the sound card, one after another\n"
    "  play --string MUSIC     play a music string, e.g. \"T120O2CDE\"\n"
    "  export N FILE.wav       write song N as a WAV file (mono); FILE.wav may\n"
    "                          be a pipe, a device or - for standard output; a\n"
    "                          name without an ending is written as WAV\n"
    "  export --all DIR        write every song into DIR (05-freedom.wav, ...)\n"
    "  export --string MUSIC FILE.wav\n"
    "                          write a music string as a WAV file\n"
    "    --rate HZ             samples per second, 8000 to 192000 (48000)\n"
    "    --bits 16|24|32f      16- or 24-bit PCM, dithered, or 32-bit float (16)\n";

constexpr std::string_view help_after_formats =
    "    --accompaniment       MIDI: the chords, quietly, on a second channel\n"
    "    --speaker-pitch       MIDI: each note bent to the speaker's own tone\n"
    "                          (without it, the equal tuning of a piano)\n"
    "  songbook FILE.pdf [N...]\n"
    "                          print the songs (all of them, or those given) as\n"
    "                          sheet music with a contents page; needs LilyPond\n"
    "    --diagrams            guitar fret diagrams under the chord names\n"
    "\n"
    "For those who lead the singing (show, play, export and songbook):\n"
    "  --transpose N           move the songs N semitones (-11 to 11): notes, key\n"
    "                          signature and chords together, spelled in the new\n"
    "                          key; play and WAV sound the moved notes\n"
    "  --key K                 move each song into key K, the nearer way: D, Bb,\n"
    "                          F#m, \"E minor\" (a key without a mode takes the\n"
    "                          song's)\n"
    "  --capo N                export and songbook: the chord shapes a guitarist\n"
    "                          fingers with a capo at fret N (ChordPro says so\n"
    "                          in a {capo:} line)\n"
    "  ChordPro (.cho) and OpenLyrics files hold the words line by line, each chord\n"
    "  at the syllable it falls on, in verses and refrains (lines sung again), with\n"
    "  title, reference, key, metre and tempo. Each song's passage of scripture, in\n"
    "  the World English Bible, stands under it in show --passage, the songbook\n"
    "  and both files.\n"
    "\n"
    "Songs are numbered 1 to 27. Options may stand anywhere and long options may\n"
    "be shortened while they stay unambiguous (--str for --string); \"--\" ends\n"
    "the options. The music settings (tempo, octave, length, articulation)\n"
    "carry over from one melody to the next within one play command, as in the\n"
    "program. Press Ctrl-C to stop playing.\n"
    "\n"
    "The screens need a terminal of at least 80 x 25 (or --window, where Alt+Enter\n"
    "toggles full screen). Inside them Ctrl-C and Ctrl-Break are ordinary keys:\n"
    "leave with X and Enter at the index menu, or by closing the terminal or the\n"
    "window. Keys typed while a melody plays wait for the prompt after it.\n"
    "\n"
    "Exit status: 0 on success (and the normal end of the screens), 1 if a file\n"
    "cannot be written or the screens cannot start, 2 if the command line is wrong\n"
    "or a music string is malformed, 5 or 14 for a fatal error inside the screens\n"
    "(an argument out of range, no room for a text), 128 + n when signal n ends it.\n";

// The words of `text` in lines of at most `width` columns, each after `indent`.
std::string wrapped(std::string_view text, const std::string& indent, std::size_t width) {
  // Greedy filling: a word goes on the current line unless indent, line, one space and word
  // together pass the width. With an indent of 26 and a width of 78, 52 columns are left for
  // words. A longer word is not split but stands on a line of its own. The last line is added even
  // when empty, so callers can cut the first indent off without a check.
  std::string lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    // After the last word find gives npos; min turns that into the end of the text, and the step
    // past it ends the loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
      lines += indent + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    at = end + 1;
  }
  return lines + indent + line + "\n";
}

// The help: the export formats listed from the one table of them.
std::string help_text() {
  std::string text(help_before_formats);
  const std::string column(26, ' ');
  std::vector<std::string_view> endings;
  for (const notation::FormatEntry& entry : notation::song_formats()) {
    // Looked up before this format's own endings are added; the other way round, each format would
    // find itself and count as shared.
    const bool shared =
        std::find(endings.begin(), endings.end(), entry.extensions[0]) != endings.end();
    endings.insert(endings.end(), entry.extensions.begin(), entry.extensions.end());
    // WAV is described in the fixed text already. It is skipped only here, after its endings are
    // recorded, so that a later format with the same ending is still listed by name.
    if (entry.format == notation::SongFormat::wav) continue;
    // An ending that names an earlier format: the format is asked for by name.
    std::string head = shared ? "  export N FILE --format " + std::string(entry.names[0])
                              : "  export N FILE." + std::string(entry.extensions[0]);
    const std::string lines = wrapped(entry.what, column, 78);
    // A head of 26 or more characters would leave no gap before its description, so the
    // description starts on the next line instead.
    if (head.size() >= column.size()) {
      text += head + "\n" + lines;  // its words under it, as the --string line's
      continue;
    }
    head.append(column.size() - head.size(), ' ');
    // The padded head is exactly as wide as the indent it replaces on the first line; the
    // following lines keep theirs.
    text += head + lines.substr(column.size());
  }
  const std::string formats = wrapped(notation::format_names() +
                                          ", whatever the name; with --all, the format of every "
                                          "file (wav)",
                                      column, 78);
  // "    --format FMT" is 16 characters long, so the padding is column.size() - 16, which is 10
  // spaces. A change to that literal needs a change to the 16.
  text += "    --format FMT" + std::string(column.size() - 16, ' ') + formats.substr(column.size());
  return text + std::string(help_after_formats);
}

Outcome ended(int status) {
  return {.interactive = false, .exit_status = status};
}

// The result of fwrite is not looked at here: a failed write sets the stream's error flag, which
// finished_output reads. A command that prints should therefore return through finished_output.
void print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void complain(const std::string& message) {
  std::fprintf(stderr, "velloran: %s\n", message.c_str());
}

// The form of the command line is wrong: the usage shows the right ones.
Outcome usage_error(const std::string& message) {
  complain(message);
  std::fwrite(usage_text.data(), 1, usage_text.size(), stderr);
  std::fwrite(try_help.data(), 1, try_help.size(), stderr);
  return ended(exit_usage);
}

// A value on the command line cannot be used.
Outcome value_error(const std::string& message) {
  complain(message);
  std::fwrite(try_help.data(), 1, try_help.size(), stderr);
  return ended(exit_usage);
}

// A well-formed command line whose content cannot be used (a malformed music string).
Outcome refused(const std::string& message) {
  complain(message);
  return ended(exit_usage);
}

// For work that could not be done although the command line was right: status 1, where refused
// gives 2.
Outcome failure(const std::string& message) {
  complain(message);
  return ended(exit_failure);
}

// Standard output may fail too (a full disk, a closed pipe): that is a failure, not a success.
Outcome finished_output() {
  // The flush forces out what is still buffered, and ferror also catches a write that failed
  // earlier, even if this flush succeeds.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return failure(std::string("cannot write the output: ") + std::strerror(errno));
  return ended(exit_ok);
}

// "tempo 300 is outside 32-255 at column 2"
std::string describe(const music::MusicError& error) {
  std::string text = error.cause + " at column " + std::to_string(error.column);
  // The depth is named only inside a substring, where the column counts within that substring and
  // not within the string the user typed.
  if (error.substring_depth > 0) text += " of substring " + std::to_string(error.substring_depth);
  return text;
}

// The first fault of the phrases played from `state` on, if any; `state` follows them.
std::optional<music::MusicError> first_fault(std::span<const std::string_view> phrases,
                                             music::MusicState& state) {
  // The same state goes through all the phrases, so a tempo or octave set in one holds in the
  // next. Reading stops at the first fault, and the phrases after it are not looked at.
  for (std::string_view phrase : phrases) {
    music::Interpretation result = music::interpret_music(phrase, state);
    if (result.error) return result.error;
  }
  return std::nullopt;
}

// Moved strings outlive the views of them that the commands hold.
using PhraseStore = std::list<std::vector<std::string>>;

// The views point into the strings given, so those must stay alive and unchanged as long as the
// views are used.
std::vector<std::string_view> views_of(const std::vector<std::string>& phrases) {
  return {phrases.begin(), phrases.end()};
}

// The phrases moved by `semitones`; kept in `store`.
Result<std::vector<std::string_view>> moved_phrases(std::span<const std::string_view> phrases,
                                                    int semitones, PhraseStore& store) {
  // Without a move the views go on pointing at the caller's own text and nothing is stored.
  if (semitones == 0) return std::vector<std::string_view>(phrases.begin(), phrases.end());
  Result<std::vector<std::string>> moved = transposed_phrases(phrases, semitones);
  if (!moved) return moved.problem();
  // The strings go into the store before views are taken of them, since views of the local result
  // would not outlast this function. A list keeps its elements in place when more are added, so
  // views handed out for earlier songs stay good.
  store.push_back(std::move(*moved));
  return views_of(store.back());
}

// A song's phrases in the key asked for.
Result<std::vector<std::string_view>> song_phrases(const app::SongRecord& song,
                                                   const notation::KeyChoice& key,
                                                   PhraseStore& store) {
  // The distance is worked out for each song, because --key names a goal: songs in different keys
  // need different numbers of semitones to reach it.
  const Result<notation::Transposition> moved = notation::transposition_of(song, key);
  if (!moved) return moved.problem();
  return moved_phrases(song.melody, moved->semitones, store);
}

notation::NotationChoices notation_choices(const Request& request) {
  // The values are matched by position, so their order must follow the order of the members in
  // NotationChoices.
  return {request.key, request.capo, request.accompaniment, request.diagrams,
          request.speaker_pitch};
}

std::string heading_of(const app::SongRecord& song) {
  std::string heading = std::to_string(song.number) + ". " + utf8_of(song.menu_title);
  if (!song.reference.empty()) heading += " (" + utf8_of(song.reference) + ")";
  return heading;
}

// The song's passage as `show --passage` prints it: a heading, then the text in lines of at most
// `width` columns (UTF-8, so counted in characters).
std::string passage_text(const app::SongRecord& song, std::size_t width) {
  const std::optional<app::catalogue::SongPassage> passage =
      app::catalogue::song_passage(song.number);
  // A song without a passage gives an empty text, which the caller can append without a check.
  if (!passage) return {};
  std::string text = "\n" + std::string(passage->reference) + " (" +
                     std::string(app::catalogue::passage_translation) + "):\n";
  std::string line;
  std::size_t columns = 0;
  auto characters = [](std::string_view word) {
    std::size_t count = 0;
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a
    // character. An "é" is the two bytes C3 A9 and counts once.
    for (char c : word) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
  };
  const std::string_view words = passage->text;
  for (std::size_t at = 0; at < words.size();) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = words.substr(at, end - at);
    // The 2 is the indent and the 1 the space before the word. The test is >=, so the last column
    // stays free, and widths above 80 count as 80. At width 80 with 70 columns used, a word of 6
    // gives 79 and stays; a word of 7 gives 80 and starts a new line.
    if (columns > 0 && 2 + columns + 1 + characters(word) >= std::min<std::size_t>(width, 80)) {
      text += "  " + line + "\n";
      line.clear();
      columns = 0;
    }
    line += (columns > 0 ? " " : "") + std::string(word);
    columns += (columns > 0 ? 1 : 0) + characters(word);
    at = end + 1;
  }
  return text + "  " + line + "\n";
}

// --- Commands ----------------------------------------------------------------------------------

Outcome help() {
  print(help_text());
  return finished_output();
}

Outcome list_command(const Request& request) {
  print(request.json ? songs_json() : song_table());
  return finished_output();
}

Outcome show_command(const Request& request) {
  const app::SongRecord& song = app::song_record(request.song);
  // The transposition is settled before anything is printed, so a refused key leaves standard
  // output empty. When the song does move, its phrases are transposed once just to see whether
  // that works; the strings themselves are dropped, and the text is built from the song and the
  // transposition.
  const Result<notation::Transposition> moved = notation::transposition_of(song, request.key);
  if (!moved) return refused(moved.problem().message);
  if (moved->semitones != 0)
    if (Result<std::vector<std::string>> phrases =
            transposed_phrases(song.melody, moved->semitones);
        !phrases)
      return refused("song " + std::to_string(song.number) + ": " + phrases.problem().message);
  std::string text =
      request.json ? song_json(song, *moved)
                   : song_text(song, *moved) + song_setting_text(song, output_width(), *moved);
  // The passage is plain text and would spoil JSON output if it were added after it.
  if (request.passage && !request.json) text += passage_text(song, output_width());
  print(text);
  return finished_output();
}

// Works in two passes: the first turns every choice into a Melody, the second checks them in
// playing order, moves the strings and fills in the lengths. A choice whose song is 0 is a music
// string. melodies and request.melodies stay index for index the same, which the second pass
// relies on.
Outcome play_command(const Request& request, const OpenSound& open_sound) {
  std::vector<Melody> melodies;
  std::size_t strings = 0;
  PhraseStore store;
  for (const MelodyChoice& choice : request.melodies) {
    if (choice.song != 0) {
      const app::SongRecord& song = app::song_record(choice.song);
      Result<std::vector<std::string_view>> phrases = song_phrases(song, request.key, store);
      if (!phrases) return refused(phrases.problem().message);
      // The length stays 0 for now: it depends on the settings left by the melodies before this
      // one, which the second pass knows.
      melodies.push_back({heading_of(song), std::move(*phrases), 0, song.number});
    } else {
      // Only a key by name is refused. A move by semitones needs no starting key and is applied to
      // strings in the second pass.
      if (request.key.key) return refused("--key moves songs; a music string has no key");
      melodies.push_back({"Music string", {choice.music}, 0});
      ++strings;
    }
  }
  // Everything is checked, with the settings carried along, before a note sounds. With several
  // strings the message says which one is at fault.
  music::MusicState state;
  // Counts the strings alone, so the message names the string by its place among them: with a
  // string, song 5 and another string, a fault in the last is reported in string 2.
  std::size_t string_number = 0;
  for (std::size_t i = 0; i < melodies.size(); ++i) {
    if (request.melodies[i].song == 0) ++string_number;
    // first_fault moves state on to the end of the melody, but its length must be measured from
    // the settings it starts with, so a copy is kept.
    music::MusicState before = state;
    if (const auto fault = first_fault(melodies[i].phrases, state)) {
      const std::string which = strings > 1 && request.melodies[i].song == 0
                                    ? "string " + std::to_string(string_number) + ": "
                                    : std::string();
      return refused(which + describe(*fault));
    }
    // A string is moved only after it has been checked as typed, so the column in a fault message
    // fits what the user wrote. Songs were moved in the first pass.
    if (request.melodies[i].song == 0 && request.key.semitones != 0) {
      Result<std::vector<std::string_view>> moved =
          moved_phrases(melodies[i].phrases, request.key.semitones, store);
      if (!moved) return refused(moved.problem().message);
      melodies[i].phrases = std::move(*moved);
    }
    melodies[i].ticks = melody_ticks(melodies[i].phrases, before);
  }
  std::fflush(stdout);
  const int status = play_melodies(melodies, open_sound, request.mute);
  // A status other than 0 from the playing is passed on as it is; standard output is checked only
  // after a full success.
  if (status != exit_ok) return ended(status);
  return finished_output();
}

// A WAV file of `phrases` written into `name`, to be committed.
Result<OutputFile> write_wav_file(std::span<const std::string_view> phrases,
                                  const std::string& name, const WavSettings& settings,
                                  const std::function<void(double)>& progress = {}) {
  // Running out of memory while rendering becomes an ordinary Problem with the file's name in it,
  // so callers have one way of handling failure.
  try {
    music::MusicState state;
    // The state is new for each file, so a file's sound does not depend on what was exported
    // before it. The whole length is known before the output is opened and is passed on to
    // export_melody.
    const std::uint64_t ticks = melody_ticks(phrases, state);
    Result<OutputFile> out = open_output(name);
    if (!out) return out.problem();
    if (!out->note().empty()) std::fprintf(stderr, "%s\n", out->note().c_str());
    if (Result<void> written = export_melody(phrases, ticks, settings, *out, progress); !written)
      return written.problem();
    return out;
  } catch (const std::bad_alloc&) {
    return Problem{"cannot write " + quoted(name) + ": " + std::strerror(ENOMEM)};
  }
}

// The progress of an export, redrawn in place on standard error: a bar of how much is done, then
// `after` ("14/27 15-prayer-is.wav", " 42%").
void draw_progress_bar(std::size_t done, std::size_t total, const std::string& after) {
  constexpr std::size_t bar_width = 27;
  // Multiplying before dividing keeps the integer result from dropping to 0. With 14 of 27 done,
  // 14 cells are filled; with 500 of 1000, 13 (13.5 cut down). total must not be 0, and min keeps
  // the bar from growing past its width.
  const std::size_t filled = std::min(done, total) * bar_width / total;
  std::string bar(filled, '#');
  bar.append(bar_width - filled, '.');
  // The carriage return goes back to the start of the line, and the escape sequence erases what a
  // longer earlier text left to the right. No newline follows, so whoever draws the bar must end
  // the line and call set_progress_line_open(false).
  std::fprintf(stderr, "\r[%s] %s\x1b[K", bar.c_str(), after.c_str());
  std::fflush(stderr);
  set_progress_line_open(true);
}

void draw_export_progress(std::size_t done, std::size_t total, const std::string& name) {
  char count[32];
  std::snprintf(count, sizeof count, "%2zu/%zu ", done, total);
  draw_progress_bar(done, total, count + name);
}

// A song's notation written whole into `name`, to be committed as a WAV file is.
Result<OutputFile> write_notation_file(const app::SongRecord& song, notation::SongFormat format,
                                       const std::string& name,
                                       const notation::NotationChoices& choices) {
  // The content is made in full before the output is opened, so a song that cannot be written in
  // this format leaves the target untouched.
  Result<std::vector<std::uint8_t>> bytes = notation::notation_file(song, format, choices);
  if (!bytes) return bytes.problem();
  Result<OutputFile> out = open_output(name);
  if (!out) return out.problem();
  if (!out->note().empty()) std::fprintf(stderr, "%s\n", out->note().c_str());
  if (Result<void> written = out->write(*bytes); !written) return written.problem();
  return out;
}

// An OpenLyrics file named without an ending gets .xml, as projection software looks for; "-",
// a pipe or a device keeps its name.
std::string with_ending(const std::string& target, notation::SongFormat format) {
  if (format != notation::SongFormat::openlyrics || target == "-" ||
      !notation::extension_of(target).empty() || target.ends_with('/'))
    return target;
  // Only something that exists and is not a regular file keeps its bare name here. A new name or
  // an existing regular file gets the ending: "freedom" becomes "freedom.xml".
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return target;
  return target + "." + std::string(notation::file_extension(format));
}

// Joins writing and committing into one result: a problem from the writing is passed on and
// nothing is committed, otherwise the answer is that of the commit.
Result<void> committed(Result<OutputFile> file) {
  if (!file) return file.problem();
  return file->commit();
}

// "05-freedom.wav" as "05-freedom.mid" and so on.
std::string file_name_in(const app::SongRecord& song, notation::SongFormat format) {
  std::string name = song_file_name(song);
  // Cuts after the last dot, keeping "05-freedom.", and adds the format's own ending.
  return name.substr(0, name.rfind('.') + 1) + std::string(notation::file_extension(format));
}

Outcome export_all(const std::string& folder, const WavSettings& settings,
                   notation::SongFormat format, const notation::NotationChoices& choices) {
  if (folder.empty()) return failure("no folder name given");
  if (Result<void> made = make_folders(folder); !made) return failure(made.problem().message);
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const auto songs = app::song_catalogue();
  // Ends the open progress line first, so that the messages do not run into the bar. finished is
  // the number of files already in place, not the index of the one that failed.
  auto stop = [&](const Problem& problem, std::size_t finished) {
    if (terminal) std::fputs("\n", stderr);
    set_progress_line_open(false);
    complain(problem.message);
    return failure("stopped after " + std::to_string(finished) + " of " +
                   std::to_string(songs.size()) + " files");
  };
  // Each file is made durable and put in place on a thread of its own while the next one renders,
  // so that the disk's time and the renderer's overlap.
  std::future<Result<void>> finishing;
  std::thread finisher;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const std::string name = file_name_in(songs[i], format);
    if (terminal) draw_export_progress(i, songs.size(), name);
    PhraseStore store;
    Result<std::vector<std::string_view>> phrases = song_phrases(songs[i], choices.key, store);
    if (!phrases) return stop(phrases.problem(), i);
    // A WAV file is rendered from the phrases already moved; a notation file starts from the song
    // itself and takes the key from choices.
    Result<OutputFile> file = format == notation::SongFormat::wav
                                  ? write_wav_file(*phrases, prefix + name, settings)
                                  : write_notation_file(songs[i], format, prefix + name, choices);
    // Waits for the previous file's commit before starting another, so at most one runs at a time.
    // The join is also needed because assigning to a std::thread that is still joinable ends the
    // program. If that commit failed, the count is i - 1: at i = 5, the files at 0 to 3 are in
    // place and the one at 4 is not.
    if (finishing.valid()) {
      finisher.join();
      if (Result<void> before = finishing.get(); !before) return stop(before.problem(), i - 1);
    }
    if (!file) return stop(file.problem(), i);
    // The open file moves into the task, so the thread owns it and this loop can go on to the
    // next. The outcome of the commit comes back through the future.
    std::packaged_task<Result<void>()> commit(
        [done = std::move(*file)]() mutable { return done.commit(); });
    finishing = commit.get_future();
    finisher = platform::start_thread(std::move(commit));
  }
  // The last file has no later round of the loop to wait for it, so its commit is collected here
  // before success is reported.
  if (finishing.valid()) {
    finisher.join();
    if (Result<void> last = finishing.get(); !last) return stop(last.problem(), songs.size() - 1);
  }
  if (terminal) {
    draw_export_progress(songs.size(), songs.size(), "done");
    std::fputs("\n", stderr);
    set_progress_line_open(false);
  }
  return ended(exit_ok);
}

Outcome export_command(const Request& request) {
  // Set up before any output is opened, so that a signal in the middle of a long export is covered
  // from the start.
  remove_temporary_files_on_signals();
  const WavSettings settings{request.rate, request.format};
  const notation::NotationChoices choices = notation_choices(request);
  // The options that only a MIDI file takes: the first of them given, for another format.
  auto midi_option_refused = [&](notation::SongFormat format) -> std::optional<Outcome> {
    // Karaoke files count as MIDI here and take both options.
    if (format == notation::SongFormat::midi || format == notation::SongFormat::karaoke)
      return std::nullopt;
    if (request.accompaniment) return refused("--accompaniment goes with MIDI files (mid, kar)");
    if (request.speaker_pitch) return refused("--speaker-pitch goes with MIDI files (mid, kar)");
    return std::nullopt;
  };
  if (request.all) {
    const notation::SongFormat format = request.file_format.value_or(notation::SongFormat::wav);
    // Checked before export_all makes the folder, so a refused option leaves nothing behind.
    if (std::optional<Outcome> refusal = midi_option_refused(format)) return *refusal;
    return export_all(request.target, settings, format, choices);
  }
  const MelodyChoice& choice = request.melodies.front();
  // A format given by --format wins over the ending of the file name, which is asked only when the
  // option is absent.
  const std::optional<notation::SongFormat> named =
      request.file_format ? request.file_format : notation::format_of_file(request.target);
  if (!named)
    return refused(quoted(request.target) + " ends in ." +
                   std::string(notation::extension_of(request.target)) +
                   ", which names no format written here: " + notation::format_names() +
                   " (or --format FMT)");
  const notation::SongFormat format = *named;
  if (std::optional<Outcome> refusal = midi_option_refused(format)) return *refusal;
  if (format != notation::SongFormat::wav) {
    if (choice.song == 0) return value_error("a music string is exported as WAV only");
    if (Result<void> done = committed(write_notation_file(
            app::song_record(choice.song), format, with_ending(request.target, format), choices));
        !done)
      return failure(done.problem().message);
    return ended(exit_ok);
  }
  std::vector<std::string_view> phrases;
  PhraseStore store;
  if (choice.song != 0) {
    Result<std::vector<std::string_view>> moved =
        song_phrases(app::song_record(choice.song), request.key, store);
    if (!moved) return refused(moved.problem().message);
    phrases = std::move(*moved);
  } else {
    if (request.key.key) return refused("--key moves songs; a music string has no key");
    phrases = {choice.music};
    music::MusicState state;
    // The string is checked before the move and before the output is opened: the column fits the
    // text as typed, and a malformed string creates no file.
    if (const auto fault = first_fault(phrases, state)) return refused(describe(*fault));
    Result<std::vector<std::string_view>> moved =
        moved_phrases(phrases, request.key.semitones, store);
    if (!moved) return refused(moved.problem().message);
    phrases = std::move(*moved);
  }
  // A long recording shows how far it has come on a terminal.
  bool drawn = false;
  // A fraction of 0.5 prints " 50%" and fills 13 of the 27 cells. The bar counts in thousandths,
  // so its cells do not depend on the rounded percentage.
  auto progress = [&](double fraction) {
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
    draw_progress_bar(static_cast<std::size_t>(fraction * 1000), 1000, percent);
    drawn = true;
  };
  // Away from a terminal an empty function is passed, so no control characters end up in a log or
  // a pipe.
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const Result<void> done =
      committed(write_wav_file(phrases, request.target, settings,
                               terminal ? std::function<void(double)>(progress) : nullptr));
  // If no bar was ever drawn there is no line to end. A full bar is shown only on success; after a
  // failure it stays where it stopped, and the message follows on a new line.
  if (drawn) {
    if (done) progress(1.0);
    std::fputs("\n", stderr);
    set_progress_line_open(false);
  }
  if (!done) return failure(done.problem().message);
  return ended(exit_ok);
}

// The printed book: LilyPond engraves it in one run, then it is written as any output is.
Outcome songbook_command(const Request& request) {
  // Looked for first, so that a missing LilyPond is reported before the target is opened.
  if (!notation::program_on_path(notation::engraver_program))
    return failure(
        std::string("the songbook is engraved by LilyPond: install the Debian package ") +
        notation::engraver_package);
  remove_temporary_files_on_signals();
  std::vector<int> numbers;
  // An empty list of choices stands for the whole book, in the catalogue's order; otherwise the
  // songs keep the order they were given in.
  for (const MelodyChoice& choice : request.melodies) numbers.push_back(choice.song);
  if (numbers.empty())
    for (const app::SongRecord& song : app::song_catalogue()) numbers.push_back(song.number);
  // Opened first, so that a target that cannot be written shows before the long work.
  Result<OutputFile> out = open_output(request.target);
  if (!out) return failure(out.problem().message);
  if (!out->note().empty()) std::fprintf(stderr, "%s\n", out->note().c_str());
  if (::isatty(STDERR_FILENO) == 1)
    std::fprintf(stderr, "Engraving %zu song%s with LilyPond...\n", numbers.size(),
                 numbers.size() == 1 ? "" : "s");
  Result<std::vector<std::uint8_t>> pdf =
      notation::songbook_pdf(numbers, notation_choices(request));
  if (!pdf) return failure(pdf.problem().message);
  // The commit comes last, after engraving and writing have both succeeded; each failure before it
  // returns with the output uncommitted.
  if (Result<void> written = out->write(*pdf); !written) return failure(written.problem().message);
  if (Result<void> committed = out->commit(); !committed)
    return failure(committed.problem().message);
  return ended(exit_ok);
}

}  // namespace

// Reads in two stages with different answers to a mistake: words that do not fit the form bring
// the whole usage text, while a value that cannot be used brings only its message and the pointer
// to --help. Both give status 2.
Outcome run(int argc, char** argv, const OpenSound& open_sound) {
  const Result<CommandWords> words = read_words(argc, argv);
  if (!words) return usage_error(words.problem().message);
  const Result<Request> request = read_request(*words);
  if (!request) return value_error(request.problem().message);
  switch (request->command) {
    case Command::screens:
      // Nothing is run here for the screens: interactive tells the caller to start them, with the
      // mute and window choices passed along.
      return {.interactive = true, .mute = request->mute, .window = request->window};
    case Command::help:
      return help();
    case Command::version:
      // The version is joined to the text by the compiler, so VELLORAN_VERSION must be defined as
      // a string literal.
      print("velloran " VELLORAN_VERSION "\n");
      return finished_output();
    case Command::list:
      return list_command(*request);
    case Command::show:
      return show_command(*request);
    case Command::play:
      return play_command(*request, open_sound);
    case Command::export_wav:
      return export_command(*request);
    case Command::songbook:
      return songbook_command(*request);
  }
  // Each case above returns, so this line serves only a value outside the listed commands and
  // gives the function a result on that path too.
  return ended(exit_usage);
}

}  // namespace velloran::cli
