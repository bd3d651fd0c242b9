/*
 * Turns argv into a Request in two passes. The first sorts the words with getopt_long, keeping
 * values as text, and checks their form: a known command, options that fit it, the right number of
 * operands. The second reads those texts into numbers, keys and formats and checks their ranges.
 * Options may come before the command, so whether they fit is judged only once all words are read.
 * Whatever is refused comes back as a Problem with its message, and nothing is printed here. The
 * first pass uses getopt's global variables, so two threads must not run it at once.
 */
#include "cli/command_words.h"

#include <getopt.h>

#include <optional>
#include <string_view>

#include "app/catalogue/keys.h"
#include "app/catalogue/song_catalogue.h"
#include "cli/quoting.h"

namespace velloran::cli {

namespace {

// Both limits are allowed values: 8000 and 192000 pass, 7999 and 192001 are refused.
constexpr std::uint32_t lowest_rate = 8000;
constexpr std::uint32_t highest_rate = 192000;

// --- Reading the words ---------------------------------------------------------------------------

enum OptionId : int {
  // The long options without a letter count up from 256, above the character codes, so they cannot
  // collide with a short option or with getopt_long's own returns 1, ':' and '?'. The letter 'h'
  // makes -h and --help arrive as the same id.
  option_help = 'h',
  option_version = 256,
  option_mute,
  option_window,
  option_json,
  option_all,
  option_rate,
  option_string,
  option_bits,
  option_format,
  option_transpose,
  option_key,
  option_capo,
  option_accompaniment,
  option_diagrams,
  option_speaker_pitch,
  option_passage,
};

// The null flag pointer in each row makes getopt_long return the row's id. The row of zeros ends
// the table for getopt_long; the loops over the table below skip it by its null name. An option
// needs its row here, its id above and its line in record_option.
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
    {"format", required_argument, nullptr, option_format},
    {"transpose", required_argument, nullptr, option_transpose},
    {"key", required_argument, nullptr, option_key},
    {"capo", required_argument, nullptr, option_capo},
    {"accompaniment", no_argument, nullptr, option_accompaniment},
    {"diagrams", no_argument, nullptr, option_diagrams},
    {"speaker-pitch", no_argument, nullptr, option_speaker_pitch},
    {"passage", no_argument, nullptr, option_passage},
    {nullptr, 0, nullptr, 0},
};

// "-" first: operands come back in order among the options (code 1); ":" next: a missing value
// is told apart from an unknown option.
constexpr char short_options[] = "-:h";

// Looks in the table first, so 'h' is named --help; only an id without a row is taken as a letter,
// such as 'x' giving -x.
std::string option_name(int id) {
  for (const option& o : long_options)
    if (o.name != nullptr && o.val == id) return std::string("--") + o.name;
  return "-" + std::string(1, static_cast<char>(id));
}

// Tells an option of the table from a stray letter or from the 0 that getopt_long leaves in optopt
// for a long option it could not match.
bool is_known(int id) {
  for (const option& o : long_options)
    if (o.name != nullptr && o.val == id) return true;
  return false;
}

// What getopt_long refused in `word`: an unknown or ambiguous option, or a value given to an
// option that takes none.
std::string refusal(const std::string& word, int id) {
  // For a value given to an option without one, getopt_long puts that option's own id in optopt:
  // --mute=1 arrives here with option_mute.
  if (id != 0 && is_known(id) && word.starts_with("--"))
    return "option " + quoted(option_name(id)) + " takes no value";
  // An unknown short option leaves its letter in optopt, so the message is built from that letter
  // and not from the word, which may hold several letters.
  if (id != 0 && !word.starts_with("--"))
    return "unknown option " + quoted("-" + std::string(1, static_cast<char>(id)));
  // The name is what lies between "--" and "=". Without "=", find gives npos, and npos - 2 is
  // still long enough for substr to run to the end of the word.
  const std::string name = word.substr(2, word.find('=') - 2);
  std::vector<std::string> candidates;
  // Collects the options that the name abbreviates: --s matches --string and --speaker-pitch, so
  // both are listed as candidates.
  for (const option& o : long_options)
    if (o.name != nullptr && !name.empty() && std::string_view(o.name).starts_with(name))
      candidates.push_back(quoted(std::string("--") + o.name));
  if (candidates.size() > 1) {
    std::string list;
    for (const std::string& c : candidates) list += (list.empty() ? "" : ", ") + c;
    return "option " + quoted("--" + name) + " is ambiguous: " + list;
  }
  // The value is left out of the message: --foo=3 is reported as --foo.
  return "unknown option " + quoted(word.substr(0, word.find('=')));
}

struct CommandName {
  std::string_view name;
  Command command;
};
// Command::screens must stay out of this table, because read_words takes a command still equal to
// screens after the search as an unknown word.
constexpr CommandName command_names[] = {{"list", Command::list},
                                         {"show", Command::show},
                                         {"play", Command::play},
                                         {"export", Command::export_wav},
                                         {"songbook", Command::songbook}};

// Which commands an option goes with (Command::screens: without a command).
bool option_fits(int id, Command command) {
  // The default covers --accompaniment and --speaker-pitch as well, so a new option without a case
  // here goes with export alone. The wording in commands_of has to change together with this
  // switch. --help and --version are not asked about, since read_words does not put them in its
  // list.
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
    case option_transpose:
    case option_key:
      return command == Command::show || command == Command::play ||
             command == Command::export_wav || command == Command::songbook;
    case option_capo:
      return command == Command::export_wav || command == Command::songbook;
    case option_diagrams:
      return command == Command::songbook;
    case option_passage:
      return command == Command::show;
    default:
      return command == Command::export_wav;  // --all, --rate, --bits, --format
  }
}

