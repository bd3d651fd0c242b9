#include "cli/command_line.h"

#include <sys/stat.h>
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
#include "cli/song_setting.h"
#include "cli/song_text.h"
#include "cli/wav_export.h"
#include "music/music_string.h"
#include "platform/audio/offline_speaker.h"

namespace velloran::cli {

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failure = 1;  // the command could not be carried out
constexpr int exit_usage = 2;    // the command line is wrong

constexpr std::uint32_t lowest_rate = 8000;
constexpr std::uint32_t highest_rate = 192000;

constexpr std::string_view usage_text =
    "Usage: velloran [--mute] [--window]\n"
    "       velloran list\n"
    "       velloran show N [--json]\n"
    "       velloran play [--mute] N [N...] | --string MUSIC\n"
    "       velloran export [--rate HZ] N FILE.wav | --all DIR | --string MUSIC FILE.wav\n";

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
    "  list                    the songs: number, title, reference and length\n"
    "  show N [--json]         the words and the tune of song N (text or JSON)\n"
    "  play N [N...]           play songs on the sound card, one after another\n"
    "  play --string MUSIC     play a music string, e.g. \"T120O2CDE\"\n"
    "  export N FILE.wav       write song N as a WAV file (16-bit mono PCM)\n"
    "  export --all DIR        write every song into DIR (05-freedom.wav, ...)\n"
    "  export --string MUSIC FILE.wav\n"
    "                          write a music string as a WAV file\n"
    "    --rate HZ             samples per second, 8000 to 192000 (48000)\n"
    "\n"
    "Songs are numbered 1 to 27. The music settings (tempo, octave, length,\n"
    "articulation) carry over from one melody to the next within one play\n"
    "command, as in the program. Press Ctrl-C to stop playing.\n"
    "\n"
    "Exit status: 0 on success, 1 if a file cannot be written, 2 if the command\n"
    "line is wrong or a music string is malformed.\n";

Outcome ended(int status) {
  return {.interactive = false, .exit_status = status};
}

void print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

Outcome usage_error(const std::string& message) {
  std::fprintf(stderr, "velloran: %s\n", message.c_str());
  std::fwrite(usage_text.data(), 1, usage_text.size(), stderr);
  std::fputs("Try 'velloran --help' for more information.\n", stderr);
  return ended(exit_usage);
}

// A well-formed command line whose content cannot be used (a malformed music string).
Outcome refused(const std::string& message) {
  std::fprintf(stderr, "velloran: %s\n", message.c_str());
  return ended(exit_usage);
}

Outcome failure(const std::string& message) {
  std::fprintf(stderr, "velloran: %s\n", message.c_str());
  return ended(exit_failure);
}

// Standard output may fail too (a full disk, a closed pipe): that is a failure, not a success.
Outcome finished_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return failure(std::string("cannot write the output: ") + std::strerror(errno));
  return ended(exit_ok);
}

Outcome help() {
  print(help_text);
  return finished_output();
}

