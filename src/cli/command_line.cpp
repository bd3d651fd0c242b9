#include "cli/command_line.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/output_file.h"
#include "cli/quoting.h"
#include "cli/song_setting.h"
#include "cli/song_text.h"
#include "cli/wav_export.h"
#include "music/music_string.h"
#include "platform/audio/speaker_render.h"

namespace velloran::cli {

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failure = 1;  // the command could not be carried out
constexpr int exit_usage = 2;    // the command line is wrong

constexpr std::uint32_t lowest_rate = 8000;
constexpr std::uint32_t highest_rate = 192000;

constexpr std::string_view usage_text =
    "Usage: velloran [--mute] [--window]\n"
    "       velloran list [--json]\n"
    "       velloran show N [--json]\n"
    "       velloran play [--mute] N|--string MUSIC...\n"
    "       velloran export [--rate HZ] [--bits 16|24|32f] N FILE.wav\n"
    "       velloran export [...] --all DIR | --string MUSIC FILE.wav\n";

constexpr std::string_view try_help = "Try 'velloran --help' for more information.\n";

constexpr std::string_view help_text =
    "Usage: velloran [OPTION]... [COMMAND [ARGUMENT]...]\n"
    "Scripture songs in the colour text screens of the IBM PC, their melodies\n"
    "played as the PC speaker plays them. Without a command, the interactive\n"
    "program runs in the terminal.\n"
    "\n"
    "Options:\n"
    "  --mute        play no sound; the program keeps the same time\n"
    "  --window      run the interactive program in a window of its own\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Commands:\n"
    "  list [--json]           the songs: number, title, reference and length\n"
    "  show N [--json]         the words and the tune of song N (text or JSON)\n"
    "  play N [N...]           play songs on the sound card, one after another\n"
    "  play --string MUSIC     play a music string, e.g. \"T120O2CDE\"\n"
    "  export N FILE.wav       write song N as a WAV file (mono); FILE.wav may\n"
    "                          be a pipe, a device or - for standard output\n"
    "  export --all DIR        write every song into DIR (05-freedom.wav, ...)\n"
    "  export --string MUSIC FILE.wav\n"
    "                          write a music string as a WAV file\n"
    "    --rate HZ             samples per second, 8000 to 192000 (48000)\n"
    "    --bits 16|24|32f      16- or 24-bit PCM, dithered, or 32-bit float (16)\n"
    "\n"
    "Songs are numbered 1 to 27. Options may stand anywhere and long options may\n"
    "be shortened while they stay unambiguous (--str for --string); \"--\" ends\n"
    "the options. The music settings (tempo, octave, length, articulation)\n"
    "carry over from one melody to the next within one play command, as in the\n"
    "program. Press Ctrl-C to stop playing.\n"
    "\n"
    "Exit status: 0 on success, 1 if a file cannot be written, 2 if the command\n"
    "line is wrong or a music string is malformed.\n";

Outcome ended(int status) {
  return {.interactive = false, .exit_status = status};
}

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

Outcome failure(const std::string& message) {
  complain(message);
  return ended(exit_failure);
}

// Standard output may fail too (a full disk, a closed pipe): that is a failure, not a success.
Outcome finished_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return failure(std::string("cannot write the output: ") + std::strerror(errno));
  return ended(exit_ok);
}

// --- Reading the words ---------------------------------------------------------------------------

enum OptionId : int {
  option_help = 'h',
  option_version = 256,
  option_mute,
  option_window,
  option_json,
  option_all,
  option_rate,
  option_string,
  option_bits,
};

constexpr option long_options[] = {
    {"help", no_argument, nullptr, option_help},
    {"version", no_argument, nullptr, option_version},
    {"mute", no_argument, nullptr, option_mute},
    {"window", no_argument, nullptr, option_window},
    {"json", no_argument, nullptr, option_json},
    {"all", no_argument, nullptr, option_all},
    {"rate", required_argument, nullptr, option_rate},
    {"string", required_argument, nullptr, option_string},
    {"bits", required_argument, nullptr, option_bits},
    {nullptr, 0, nullptr, 0},
};

// "-" first: operands come back in order among the options (code 1); ":" next: a missing value
// is told apart from an unknown option.
constexpr char short_options[] = "-:h";

std::string option_name(int id) {
  for (const option& o : long_options)
    if (o.name != nullptr && o.val == id) return std::string("--") + o.name;
  return "-" + std::string(1, static_cast<char>(id));
}

bool is_known(int id) {
  for (const option& o : long_options)
    if (o.name != nullptr && o.val == id) return true;
  return false;
}

