/*
 * Writes an export so that the target name shows either the old file or the complete new one.
 * open_output chooses among three ways: straight into a pipe or device, into a temporary file
 * beside the target, or over the target itself when no temporary file can be made. Writes gather
 * in a buffer, and commit has to be called at the end to flush them and, for a temporary file, to
 * rename it into place. An OutputFile destroyed without a commit removes its temporary file.
 * Temporary paths are also kept in global slots, from which the signal handler deletes them if the
 * program is ended midway.
 */
#include "cli/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "cli/quoting.h"

namespace velloran::cli {

namespace {

constexpr std::size_t buffer_bytes = std::size_t{1} << 18;
// Without a bound, links that point at each other would be followed for ever.
constexpr int most_link_hops = 40;
// A leftover temporary file is taken for abandoned only once it has stood still this long.
constexpr time_t stale_after_seconds = 10;

// The temporary files that exist (one being written, one being finished), for the signal handler.
// Set and cleared with the ending signals blocked.
constexpr int temporary_slots = 2;
// Plain fixed arrays, because a signal handler may not allocate memory or rely on a std::string
// that is being changed.
char pending_temporary[temporary_slots][PATH_MAX + 64];
volatile sig_atomic_t temporary_pending[temporary_slots] = {};
// Keeps two threads from taking the same slot. The handler does not take it, since locking a mutex
// there could deadlock.
std::mutex slots_lock;
volatile sig_atomic_t progress_line_open = 0;

constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : ending_signals) sigaddset(&set, signal);
  return set;
}

// Runs `change` with the ending signals held back, so that the handler never sees half of it.
template <class Change>
void with_signals_held(Change change) {
  const sigset_t set = ending_signal_set();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &set, &previous);
  change();
  // Puts back the earlier mask instead of simply unblocking. open_output already holds the signals
  // when it calls remember_temporary, and they must stay held after this inner call returns.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// The slot that now holds `path`, or -1 when none is free (then a signal leaves the file behind,
// for the next export to remove).
int remember_temporary(const std::string& path) {
  int slot = -1;
  with_signals_held([&] {
    const std::lock_guard hold(slots_lock);
    for (int i = 0; i < temporary_slots && slot < 0; ++i) {
      if (temporary_pending[i] != 0) continue;
      const std::size_t length = std::min(path.size(), sizeof pending_temporary[i] - 1);
      std::memcpy(pending_temporary[i], path.data(), length);
      pending_temporary[i][length] = '\0';
      // Set last, once the path is complete and terminated, because the handler reads the path as
      // soon as the flag is up.
      temporary_pending[i] = 1;
      slot = i;
    }
  });
  return slot;
}

void forget_temporary(int slot) {
  if (slot < 0) return;
  with_signals_held([slot] {
    const std::lock_guard hold(slots_lock);
    temporary_pending[slot] = 0;
  });
}

// Uses only unlink, write and _exit, which are allowed inside a signal handler. _exit runs no
// destructors, so the temporary files have to be removed here. The status follows the shell's
// custom: SIGINT, number 2, ends with 130.
extern "C" void remove_temporary_and_end(int signal) {
  for (int i = 0; i < temporary_slots; ++i)
    if (temporary_pending[i] != 0) ::unlink(pending_temporary[i]);
  if (progress_line_open != 0) (void)!::write(STDERR_FILENO, "\n", 1);
  ::_exit(128 + signal);
}

// The slash stays on, so folder and name can simply be joined: "a/b.wav" gives "a/", and "b.wav"
// gives an empty folder, meaning the current one.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every symbolic link at its end followed (a link to a missing file gives the
// missing file's path).
Result<std::string> follow_links(std::string path) {
  for (int hop = 0; hop < most_link_hops; ++hop) {
    struct stat info {};
    // A path that cannot be examined is returned as it is, not refused, since a new file does not
    // exist yet. Other troubles show when the file is opened.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return Problem{std::strerror(errno)};
    // readlink writes no terminating zero; its length is the only sign of where the link's text
    // ends.
    link.resize(static_cast<std::size_t>(length));
    // A relative link counts from the folder that holds the link: "out/a" pointing to "b" leads to
    // "out/b".
    path = link.starts_with('/') ? link : folder_of(path) + link;
  }
  return Problem{std::strerror(ELOOP)};
}

