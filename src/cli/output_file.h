#pragma once
// Writing a file the user named, for any format: a regular file is replaced whole or not at all
// (written beside it under a temporary name, renamed over it when complete); a symbolic link is
// followed and the file it names is replaced beside itself; a pipe, a character device or "-"
// (standard output) is written straight through, in order. The temporary file removes itself
// unless the output is committed, also when an ending signal stops the program.

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/problem.h"

namespace velloran::cli {

enum class OutputKind {
  replacing,  // a temporary file beside the target, renamed over it on commit
  copied,     // a temporary file elsewhere (none could be made beside the target), copied over
              // the target on commit once the target has room for it
  stream,     // a pipe, a character device or standard output
};

class OutputFile {
 public:
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  ~OutputFile();  // removes the temporary file unless committed

  OutputKind kind() const { return kind_; }
  // The name as the user gave it, for messages.
  const std::string& name() const { return name_; }
  // The temporary file ("" if none).
  const std::string& temporary() const { return temporary_; }
  // A line for standard error about how the file is written ("" for the usual way).
  const std::string& note() const { return note_; }

  // Buffered; the bytes reach the file in large writes.
  Result<void> write(std::span<const std::uint8_t> bytes);
  // Everything written, durable, and (for a temporary file) renamed over the target.
  Result<void> commit();

 private:
  friend Result<OutputFile> open_output(const std::string& name);
  OutputFile() = default;
  Result<void> flush();
  Problem failed(int error) const;
  Result<void> copy_over_target();

  OutputKind kind_ = OutputKind::replacing;
  std::string name_;
  std::string target_;     // the file written or replaced, links followed
  std::string temporary_;  // replacing only
  std::string note_;
  int descriptor_ = -1;
  int target_descriptor_ = -1;   // copied only: the old file, written over on commit
  int slot_ = -1;                // of the signal handler's list of temporary files
  bool owns_descriptor_ = true;  // not for standard output
  bool committed_ = false;
  std::uint64_t written_ = 0;
  std::vector<std::uint8_t> buffer_;
};

// Opens `name` for writing as above. "" is refused ("no file name given"); "-" is standard
// output, refused when it is a terminal; a folder, a socket or a block device is refused too.
// Temporary files left by an earlier run that was killed (".NAME.velloran-PID-XXXXXX" beside the
// target, or a shortened NAME with a hash when the name is near the longest a folder takes) are
// removed first, when they are surely abandoned: the running user's, unchanged for 10 seconds and
// not locked (every temporary file is locked for its life). When no temporary file can be made
// beside an existing writable file, the new file is made in TMPDIR (or /tmp) and copied over the
// old one on commit, after room for it has been reserved, and note() says so; if that cannot be
// made either, the file is refused and left as it was.
Result<OutputFile> open_output(const std::string& name);

// Makes `folder` and the folders above it that are missing.
Result<void> make_folders(const std::string& folder);

// While an output exists: an ending signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) removes its
// temporary file and ends the program with 128 + the signal's number; a file-size limit is an
// ordinary write error (SIGXFSZ ignored). Call once before the first open_output.
void remove_temporary_files_on_signals();
// Whether a line drawn in place on standard error (a progress bar) is open: an ending signal ends
// it before the program ends, so that the shell's prompt starts on a line of its own.
void set_progress_line_open(bool open);

// How a temporary file for `target_base` in its folder is named, and whether `entry` (a name in
// that folder) is one, with the process id it carries.
std::string temporary_prefix(const std::string& target_base);
bool is_temporary_for(const std::string& entry, const std::string& target_base, pid_t& pid);

}  // namespace velloran::cli