// What getopt_long refused in `word`: an unknown or ambiguous option, or a value given to an
// option that takes none.
std::string refusal(const std::string& word, int id) {
  if (id != 0 && is_known(id) && word.starts_with("--"))
    return "option " + quoted(option_name(id)) + " takes no value";
  if (id != 0 && !word.starts_with("--"))
    return "unknown option " + quoted("-" + std::string(1, static_cast<char>(id)));
  const std::string name = word.substr(2, word.find('=') - 2);
  std::vector<std::string> candidates;
  for (const option& o : long_options)
    if (o.name != nullptr && !name.empty() && std::string_view(o.name).starts_with(name))
      candidates.push_back(quoted(std::string("--") + o.name));
  if (candidates.size() > 1) {
    std::string list;
    for (const std::string& c : candidates) list += (list.empty() ? "" : ", ") + c;
    return "option " + quoted("--" + name) + " is ambiguous: " + list;
  }
  return "unknown option " + quoted(word.substr(0, word.find('=')));
}

struct CommandName {
  std::string_view name;
  Command command;
};
constexpr CommandName command_names[] = {{"list", Command::list},
                                         {"show", Command::show},
                                         {"play", Command::play},
                                         {"export", Command::export_wav}};

// Which commands an option goes with (Command::screens: without a command).
bool option_fits(int id, Command command) {
  switch (id) {
    case option_mute:
      return command == Command::screens || command == Command::play ||
             command == Command::export_wav;
    case option_window:
      return command == Command::screens;
    case option_json:
      return command == Command::list || command == Command::show;
    case option_string:
      return command == Command::play || command == Command::export_wav;
    default:
      return command == Command::export_wav;  // --all, --rate, --bits
  }
}

std::string_view commands_of(int id) {
  switch (id) {
    case option_json:
      return "list and show";
    case option_string:
      return "play and export";
    case option_mute:
      return "play, export or no command";
    default:
      return "export";
  }
}

// --- Reading the values --------------------------------------------------------------------------

