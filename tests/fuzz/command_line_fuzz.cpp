// Any words as the command line: the input split at NUL bytes into argv. Read by the same two
// steps the program takes (the form, then the values), nothing carried out. Checks: nothing
// crashes; a refusal is one line without a byte that could steer a terminal; what is accepted is
// in range and keeps the words it was given.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/catalogue/song_catalogue.h"
#include "cli/command_words.h"
#include "cli/quoting.h"
#include "fuzz_require.h"

namespace {

using namespace velloran;

void require_printable(const std::string& message) {
  require(!message.empty());
  for (char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    require(byte >= 0x20 && byte != 0x7f);
  }
  // No C1 control in UTF-8 either.
  for (std::size_t i = 0; i + 1 < message.size(); ++i)
    require(!(static_cast<unsigned char>(message[i]) == 0xC2 &&
              static_cast<unsigned char>(message[i + 1]) < 0xA0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"velloran"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 0) words.push_back(word);
  if (words.size() > 64) return 0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  const Result<cli::CommandWords> read = cli::read_words(argc, argv.data());
  // The words themselves are never changed, whatever getopt_long does with its copy.
  for (int i = 0; i < argc; ++i)
    require(argv[static_cast<std::size_t>(i)] == words[static_cast<std::size_t>(i)].data());
  if (!read) {
    require_printable(read.problem().message);
    return 0;
  }
  const Result<cli::Request> request = cli::read_request(*read);
  if (!request) {
    require_printable(request.problem().message);
    return 0;
  }
  const cli::Request& r = *request;
  require(r.rate >= 8000 && r.rate <= 192000);
  if (r.command == cli::Command::show) require(r.song >= 1 && r.song <= app::song_count);
  if (r.command == cli::Command::play) require(!r.melodies.empty());
  if (r.command == cli::Command::export_wav)
    require(r.all ? r.melodies.empty() : r.melodies.size() == 1);
  for (const cli::MelodyChoice& m : r.melodies) {
    require(m.song >= 0 && m.song <= app::song_count);
    // A string comes from the words as it was given.
    if (m.song == 0)
      require(std::find(words.begin(), words.end(), m.music) != words.end() ||
              std::any_of(words.begin(), words.end(),
                          [&](const std::string& w) { return w.ends_with("=" + m.music); }));
  }
  if (r.command == cli::Command::screens || r.command == cli::Command::list)
    require(r.melodies.empty() && r.target.empty());
  if (r.window)
    require(r.command == cli::Command::screens || r.command == cli::Command::help ||
            r.command == cli::Command::version);
  return 0;
}
