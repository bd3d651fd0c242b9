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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "cli/quoting.h"
#include "platform/signals.h"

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

sigset_t ending_signal_set() {
  return platform::ending_signal_set();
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

// Held on a temporary file for as long as it is open: an open file description lock, which
// the kernel drops when the file's last descriptor closes (the process ended, however), and which
// every process sees, in whatever PID namespace or on whatever host that shares the lock.
bool lock_for_life(int descriptor) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

// Whether the leftover `path` is surely abandoned: ours (the running user's), long still, and
// locked by nobody. A live export of any process holds its lock, so a process id that means
// nothing here (another PID namespace, another host) cannot make it look abandoned.
bool surely_abandoned(const std::string& path, time_t now) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat info {};
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  const bool abandoned = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
                         info.st_uid == ::geteuid() && now - info.st_mtime >= stale_after_seconds &&
                         ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
  ::close(descriptor);
  return abandoned;
}

// Temporary files of earlier runs for this target that were killed before they could clean up.
void remove_abandoned_temporaries(const std::string& folder, const std::string& base) {
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    pid_t pid = 0;
    const std::string name = entry->d_name;
    if (!is_temporary_for(name, base, pid)) continue;
    const std::string path = folder + name;
    if (surely_abandoned(path, now)) ::unlink(path.c_str());
  }
  ::closedir(directory);
}

// The folder for a temporary file that cannot stand beside its target: TMPDIR when it names a
// folder by an absolute path, else /tmp.
std::string temporary_folder() {
  const char* named = std::getenv("TMPDIR");
  struct stat info {};
  if (named != nullptr && named[0] == '/' && ::stat(named, &info) == 0 && S_ISDIR(info.st_mode)) {
    const std::string folder = named;
    return folder.ends_with('/') ? folder : folder + "/";
  }
  return "/tmp/";
}

struct Temporary {
  std::string path;
  int descriptor = -1;
  int slot = -1;
  int error = 0;  // errno when no file could be made
};

// A new temporary file for `base` in `folder`, locked for its life and known to the signal
// handler from the moment it exists.
Temporary make_temporary(const std::string& folder, const std::string& base) {
  remove_abandoned_temporaries(folder, base);
  Temporary made;
  made.path = folder + temporary_prefix(base) + std::to_string(::getpid()) + "-XXXXXX";
  // Held back from here to remember_temporary, so that a signal never leaves the new file behind.
  with_signals_held([&] {
    made.descriptor = ::mkostemp(made.path.data(), O_CLOEXEC);
    made.error = errno;
    if (made.descriptor < 0) return;
    lock_for_life(made.descriptor);
    made.slot = remember_temporary(made.path);
  });
  if (made.descriptor < 0) made.path.clear();
  return made;
}

std::uint64_t name_hash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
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