std::optional<unsigned long> whole_number(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

Result<int> song_number(std::string_view text) {
  const std::optional<unsigned long> value = whole_number(text);
  if (!value || *value < 1 || *value > static_cast<unsigned long>(app::song_count))
    return Problem{"no song " + quoted(text) + ": the songs are numbered 1 to " +
                   std::to_string(app::song_count)};
  return static_cast<int>(*value);
}

// "tempo 300 is outside 32-255 at column 2"
std::string describe(const music::MusicError& error) {
  std::string text = error.cause + " at column " + std::to_string(error.column);
  if (error.substring_depth > 0) text += " of substring " + std::to_string(error.substring_depth);
  return text;
}

// The first fault of the phrases played from `state` on, if any; `state` follows them.
std::optional<music::MusicError> first_fault(std::span<const std::string_view> phrases,
                                             music::MusicState& state) {
  for (std::string_view phrase : phrases) {
    music::Interpretation result = music::interpret_music(phrase, state);
    if (result.error) return result.error;
  }
  return std::nullopt;
}

std::vector<std::string_view> phrases_of(const app::SongRecord& song) {
  return {song.melody.begin(), song.melody.end()};
}

std::string heading_of(const app::SongRecord& song) {
  std::string heading = std::to_string(song.number) + ". " + utf8_of(song.menu_title);
  if (!song.reference.empty()) heading += " (" + utf8_of(song.reference) + ")";
  return heading;
}

// --- Commands ----------------------------------------------------------------------------------

Outcome help() {
  print(help_text);
  return finished_output();
}

Outcome list_command(const Request& request) {
  print(request.json ? songs_json() : song_table());
  return finished_output();
}

Outcome show_command(const Request& request) {
  const app::SongRecord& song = app::song_record(request.song);
  print(request.json ? song_json(song) : song_text(song) + song_setting_text(song, output_width()));
  return finished_output();
}

Outcome play_command(const Request& request, const OpenSound& open_sound) {
  std::vector<Melody> melodies;
  std::size_t strings = 0;
  for (const MelodyChoice& choice : request.melodies) {
    if (choice.song != 0) {
      const app::SongRecord& song = app::song_record(choice.song);
      melodies.push_back({heading_of(song), phrases_of(song), 0});
    } else {
      melodies.push_back({"Music string", {choice.music}, 0});
      ++strings;
    }
  }
  // Everything is checked, with the settings carried along, before a note sounds. With several
  // strings the message says which one is at fault.
  music::MusicState state;
  std::size_t string_number = 0;
  for (std::size_t i = 0; i < melodies.size(); ++i) {
    if (request.melodies[i].song == 0) ++string_number;
    music::MusicState before = state;
    if (const auto fault = first_fault(melodies[i].phrases, state)) {
      const std::string which = strings > 1 && request.melodies[i].song == 0
                                    ? "string " + std::to_string(string_number) + ": "
                                    : std::string();
      return refused(which + describe(*fault));
    }
    melodies[i].ticks = melody_ticks(melodies[i].phrases, before);
  }
  std::fflush(stdout);
  const int status = play_melodies(melodies, open_sound, request.mute);
  if (status != exit_ok) return ended(status);
  return finished_output();
}

Result<void> export_to(std::span<const std::string_view> phrases, const std::string& name,
                       const WavSettings& settings,
                       const std::function<void(double)>& progress = {}) {
  try {
    music::MusicState state;
    const std::uint64_t ticks = melody_ticks(phrases, state);
    Result<OutputFile> out = open_output(name);
    if (!out) return out.problem();
    if (!out->note().empty()) std::fprintf(stderr, "%s\n", out->note().c_str());
    return export_melody(phrases, ticks, settings, *out, progress);
  } catch (const std::bad_alloc&) {
    return Problem{"cannot write " + quoted(name) + ": " + std::strerror(ENOMEM)};
  }
}

void draw_export_progress(std::size_t done, std::size_t total, const std::string& name) {
  constexpr std::size_t bar_width = 27;
  const std::size_t filled = done * bar_width / total;
  std::string bar(filled, '#');
  bar.append(bar_width - filled, '.');
  std::fprintf(stderr, "\r[%s] %2zu/%zu %s\x1b[K", bar.c_str(), done, total, name.c_str());
  std::fflush(stderr);
}

Outcome export_all(const std::string& folder, const WavSettings& settings) {
  if (folder.empty()) return failure("no folder name given");
  if (Result<void> made = make_folders(folder); !made) return failure(made.problem().message);
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const auto songs = app::song_catalogue();
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const std::string name = song_file_name(songs[i]);
    if (terminal) draw_export_progress(i, songs.size(), name);
    const auto phrases = phrases_of(songs[i]);
    if (Result<void> done = export_to(phrases, prefix + name, settings); !done) {
      if (terminal) std::fputs("\n", stderr);
      complain(done.problem().message);
      return failure("stopped after " + std::to_string(i) + " of " + std::to_string(songs.size()) +
                     " files");
    }
  }
  if (terminal) {
    draw_export_progress(songs.size(), songs.size(), "done");
    std::fputs("\n", stderr);
  }
  return ended(exit_ok);
}

Outcome export_command(const Request& request) {
  remove_temporary_files_on_signals();
  const WavSettings settings{request.rate, request.format};
  if (request.all) return export_all(request.target, settings);
  const MelodyChoice& choice = request.melodies.front();
  std::vector<std::string_view> phrases;
  if (choice.song != 0) {
    phrases = phrases_of(app::song_record(choice.song));
  } else {
    phrases = {choice.music};
    music::MusicState state;
    if (const auto fault = first_fault(phrases, state)) return refused(describe(*fault));
  }
  if (Result<void> done = export_to(phrases, request.target, settings); !done)
    return failure(done.problem().message);
  return ended(exit_ok);
}

}  // namespace

