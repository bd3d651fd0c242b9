/*
 * Looks for a program on PATH, and runs one as a child process to turn source text into the bytes
 * of a PDF. engrave_pdf holds back the ending signals and calls engrave_in_private_folder, which
 * writes the source, starts the child with its output going to a log, waits for it and reads the
 * result. The folder object lives as long as that call, so each return from it removes the files.
 */
#include "cli/notation/engrave.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

extern char** environ;

namespace velloran::cli::notation {

namespace {

namespace fs = std::filesystem;

// A folder only this process uses, removed with everything in it when the object goes.
struct PrivateFolder {
  std::string path;
  PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "velloran-songbook-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern, so it needs a buffer of its own. On
    // failure path stays empty, which the destructor and the caller test.
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~PrivateFolder() {
    if (path.empty()) return;
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
};

std::string last_lines(const std::string& path, std::size_t count) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::string text;
  // With 5 lines and a count of 3, i starts at 2 and the last three are joined. The comparison
  // keeps the unsigned subtraction from wrapping when there are fewer lines.
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
    text += (text.empty() ? "" : " / ") + lines[i];
  return text;
}

}  // namespace

bool program_on_path(const std::string& program) {
  // A name with a slash is a path already and is not searched for.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    // An empty entry in PATH means the current folder, so /a::/b is searched as /a, . and /b.
    if (folder.empty()) folder = ".";
    struct stat info {};
    const std::string candidate = folder + "/" + program;
    // Folders can pass the X_OK test too, so the candidate must also be a regular file.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

namespace {

Result<std::vector<std::uint8_t>> engrave_in_private_folder(const std::string& source,
                                                            const std::string& program,
                                                            const sigset_t& child_mask) {
  PrivateFolder folder;
  if (folder.path.empty())
    return Problem{std::string("cannot make a temporary folder: ") + std::strerror(errno)};
  const std::string input = folder.path + "/songbook.ly";
  {
    // The inner block closes the file before the child opens it; the explicit flush brings out
    // write errors, such as a full disk, while they can still be reported.
    std::ofstream out(input, std::ios::binary);
    out << source;
    if (!out.flush()) return Problem{"cannot write the LilyPond source in " + folder.path};
  }
  const std::string log = folder.path + "/lilypond.log";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The child carries out these actions in the order added. Standard output must already be the
  // log here, or errors would go to this program's own output.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The relative names songbook.ly and songbook in the arguments are resolved in this folder,
  // which is why the PDF is read from there below.
  posix_spawn_file_actions_addchdir_np(&actions, folder.path.c_str());
  std::vector<std::string> words = {
      program,      "--pdf", "-dno-point-and-click", "--loglevel=WARN", "--output=songbook",
      "songbook.ly"};
  // These pointers lead into the strings of words, which must stay unchanged until the child is
  // started.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The engraver starts with the signal mask and dispositions of an ordinary program.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Without these flags the mask and the default signals set below would be ignored. The mask is
  // the one from before engrave_pdf blocked the signals; otherwise the child would inherit them
  // blocked.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setsigmask(&attributes, &child_mask);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  pid_t pid = -1;
  const int spawned =
      ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number instead of setting errno, so the message is made from
  // spawned.
  if (spawned != 0)
    return Problem{"cannot run " + program + ": " + std::strerror(spawned) +
                   " (install the Debian package " + engraver_package + ")"};
  int status = 0;
  // A signal handled meanwhile can interrupt the wait without the child having ended, so EINTR
  // means wait again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Problem{"lost " + program + ": " + std::strerror(errno)};
  }
  // A child ended by a signal counts as failed too. The log is read now because the folder goes
  // when this function returns.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string said = last_lines(log, 3);
    return Problem{program + " failed" + (said.empty() ? std::string() : ": " + said)};
  }
  std::ifstream pdf(folder.path + "/songbook.pdf", std::ios::binary);
  if (!pdf) return Problem{program + " made no PDF"};
  // The bytes are copied into the result before the folder's destructor runs.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(pdf),
                                   std::istreambuf_iterator<char>());
}

}  // namespace

Result<std::vector<std::uint8_t>> engrave_pdf(const std::string& source,
                                              const std::string& program) {
  // An ending signal (Ctrl-C reaches LilyPond too) waits until the private folder is gone; it
  // then takes its course as soon as the mask is back.
  sigset_t ending, previous;
  sigemptyset(&ending);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
  // previous serves twice: as the child's starting mask and to restore this thread's own mask
  // afterwards.
  pthread_sigmask(SIG_BLOCK, &ending, &previous);
  Result<std::vector<std::uint8_t>> pdf = engrave_in_private_folder(source, program, previous);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return pdf;
}

}  // namespace velloran::cli::notation