bool write_at(int descriptor, const std::uint8_t* bytes, std::size_t size, std::uint64_t at) {
  while (size > 0) {
    const ssize_t n = ::pwrite(descriptor, bytes, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    at += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string temporary_prefix(const std::string& target_base) {
  // ".NAME.velloran-" and then the process id (at most 10 digits) and "-XXXXXX".
  constexpr std::size_t frame = 1 + 10 + 10 + 7;
  if (target_base.size() + frame <= NAME_MAX) return "." + target_base + ".velloran-";
  // A name near the longest a folder takes: its start and a hash of the whole, so that the
  // temporary name still fits and still belongs to this target alone.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(name_hash(target_base)));
  const std::size_t kept = NAME_MAX - frame - 1 - 16;
  return "." + target_base.substr(0, kept) + "~" + hash + ".velloran-";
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

void remove_temporary_files_on_signals() {
  struct sigaction action {};
  action.sa_handler = remove_temporary_and_end;
  sigemptyset(&action.sa_mask);
  action.sa_mask = ending_signal_set();
  platform::for_each_ending_signal([&](int signal) {
    struct sigaction previous {};
    // A signal ignored by whoever started us stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
    ::sigaction(signal, &action, nullptr);
  });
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
    file.owns_descriptor_ = false;
    file.buffer_.reserve(buffer_bytes);
    return file;
  }
  // A pipe or a device, by whatever name (/dev/stdout is a link the kernel makes to the pipe).
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    file.kind_ = OutputKind::stream;
    file.descriptor_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (file.descriptor_ < 0) return refuse(std::strerror(errno));
    if (::isatty(file.descriptor_) == 1) return refuse("it is a terminal");
    file.buffer_.reserve(buffer_bytes);
    return file;
  }
  Result<std::string> target = follow_links(name);
  if (!target) return refuse(target.problem().message);
  file.target_ = *target;
  const std::string base = base_of(file.target_);
  if (base.empty() || base == "." || base == "..") return refuse(std::strerror(EISDIR));

  const bool exists = ::stat(file.target_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return refuse(std::strerror(EISDIR));
  if (exists && !S_ISREG(info.st_mode))
    return refuse("not a regular file, a pipe or a character device");

  Temporary temporary = make_temporary(folder_of(file.target_), base);
  if (temporary.descriptor < 0) {
    if (!exists) return refuse(std::strerror(temporary.error));
    // A writable file in a folder that is not: the new file is made elsewhere and copied over
    // the old one only when it is whole and has room.
    const int beside_error = temporary.error;
    file.target_descriptor_ = ::open(file.target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (file.target_descriptor_ < 0) return refuse(std::strerror(errno));
    temporary = make_temporary(temporary_folder(), base);
    if (temporary.descriptor < 0)
      return refuse(std::string("no temporary file can be made beside it (") +
                    std::strerror(beside_error) + ") nor in " + quoted(temporary_folder()) + " (" +
                    std::strerror(temporary.error) + "); it is left as it was");
    file.kind_ = OutputKind::copied;
    file.note_ = "velloran: no temporary file can be made beside " + quoted(name) + " (" +
                 std::strerror(beside_error) + "): it is made in " + quoted(temporary_folder()) +
                 " and copied over the old file when complete";
  }
  file.temporary_ = temporary.path;
  file.descriptor_ = temporary.descriptor;
  file.slot_ = temporary.slot;
  // A copied file keeps the old one's permissions and owner; a renamed one takes them over.
  if (file.kind_ == OutputKind::replacing && exists) {
    ::fchmod(file.descriptor_, info.st_mode & 07777);
    if (::geteuid() == 0) (void)!::fchown(file.descriptor_, info.st_uid, info.st_gid);
  } else if (file.kind_ == OutputKind::replacing &&
             ::fchmod(file.descriptor_, new_file_mode()) != 0) {
    return refuse(std::strerror(errno));
  }
  file.buffer_.reserve(buffer_bytes);
  return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : kind_(other.kind_),
      name_(std::move(other.name_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      note_(std::move(other.note_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      target_descriptor_(std::exchange(other.target_descriptor_, -1)),
      slot_(std::exchange(other.slot_, -1)),
      owns_descriptor_(other.owns_descriptor_),
      committed_(std::exchange(other.committed_, true)),
      written_(other.written_),
      buffer_(std::move(other.buffer_)) {
  other.temporary_.clear();
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0 && owns_descriptor_) ::close(descriptor_);
  if (target_descriptor_ >= 0) ::close(target_descriptor_);
  if (!committed_ && !temporary_.empty()) {
    ::unlink(temporary_.c_str());
    forget_temporary(slot_);
  }
}

Problem OutputFile::failed(int error) const {
  std::string message = "cannot write " + quoted(name_) + ": " + std::strerror(error);
  if (kind_ == OutputKind::copied) message += "; the old file is left as it was";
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
  if (kind_ == OutputKind::stream) {
    committed_ = true;
    return {};
  }
  if (kind_ == OutputKind::copied) return copy_over_target();
  // A full disk or a failing device may only show here.
  if (::fsync(descriptor_) != 0) return failed(errno);
  const int descriptor = std::exchange(descriptor_, -1);
  if (::close(descriptor) != 0) return failed(errno);
  if (kind_ == OutputKind::replacing) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failed(errno);
    // A signal between the rename and this finds no file of that name left to remove.
    forget_temporary(std::exchange(slot_, -1));
  }
  committed_ = true;
  return {};
}

Result<void> OutputFile::copy_over_target() {
  // Room first: a full disk or a size limit shows here, before a byte of the old file changes.
  if (written_ > 0)
    if (const int error = ::posix_fallocate(target_descriptor_, 0, static_cast<off_t>(written_));
        error != 0)
      return failed(error);
  // Whole or not at all as far as signals go: an ending signal waits for the end of the copy.
  int error = 0;
  with_signals_held([&] {
    std::vector<std::uint8_t> block(buffer_bytes);
    for (std::uint64_t at = 0; at < written_ && error == 0;) {
      const ssize_t n = ::pread(descriptor_, block.data(), block.size(), static_cast<off_t>(at));
      if (n <= 0) {
        error = n < 0 ? errno : EIO;
        break;
      }
      if (!write_at(target_descriptor_, block.data(), static_cast<std::size_t>(n), at))
        error = errno;
      at += static_cast<std::uint64_t>(n);
    }
    if (error == 0 && ::ftruncate(target_descriptor_, static_cast<off_t>(written_)) != 0)
      error = errno;
    if (error == 0 && ::fsync(target_descriptor_) != 0) error = errno;
  });
  if (error != 0)
    return Problem{"cannot write " + quoted(name_) + ": " + std::strerror(error) +
                   " (while the new file was copied over it: it is incomplete)"};
  const int target = std::exchange(target_descriptor_, -1);
  if (::close(target) != 0) return failed(errno);
  ::close(std::exchange(descriptor_, -1));
  committed_ = true;
  ::unlink(temporary_.c_str());
  forget_temporary(std::exchange(slot_, -1));
  return {};
}

}  // namespace velloran::cli
