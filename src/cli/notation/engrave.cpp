#include "cli/notation/engrave.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "cli/quoting.h"
#include "platform/signals.h"

extern char** environ;

namespace velloran::cli::notation {

namespace {

namespace fs = std::filesystem;

// The files the engraving leaves in its folder; anything else there is LilyPond's own.
constexpr const char* known_files[] = {"songbook.ly", "lilypond.log", "songbook.pdf"};

// A folder only this process uses, removed with everything in it when the object goes (every
// file in it closed by then). The known files go first by name, which needs no descriptor, so
// that the folder goes also when descriptors run short; a folder that cannot be removed is said.
struct PrivateFolder {
  std::string path;
  PrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "velloran-songbook-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~PrivateFolder() {
    if (path.empty()) return;
    for (const char* name : known_files) ::unlink((path + "/" + name).c_str());
    if (::rmdir(path.c_str()) == 0) return;
    std::error_code failure;
    fs::remove_all(path, failure);
    if (failure)
      std::fprintf(stderr, "velloran: cannot remove the temporary folder %s: %s\n",
                   cli::quoted(path).c_str(), failure.message().c_str());
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
};

std::string last_lines(const std::string& path, std::size_t count) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::string text;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
    text += (text.empty() ? "" : " / ") + cli::quoted(lines[i]);
  return text;
}

// How long LilyPond is given to end after an ending signal has been passed on to it.
constexpr timespec grace_after_signal{1, 0};

// Waits for the engraver to end. An ending signal that comes meanwhile is passed on to its
// process group, which gets a second to end before it is killed; the signal is then raised again,
// to take its course once the caller has removed the private folder and unblocked it. Ending
// signals and SIGCHLD are blocked in the calling thread.
Result<int> wait_for_engraver(pid_t pid, const std::string& program) {
  sigset_t wanted = platform::ending_signal_set();
  sigaddset(&wanted, SIGCHLD);
  int ending = 0;
  timespec deadline{};
  while (true) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      if (ending != 0) ::raise(ending);
      return status;
    }
    if (ended < 0 && errno != EINTR)
      return Problem{"lost " + program + ": " + std::strerror(errno)};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (ending != 0 && (now.tv_sec > deadline.tv_sec ||
                        (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec))) {
      ::kill(-pid, SIGKILL);
      deadline.tv_sec += 60;  // killed: only the reaping is left
    }
    const timespec a_while{0, 100'000'000};
    const int signal = ::sigtimedwait(&wanted, nullptr, &a_while);
    if (signal > 0 && signal != SIGCHLD && ending == 0) {
      ending = signal;
      ::kill(-pid, signal);
      ::clock_gettime(CLOCK_MONOTONIC, &deadline);
      deadline.tv_sec += grace_after_signal.tv_sec;
    }
  }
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
    std::ofstream out(input, std::ios::binary);
    out << source;
    if (!out.flush())
      return Problem{"cannot write the LilyPond source in " + cli::quoted(folder.path)};
  }
  const std::string log = folder.path + "/lilypond.log";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path.c_str());
  std::vector<std::string> words = {
      program,      "--pdf", "-dno-point-and-click", "--loglevel=WARN", "--output=songbook",
      "songbook.ly"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The engraver starts with the signal mask and dispositions of an ordinary program, in a process
  // group of its own, so that an ending signal reaches it through us, when we can wait for it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigmask(&attributes, &child_mask);
  sigset_t defaults;
  sigemptyset(&defaults);
  platform::for_each_ending_signal([&](int signal) { sigaddset(&defaults, signal); });
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  pid_t pid = -1;
  const int spawned =
      ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return Problem{"cannot run " + program + ": " + std::strerror(spawned) +
                   " (install the Debian package " + engraver_package + ")"};
  const Result<int> waited = wait_for_engraver(pid, program);
  if (!waited) return waited.problem();
  const int status = *waited;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string said = last_lines(log, 3);
    return Problem{program + " failed" + (said.empty() ? std::string() : ": " + said)};
  }
  std::ifstream pdf(folder.path + "/songbook.pdf", std::ios::binary);
  if (!pdf) return Problem{program + " made no PDF"};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(pdf),
                                   std::istreambuf_iterator<char>());
}

}  // namespace

Result<std::vector<std::uint8_t>> engrave_pdf(const std::string& source,
                                              const std::string& program) {
  // An ending signal is passed on to LilyPond and waits until the private folder is gone; it then
  // takes its course as soon as the mask is back.
  sigset_t held = platform::ending_signal_set(), previous;
  sigaddset(&held, SIGCHLD);
  pthread_sigmask(SIG_BLOCK, &held, &previous);
  Result<std::vector<std::uint8_t>> pdf = engrave_in_private_folder(source, program, previous);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return pdf;
}

}  // namespace velloran::cli::notation