Result<CommandWords> read_words(int argc, char** argv) {
  // getopt_long may reorder what it is given; it gets a copy.
  std::vector<char*> words(argv, argv + argc);
  if (words.empty()) words.push_back(const_cast<char*>("velloran"));
  words.push_back(nullptr);
  const int count = static_cast<int>(words.size()) - 1;

  CommandWords result;
  std::vector<int> options_seen;
  std::vector<std::string> operands;
  bool command_found = false;
  std::size_t strings = 0;
  auto operand = [&](const char* text) {
    if (!command_found) {
      command_found = true;
      for (const CommandName& c : command_names)
        if (text == c.name) result.command = c.command;
      if (result.command == Command::screens) return false;
      return true;
    }
    operands.emplace_back(text);
    if (result.command == Command::play) result.melodies.push_back({false, text});
    return true;
  };

  opterr = 0;
  optind = 0;  // glibc starts afresh
  bool help = false;
  bool version = false;
  while (true) {
    const int id = getopt_long(count, words.data(), short_options, long_options, nullptr);
    if (id == -1) break;
    const std::string word = words[static_cast<std::size_t>(optind - 1)] != nullptr
                                 ? words[static_cast<std::size_t>(optind - 1)]
                                 : "";
    switch (id) {
      case 1:
        if (!operand(optarg)) return Problem{"unknown command " + quoted(optarg)};
        break;
      case ':':
        return Problem{"option " + quoted(option_name(optopt)) + " needs a value"};
      case '?':
        return Problem{refusal(word, optopt)};
      case option_help:
        help = true;
        break;
      case option_version:
        version = true;
        break;
      default:
        options_seen.push_back(id);
        if (id == option_mute) result.mute = true;
        if (id == option_window) result.window = true;
        if (id == option_json) result.json = true;
        if (id == option_all) result.all = true;
        if (id == option_rate) result.rate = optarg;
        if (id == option_bits) result.bits = optarg;
        if (id == option_string) {
          ++strings;
          result.melodies.push_back({true, optarg});
        }
    }
  }
  for (int i = optind; i < count; ++i)
    if (!operand(words[static_cast<std::size_t>(i)]))
      return Problem{"unknown command " + quoted(words[static_cast<std::size_t>(i)])};
  if (help) {
    result.command = Command::help;
    return result;
  }
  if (version) {
    result.command = Command::version;
    return result;
  }

  for (int id : options_seen) {
    if (option_fits(id, result.command)) continue;
    if (id == option_window) return Problem{"--window is for the interactive program only"};
    return Problem{"option " + quoted(option_name(id)) + " goes with " +
                   std::string(commands_of(id))};
  }
  switch (result.command) {
    case Command::list:
      if (!operands.empty()) return Problem{"list takes no arguments"};
      break;
    case Command::show:
      if (operands.size() != 1) return Problem{"show needs one song number"};
      result.song = operands[0];
      break;
    case Command::play:
      if (result.melodies.empty()) return Problem{"play needs song numbers or --string MUSIC"};
      break;
    case Command::export_wav:
      if (result.all) {
        if (strings > 0) return Problem{"--all and --string do not go together"};
        if (operands.size() != 1) return Problem{"export --all needs one folder"};
        result.target = operands[0];
      } else if (strings > 0) {
        if (strings > 1) return Problem{"export takes one --string"};
        if (operands.size() != 1) return Problem{"export --string needs one file name"};
        result.target = operands[0];
      } else {
        if (operands.size() != 2) return Problem{"export needs a song number and a file name"};
        result.melodies = {{false, operands[0]}};
        result.target = operands[1];
      }
      break;
    default:
      break;
  }
  return result;
}

Result<Request> read_request(const CommandWords& words) {
  Request request;
  request.command = words.command;
  request.mute = words.mute;
  request.window = words.window;
  request.json = words.json;
  request.all = words.all;
  request.target = words.target;
  if (!words.song.empty()) {
    Result<int> number = song_number(words.song);
    if (!number) return number.problem();
    request.song = *number;
  }
  for (const MelodyWord& word : words.melodies) {
    if (word.is_string) {
      request.melodies.push_back({0, word.text});
      continue;
    }
    Result<int> number = song_number(word.text);
    if (!number) return number.problem();
    request.melodies.push_back({*number, {}});
  }
  if (!words.rate.empty()) {
    const std::optional<unsigned long> value = whole_number(words.rate);
    if (!value || *value < lowest_rate || *value > highest_rate)
      return Problem{"rate " + quoted(words.rate) + " is not a whole number from " +
                     std::to_string(lowest_rate) + " to " + std::to_string(highest_rate)};
    request.rate = static_cast<std::uint32_t>(*value);
  }
  if (!words.bits.empty()) {
    if (words.bits == "16") {
      request.format = SampleFormat::pcm16;
    } else if (words.bits == "24") {
      request.format = SampleFormat::pcm24;
    } else if (words.bits == "32f") {
      request.format = SampleFormat::float32;
    } else {
      return Problem{"bits " + quoted(words.bits) + " is not 16, 24 or 32f"};
    }
  }
  return request;
}

Outcome run(int argc, char** argv, const OpenSound& open_sound) {
  const Result<CommandWords> words = read_words(argc, argv);
  if (!words) return usage_error(words.problem().message);
  const Result<Request> request = read_request(*words);
  if (!request) return value_error(request.problem().message);
  switch (request->command) {
    case Command::screens:
      return {.interactive = true, .mute = request->mute, .window = request->window};
    case Command::help:
      return help();
    case Command::version:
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
  }
  return ended(exit_usage);
}

}  // namespace velloran::cli