std::optional<unsigned long> whole_number(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

std::optional<int> song_number(std::string_view text) {
  const std::optional<unsigned long> value = whole_number(text);
  if (!value || *value < 1 || *value > static_cast<unsigned long>(app::song_count))
    return std::nullopt;
  return static_cast<int>(*value);
}

std::string no_such_song(std::string_view text) {
  return "no song '" + std::string(text) + "': the songs are numbered 1 to " +
         std::to_string(app::song_count);
}

// A command's words after the command name: its options (a value either as the next word or
// after "="), and the other words in order. "--" ends the options.
struct CommandWords {
  struct Option {
    std::string name;
    std::string value;
  };
  std::vector<Option> options;
  std::vector<std::string> operands;
  std::string error;
  bool help = false;
};

CommandWords split_command_words(const std::vector<std::string>& words,
                                 const std::vector<std::string_view>& flags,
                                 const std::vector<std::string_view>& valued) {
  CommandWords result;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (options_ended || word.size() < 2 || word[0] != '-') {
      result.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    if (word == "--help") {
      result.help = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    bool known = false;
    for (std::string_view flag : flags) {
      if (name != flag) continue;
      if (equals != std::string::npos) {
        result.error = "option '" + name + "' takes no value";
        return result;
      }
      result.options.push_back({name, {}});
      known = true;
    }
    for (std::string_view option : valued) {
      if (name != option) continue;
      if (equals != std::string::npos) {
        result.options.push_back({name, word.substr(equals + 1)});
      } else if (i + 1 < words.size()) {
        result.options.push_back({name, words[++i]});
      } else {
        result.error = "option '" + name + "' needs a value";
        return result;
      }
      known = true;
    }
    if (!known) {
      result.error = "unknown option '" + word + "'";
      return result;
    }
  }
  return result;
}

bool has_option(const CommandWords& words, std::string_view name) {
  for (const auto& option : words.options)
    if (option.name == name) return true;
  return false;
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

Outcome list_command(const std::vector<std::string>& words) {
  const CommandWords parsed = split_command_words(words, {}, {});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.help) return help();
  if (!parsed.operands.empty()) return usage_error("list takes no arguments");
  print(song_table());
  return finished_output();
}

Outcome show_command(const std::vector<std::string>& words) {
  const CommandWords parsed = split_command_words(words, {"--json"}, {});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.help) return help();
  if (parsed.operands.size() != 1) return usage_error("show needs one song number");
  const std::optional<int> number = song_number(parsed.operands[0]);
  if (!number) return usage_error(no_such_song(parsed.operands[0]));
  const app::SongRecord& song = app::song_record(*number);
  print(has_option(parsed, "--json") ? song_json(song)
                                     : song_text(song) + song_setting_text(song, output_width()));
  return finished_output();
}

Outcome play_command(const std::vector<std::string>& words, const OpenSound& open_sound,
                     bool mute) {
  // Songs and strings in the order given: a pass of our own over the words keeps that order.
  std::vector<Melody> melodies;
  std::vector<std::string> strings;  // --string values, kept alive for the phrases
  strings.reserve(words.size());
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool is_option = !options_ended && word.size() >= 2 && word[0] == '-';
    if (is_option && word == "--") {
      options_ended = true;
    } else if (is_option && word == "--help") {
      return help();
    } else if (is_option && word == "--mute") {
      mute = true;
    } else if (is_option && (word == "--string" || word.starts_with("--string="))) {
      if (word == "--string") {
        if (i + 1 == words.size()) return usage_error("option '--string' needs a value");
        strings.push_back(words[++i]);
      } else {
        strings.push_back(word.substr(9));
      }
      melodies.push_back({"Music string", {strings.back()}, 0});
    } else if (is_option) {
      return usage_error("unknown option '" + word + "'");
    } else {
      const std::optional<int> number = song_number(word);
      if (!number) return usage_error(no_such_song(word));
      const app::SongRecord& song = app::song_record(*number);
      melodies.push_back({heading_of(song), phrases_of(song), 0});
    }
  }
  if (melodies.empty()) return usage_error("play needs song numbers or --string MUSIC");
  // Everything is checked, with the settings carried along, before a note sounds.
  music::MusicState state;
  for (Melody& melody : melodies) {
    music::MusicState before = state;
    if (const auto fault = first_fault(melody.phrases, state)) return refused(describe(*fault));
    melody.ticks = melody_ticks(melody.phrases, before);
  }
  std::fflush(stdout);
  const int status = play_melodies(melodies, open_sound, mute);
  if (status != exit_ok) return ended(status);
  return finished_output();
}

Outcome export_to_file(std::span<const std::string_view> phrases, const std::string& path,
                       std::uint32_t rate) {
  ReplacingFile file;
  std::string problem = begin_replacing(path, file);
  if (problem.empty()) {
    try {
      const std::vector<float> samples = render_melody(phrases, rate);
      problem = finish_replacing(file, platform::audio::wav_bytes(samples, rate));
    } catch (const std::bad_alloc&) {
      ::close(file.descriptor);
      ::unlink(file.temporary.c_str());
      problem = std::strerror(ENOMEM);
    }
  }
  if (!problem.empty()) return failure("cannot write '" + path + "': " + problem);
  return ended(exit_ok);
}