// The wording for misplaced_option's message, matching option_fits case by case. --window has no
// case because misplaced_option answers for it before calling here.
std::string_view commands_of(int id) {
  switch (id) {
    case option_json:
      return "list and show";
    case option_string:
      return "play and export";
    case option_mute:
      return "play, export or no command";
    case option_transpose:
    case option_key:
      return "show, play, export and songbook";
    case option_capo:
      return "export and songbook";
    case option_diagrams:
      return "songbook";
    case option_passage:
      return "show";
    default:
      return "export";
  }
}

// --- Reading the values --------------------------------------------------------------------------

std::optional<unsigned long> whole_number(std::string_view text) {
  // Nine digits give at most 999999999, which fits even a 32-bit unsigned long, so the sum below
  // cannot overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    // Signs, spaces and decimal points are refused too; a caller that allows a sign strips it
    // first, as read_request does for --transpose.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

Result<int> song_number(std::string_view text) {
  const std::optional<unsigned long> value = whole_number(text);
  // Zero has to be refused here, because song 0 in a MelodyChoice marks a music string.
  if (!value || *value < 1 || *value > static_cast<unsigned long>(app::song_count))
    return Problem{"no song " + quoted(text) + ": the songs are numbered 1 to " +
                   std::to_string(app::song_count)};
  return static_cast<int>(*value);
}

// An option that takes no part in the checks of form: its value, as given, into `words`.
void record_option(int id, const char* value, CommandWords& words) {
  // An option given twice keeps its last value, except --string, which adds a melody each time.
  // The value is null for options that take none, so a line that stores it must belong to an
  // option marked required_argument in the table.
  if (id == option_format) words.file_format = value;
  if (id == option_mute) words.mute = true;
  if (id == option_window) words.window = true;
  if (id == option_json) words.json = true;
  if (id == option_all) words.all = true;
  if (id == option_rate) words.rate = value;
  if (id == option_bits) words.bits = value;
  if (id == option_transpose) words.transpose = value;
  if (id == option_key) words.key = value;
  if (id == option_capo) words.capo = value;
  if (id == option_accompaniment) words.accompaniment = true;
  if (id == option_diagrams) words.diagrams = true;
  if (id == option_speaker_pitch) words.speaker_pitch = true;
  if (id == option_passage) words.passage = true;
  if (id == option_string) words.melodies.push_back({true, value});
}

// The first option given that does not go with the command.
std::optional<Problem> misplaced_option(const std::vector<int>& options_seen, Command command) {
  // Goes by the order on the command line, so with several misplaced options the leftmost is the
  // one reported.
  for (int id : options_seen) {
    if (option_fits(id, command)) continue;
    if (id == option_window) return Problem{"--window is for the interactive program only"};
    return Problem{"option " + quoted(option_name(id)) + " goes with " +
                   std::string(commands_of(id))};
  }
  return std::nullopt;
}

// The command's operands in their places in `words`, or what is wrong with their number.
std::optional<Problem> place_operands(const std::vector<std::string>& operands, std::size_t strings,
                                      CommandWords& words) {
  switch (words.command) {
    case Command::list:
      if (!operands.empty()) return Problem{"list takes no arguments"};
      break;
    case Command::show:
      if (operands.size() != 1) return Problem{"show needs one song number"};
      words.song = operands[0];
      break;
    case Command::play:
      // Looks at the melodies and not the operands: by now both the song numbers and the strings
      // have been put there in the order given.
      if (words.melodies.empty()) return Problem{"play needs song numbers or --string MUSIC"};
      break;
    case Command::songbook:
      if (operands.empty()) return Problem{"songbook needs a file name"};
      // The first operand is the file and the rest are songs: "songbook book.pdf 3 5" gives the
      // target book.pdf and the melodies 3 and 5.
      words.target = operands[0];
      for (std::size_t i = 1; i < operands.size(); ++i)
        words.melodies.push_back({false, operands[i]});
      break;
    case Command::export_wav:
      // Export has three forms, with --all tested first. With one --string the melody was already
      // stored by record_option, so only the file name is left to place.
      if (words.all) {
        if (strings > 0) return Problem{"--all and --string do not go together"};
        if (operands.size() != 1) return Problem{"export --all needs one folder"};
        words.target = operands[0];
      } else if (strings > 0) {
        if (strings > 1) return Problem{"export takes one --string"};
        if (operands.size() != 1) return Problem{"export --string needs one file name"};
        words.target = operands[0];
      } else {
        if (operands.size() != 2) return Problem{"export needs a song number and a file name"};
        words.melodies = {{false, operands[0]}};
        words.target = operands[1];
      }
      break;
    // Without a command there are no operands to place: the first operand either names a command
    // or ends the reading as unknown.
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

Result<CommandWords> read_words(int argc, char** argv) {
  // getopt_long may reorder what it is given; it gets a copy.
  std::vector<char*> words(argv, argv + argc);
  // argc may be 0, and getopt_long starts reading after the first word, so a program name has to
  // stand there.
  if (words.empty()) words.push_back(const_cast<char*>("velloran"));
  // Restores the null that ends argv, which the copy left out; count excludes it again.
  words.push_back(nullptr);
  const int count = static_cast<int>(words.size()) - 1;

  CommandWords result;
  std::vector<int> options_seen;
  std::vector<std::string> operands;
  bool command_found = false;
  std::size_t strings = 0;
  // Takes the operands one at a time: the first must name the command, and false means that it
  // does not. For play, each later one also joins the melodies at once, so that songs and strings
  // keep their order: "play 3 --string X 5" plays 3, X, 5.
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

  // Keeps getopt_long from printing its own messages; the refusals are worded here and returned.
  opterr = 0;
  optind = 0;  // glibc starts afresh
  bool help = false;
  bool version = false;
  while (true) {
    const int id = getopt_long(count, words.data(), short_options, long_options, nullptr);
    if (id == -1) break;
    // getopt_long has already moved optind past a long option that it refuses, so the word in
    // question is the one before. Only refusal uses it.
    const std::string word = words[static_cast<std::size_t>(optind - 1)] != nullptr
                                 ? words[static_cast<std::size_t>(optind - 1)]
                                 : "";
    switch (id) {
      case 1:
        if (!operand(optarg)) return Problem{"unknown command " + quoted(optarg)};
        break;
      // The leading ":" of the short options brings a missing value here, with the option's id in
      // optopt: a final --rate is reported as needing a value.
      case ':':
        return Problem{"option " + quoted(option_name(optopt)) + " needs a value"};
      case '?':
        return Problem{refusal(word, optopt)};
      case option_help:
        // Only noted, so the remaining words are still read: an unknown option or command after
        // --help is reported instead of the help.
        help = true;
        break;
      case option_version:
        version = true;
        break;
      default:
        options_seen.push_back(id);
        if (id == option_string) ++strings;
        record_option(id, optarg, result);
    }
  }
  // What follows "--" is not returned by getopt_long and is picked up here, so "songbook --
  // -x.pdf" can name a file that starts with a dash.
  for (int i = optind; i < count; ++i)
    if (!operand(words[static_cast<std::size_t>(i)]))
      return Problem{"unknown command " + quoted(words[static_cast<std::size_t>(i)])};
  // Help and version skip the two checks below, so "show --help" works without a song number. Help
  // wins when both are given.
  if (help) {
    result.command = Command::help;
    return result;
  }
  if (version) {
    result.command = Command::version;
    return result;
  }
  // Comes before the operands are placed: it keeps a --string out of songbook, whose melodies must
  // be song numbers, and reports a wrong option ahead of a wrong count.
  if (std::optional<Problem> problem = misplaced_option(options_seen, result.command))
    return *problem;
  if (std::optional<Problem> problem = place_operands(operands, strings, result)) return *problem;
  return result;
}

// Expects words that read_words accepted, since the form is not checked again. It stops at the
// first bad value, in the order of the steps below, and an option not given leaves the Request's
// default in place.
Result<Request> read_request(const CommandWords& words) {
  Request request;
  request.command = words.command;
  request.mute = words.mute;
  request.window = words.window;
  request.json = words.json;
  request.all = words.all;
  request.target = words.target;
  // Only show fills words.song; for the other commands it is empty and song_number would refuse
  // it.
  if (words.command == Command::show) {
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
  if (words.rate) {
    const std::optional<unsigned long> value = whole_number(*words.rate);
    if (!value || *value < lowest_rate || *value > highest_rate)
      return Problem{"rate " + quoted(*words.rate) + " is not a whole number from " +
                     std::to_string(lowest_rate) + " to " + std::to_string(highest_rate)};
    request.rate = static_cast<std::uint32_t>(*value);
  }
  if (words.file_format) {
    // An unknown name leaves the optional empty, which the next line must catch, because an empty
    // format later means going by the file's name.
    request.file_format = notation::format_named(*words.file_format);
    if (!request.file_format)
      return Problem{"format " + quoted(*words.file_format) + " is not " +
                     std::string(notation::format_names())};
  }
  if (words.transpose) {
    // One sign is taken off before the digits are read: "-3" becomes 3 and then -3, "+3" and "3"
    // both give 3, while "+-3" is refused because a sign remains. Twelve semitones or more are
    // refused.
    std::string_view digits = *words.transpose;
    const bool down = digits.starts_with('-');
    if (down || digits.starts_with('+')) digits.remove_prefix(1);
    const std::optional<unsigned long> value = whole_number(digits);
    if (!value || *value > 11)
      return Problem{"transpose " + quoted(*words.transpose) +
                     " is not a whole number of semitones from -11 to 11"};
    request.key.semitones = static_cast<int>(*value) * (down ? -1 : 1);
  }
  if (words.key) {
    // Both options would set the key of the song, so only one may be given; this is reported even
    // when the key's name is wrong too.
    if (words.transpose) return Problem{"--transpose and --key do not go together"};
    if (!app::catalogue::key_named(*words.key))
      return Problem{"key " + quoted(*words.key) +
                     " is not a key such as D, Bb, F#m or \"E minor\" (at most seven sharps or "
                     "flats)"};
    // The key is kept as text once its name is known to be good, and the semitones keep their
    // default.
    request.key.key = *words.key;
  }
  if (words.capo) {
    const std::optional<unsigned long> value = whole_number(*words.capo);
    if (!value || *value > 11)
      return Problem{"capo " + quoted(*words.capo) + " is not a fret from 0 to 11"};
    request.capo = static_cast<int>(*value);
  }
  request.accompaniment = words.accompaniment;
  request.diagrams = words.diagrams;
  request.speaker_pitch = words.speaker_pitch;
  request.passage = words.passage;
  // Both options go with show, so option_fits lets each through; the pair can only be refused
  // here.
  if (words.passage && words.json) return Problem{"--passage goes with show's text, not --json"};
  if (words.bits) {
    // Compared as exact text, so "32" without the f and "016" are refused.
    if (*words.bits == "16") {
      request.format = SampleFormat::pcm16;
    } else if (*words.bits == "24") {
      request.format = SampleFormat::pcm24;
    } else if (*words.bits == "32f") {
      request.format = SampleFormat::float32;
    } else {
      return Problem{"bits " + quoted(*words.bits) + " is not 16, 24 or 32f"};
    }
  }
  return request;
}

}  // namespace velloran::cli