// Signal 0 sends nothing and only asks whether the process exists. A process owned by someone else
// fails with EPERM and counts as alive. The check for a positive number matters because 0 and
// negative numbers address whole process groups.
bool process_is_gone(pid_t pid) {
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Temporary files of earlier runs for this target that were killed before they could clean up.
void remove_abandoned_temporaries(const std::string& folder, const std::string& base) {
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  // The clean-up is a courtesy: a folder that cannot be listed does not stop the export.
  if (directory == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    pid_t pid = 0;
    const std::string name = entry->d_name;
    if (!is_temporary_for(name, base, pid) || !process_is_gone(pid)) continue;
    struct stat info {};
    const std::string path = folder + name;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A second test beside the process number, which says nothing of a writer on another machine
    // that shares the folder. A file such a writer has just added to is left alone.
    if (now - info.st_mtime < stale_after_seconds) continue;
    ::unlink(path.c_str());
  }
  ::closedir(directory);
}

// The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
// 022 the result is 0644.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A single write may take only part of the bytes, so the loop goes on from where it stopped. An
// interruption by a signal is tried again, not reported.
Result<void> write_all(int descriptor, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(descriptor, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Problem{std::strerror(errno)};
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

std::string temporary_prefix(const std::string& target_base) {
  return "." + target_base + ".velloran-";
}

bool is_temporary_for(const std::string& entry, const std::string& target_base, pid_t& pid) {
  const std::string prefix = temporary_prefix(target_base);
  if (!entry.starts_with(prefix)) return false;
  const std::string rest = entry.substr(prefix.size());  // PID-XXXXXX
  const std::size_t dash = rest.find('-');
  // For "4242-aB3xYz" the dash is at 4 and the size is 4 + 7 = 11: the dash itself and the six
  // characters mkostemp fills in. At most nine digits are accepted, so the number fits a 32-bit
  // pid_t.
  if (dash == 0 || dash == std::string::npos || dash > 9 || rest.size() != dash + 7) return false;
  pid_t value = 0;
  for (std::size_t i = 0; i < dash; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    value = value * 10 + (rest[i] - '0');
  }
  // Set only when the whole name has matched; on false the caller's value is untouched.
  pid = value;
  return true;
}

// Must be called before the first export for the slots to have any effect. It also ignores
// SIGXFSZ, so that passing the file size limit makes write fail with an error that can be
// reported, instead of ending the program.
void remove_temporary_files_on_signals() {
  struct sigaction action {};
  action.sa_handler = remove_temporary_and_end;
  sigemptyset(&action.sa_mask);
  // While the handler runs, the other ending signals wait, so it is not entered a second time
  // halfway.
  for (int signal : ending_signals) sigaddset(&action.sa_mask, signal);
  for (int signal : ending_signals) {
    struct sigaction previous {};
    // A signal ignored by whoever started us stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

void set_progress_line_open(bool open) {
  progress_line_open = open ? 1 : 0;
}

// Walks the path from the left and creates each missing level. "a//b/" tries "a" and "a//b"; the
// steps that are empty or end in a slash are skipped. Folders already made stay if a later one
// fails.
Result<void> make_folders(const std::string& folder) {
  std::string path;
  std::size_t at = 0;
  while (at <= folder.size()) {
    const std::size_t slash = folder.find('/', at);
    const std::size_t end = slash == std::string::npos ? folder.size() : slash;
    path = folder.substr(0, end);
    at = end + 1;
    if (path.empty() || path.ends_with('/')) continue;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return Problem{quoted(path) + " is not a folder"};
      continue;
    }
    // EEXIST is no failure: another process may have made the folder since the stat call.
    if (errno != ENOENT || (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST))
      return Problem{"cannot create the folder " + quoted(path) + ": " + std::strerror(errno)};
  }
  return {};
}

Result<OutputFile> open_output(const std::string& name) {
  OutputFile file;
  file.name_ = name;
  auto refuse = [&](const std::string& why) {
    return Problem{"cannot write " + quoted(name) + ": " + why};
  };
  if (name.empty()) return Problem{"no file name given"};
  if (name == "-") {
    if (::isatty(STDOUT_FILENO) == 1)
      return Problem{"standard output is a terminal: name a file, or send it into a pipe"};
    file.kind_ = OutputKind::stream;
    file.descriptor_ = STDOUT_FILENO;
    // Standard output belongs to the whole program, so the destructor must not close it.
    file.owns_descriptor_ = false;
    file.buffer_.reserve(buffer_bytes);
    return file;
  }
  // A pipe or a device, by whatever name (/dev/stdout is a link the kernel makes to the pipe).
  struct stat info {};
  // These are written directly, because a rename would put a regular file in the place of the pipe
  // or device.
  if (::stat(name.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    file.kind_ = OutputKind::stream;
    file.descriptor_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (file.descriptor_ < 0) return refuse(std::strerror(errno));
    if (::isatty(file.descriptor_) == 1) return refuse("it is a terminal");
    file.buffer_.reserve(buffer_bytes);
    return file;
  }
  // The rename in commit would replace a symbolic link itself, so the temporary file has to be
  // made beside the file the link leads to.
  Result<std::string> target = follow_links(name);
  if (!target) return refuse(target.problem().message);
  file.target_ = *target;
  const std::string base = base_of(file.target_);
  // The base is empty when the name ends in a slash, which can only mean a folder.
  if (base.empty() || base == "." || base == "..") return refuse(std::strerror(EISDIR));

  const bool exists = ::stat(file.target_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return refuse(std::strerror(EISDIR));
  if (exists && !S_ISREG(info.st_mode))
    return refuse("not a regular file, a pipe or a character device");

  const std::string folder = folder_of(file.target_);
  remove_abandoned_temporaries(folder, base);
  // It lies in the target's own folder because rename works only within one file system. For
  // "out/a.wav" and process 4242 the pattern is "out/.a.wav.velloran-4242-XXXXXX".
  std::string temporary = folder + temporary_prefix(base) + std::to_string(::getpid()) + "-XXXXXX";
  // Held back from here to remember_temporary, so that a signal never leaves the new file behind.
  const sigset_t set = ending_signal_set();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &set, &previous);
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  // Saved at once, since the calls that follow may change errno before the message is made.
  const int temporary_error = errno;
  if (descriptor >= 0) {
    file.temporary_ = temporary;
    file.descriptor_ = descriptor;
    file.slot_ = remember_temporary(temporary);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);

  if (descriptor < 0) {
    if (!exists) return refuse(std::strerror(temporary_error));
    // A writable file in a folder that is not: the file itself is the only way.
    file.descriptor_ = ::open(file.target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (file.descriptor_ < 0) return refuse(std::strerror(errno));
    // The file was opened without cutting it, so its old bytes are overwritten from the start and
    // any surplus stays until commit.
    file.kind_ = OutputKind::in_place;
    file.note_ = "velloran: no temporary file can be made beside " + quoted(name) + " (" +
                 std::strerror(temporary_error) + "): it is written in place";
  } else if (exists) {
    // The new file takes the place of the old one with its permissions (and owner, if we may).
    ::fchmod(file.descriptor_, info.st_mode & 07777);
    if (::geteuid() == 0) (void)!::fchown(file.descriptor_, info.st_uid, info.st_gid);
  } else if (::fchmod(file.descriptor_, new_file_mode()) != 0) {
    return refuse(std::strerror(errno));
  }
  file.buffer_.reserve(buffer_bytes);
  return file;
}

// The source is left with no descriptor and no slot and counts as committed, so its destructor
// does nothing and a later write to it is refused.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : kind_(other.kind_),
      name_(std::move(other.name_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      note_(std::move(other.note_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      slot_(std::exchange(other.slot_, -1)),
      owns_descriptor_(other.owns_descriptor_),
      committed_(std::exchange(other.committed_, true)),
      written_(other.written_),
      buffer_(std::move(other.buffer_)) {
  // A moved-from string may hold anything, so it is emptied explicitly.
  other.temporary_.clear();
}

// Without a commit the temporary file goes and the old target stays as it was. The slot is freed
// after the unlink, so a signal in between merely tries to remove a file that is already gone.
OutputFile::~OutputFile() {
  if (descriptor_ >= 0 && owns_descriptor_) ::close(descriptor_);
  if (!committed_ && !temporary_.empty()) {
    ::unlink(temporary_.c_str());
    forget_temporary(slot_);
  }
}

Problem OutputFile::failed(int error) const {
  std::string message = "cannot write " + quoted(name_) + ": " + std::strerror(error);
  if (kind_ == OutputKind::in_place) message += " (it was written in place and is incomplete)";
  return Problem{message};
}

Result<void> OutputFile::flush() {
  if (buffer_.empty()) return {};
  const Result<void> written = write_all(descriptor_, buffer_.data(), buffer_.size());
  if (!written) return failed(errno);
  buffer_.clear();
  return {};
}

Result<void> OutputFile::write(std::span<const std::uint8_t> bytes) {
  if (committed_) return failed(EBADF);
  // Counts the bytes handed over, buffered or not; commit cuts a file written in place to this
  // size.
  written_ += bytes.size();
  // The buffer is emptied before anything new goes out, which keeps the bytes in order. With
  // 200000 bytes waiting, another 100000 would pass 262144, so the first are flushed and the new
  // ones buffered. A block as large as the buffer is written directly.
  if (buffer_.size() + bytes.size() > buffer_bytes) {
    if (Result<void> flushed = flush(); !flushed) return flushed;
    if (bytes.size() >= buffer_bytes) {
      if (!write_all(descriptor_, bytes.data(), bytes.size())) return failed(errno);
      return {};
    }
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return {};
}

Result<void> OutputFile::commit() {
  if (committed_) return {};
  if (Result<void> flushed = flush(); !flushed) return flushed;
  // Pipes and devices have nothing to rename, and fsync fails on a pipe, so a stream is done once
  // its buffer is flushed.
  if (kind_ == OutputKind::stream) {
    committed_ = true;
    return {};
  }
  // Writing 500 bytes over an old file of 800 would otherwise leave its last 300 at the end.
  if (kind_ == OutputKind::in_place && ::ftruncate(descriptor_, static_cast<off_t>(written_)) != 0)
    return failed(errno);
  // A full disk or a failing device may only show here.
  if (::fsync(descriptor_) != 0) return failed(errno);
  // Taken out of the object before closing, so the destructor does not close the same number
  // again, even when close reports an error.
  const int descriptor = std::exchange(descriptor_, -1);
  if (::close(descriptor) != 0) return failed(errno);
  if (kind_ == OutputKind::replacing) {
    // The rename comes after fsync and close, so the target's name never stands for a half-written
    // file. If it fails, the object stays uncommitted and the destructor removes the temporary
    // file.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failed(errno);
    // A signal between the rename and this finds no file of that name left to remove.
    forget_temporary(std::exchange(slot_, -1));
  }
  committed_ = true;
  return {};
}

}  // namespace velloran::cli