void draw_export_progress(std::size_t done, std::size_t total, const std::string& name) {
  constexpr std::size_t bar_width = 27;
  const std::size_t filled = done * bar_width / total;
  std::string bar(filled, '#');
  bar.append(bar_width - filled, '.');
  std::fprintf(stderr, "\r[%s] %2zu/%zu %s\x1b[K", bar.c_str(), done, total, name.c_str());
  std::fflush(stderr);
}

Outcome export_all(const std::string& folder, std::uint32_t rate) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno != ENOENT || ::mkdir(folder.c_str(), 0777) != 0)
      return failure("cannot create the folder '" + folder + "': " + std::strerror(errno));
  } else if (!S_ISDIR(info.st_mode)) {
    return failure("'" + folder + "' is not a folder");
  }
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const auto songs = app::song_catalogue();
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const std::string name = song_file_name(songs[i]);
    if (terminal) draw_export_progress(i, songs.size(), name);
    const auto phrases = phrases_of(songs[i]);
    const Outcome outcome = export_to_file(phrases, prefix + name, rate);
    if (outcome.exit_status != exit_ok) {
      if (terminal) std::fputs("\n", stderr);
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

Outcome export_command(const std::vector<std::string>& words) {
  const CommandWords parsed =
      split_command_words(words, {"--all", "--mute"}, {"--rate", "--string"});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  if (parsed.help) return help();
  std::uint32_t rate = platform::audio::default_sample_rate;
  std::optional<std::string> music;
  for (const auto& option : parsed.options) {
    if (option.name == "--rate") {
      const std::optional<unsigned long> value = whole_number(option.value);
      if (!value || *value < lowest_rate || *value > highest_rate)
        return usage_error("rate '" + option.value + "' is not a whole number from " +
                           std::to_string(lowest_rate) + " to " + std::to_string(highest_rate));
      rate = static_cast<std::uint32_t>(*value);
    } else if (option.name == "--string") {
      if (music) return usage_error("export takes one --string");
      music = option.value;
    }
  }
  const bool all = has_option(parsed, "--all");
  if (all) {
    if (music) return usage_error("--all and --string do not go together");
    if (parsed.operands.size() != 1) return usage_error("export --all needs one folder");
    return export_all(parsed.operands[0], rate);
  }
  if (music) {
    if (parsed.operands.size() != 1) return usage_error("export --string needs one file name");
    const std::string_view phrase[] = {*music};
    music::MusicState state;
    if (const auto fault = first_fault(phrase, state)) return refused(describe(*fault));
    return export_to_file(phrase, parsed.operands[0], rate);
  }
  if (parsed.operands.size() != 2) return usage_error("export needs a song number and a file name");
  const std::optional<int> number = song_number(parsed.operands[0]);
  if (!number) return usage_error(no_such_song(parsed.operands[0]));
  const auto phrases = phrases_of(app::song_record(*number));
  return export_to_file(phrases, parsed.operands[1], rate);
}

}  // namespace

Outcome run(int argc, char** argv, const OpenSound& open_sound) {
  std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  Outcome interactive{.interactive = true};
  std::size_t next = 0;
  for (; next < words.size(); ++next) {
    const std::string& word = words[next];
    if (word == "--") {
      ++next;
      break;
    }
    if (word.size() < 2 || word[0] != '-') break;
    if (word == "--help" || word == "-h") return help();
    if (word == "--version") {
      print("velloran " VELLORAN_VERSION "\n");
      return finished_output();
    }
    if (word == "--mute") {
      interactive.mute = true;
    } else if (word == "--window") {
      interactive.window = true;
    } else {
      return usage_error("unknown option '" + word + "'");
    }
  }
  if (next == words.size()) return interactive;
  const std::string command = words[next];
  const std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                                      words.end());
  if (interactive.window) return usage_error("--window is for the interactive program only");
  if (command == "list") return list_command(rest);
  if (command == "show") return show_command(rest);
  if (command == "play") return play_command(rest, open_sound, interactive.mute);
  if (command == "export") return export_command(rest);
  return usage_error("unknown command '" + command + "'");
}

}  // namespace velloran::cli
