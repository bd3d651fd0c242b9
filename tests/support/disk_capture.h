#pragma once
// What SDL's disk driver plays, every sample of it. The driver writes its file afresh each time
// the sound card is opened, and the speaker closes the card whenever it falls silent; a FIFO in
// the file's place, read by a thread that opens it again after each close, gathers the samples of
// every opening in order.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velloran::testing {

class DiskCapture {
 public:
  explicit DiskCapture(std::string path) : path_(std::move(path)) {
    ::unlink(path_.c_str());
    ok_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (ok_) reader_ = std::thread([this] { run(); });
  }
  ~DiskCapture() {
    stop();
    ::unlink(path_.c_str());
  }
  DiskCapture(const DiskCapture&) = delete;
  DiskCapture& operator=(const DiskCapture&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

  // The samples written so far, whole ones only.
  std::vector<float> samples() const {
    const std::lock_guard hold(lock_);
    std::vector<float> out(bytes_.size() / sizeof(float));
    if (!out.empty()) std::memcpy(out.data(), bytes_.data(), out.size() * sizeof(float));
    return out;
  }

  // Once every writer has gone: ends the reader.
  void stop() {
    if (!reader_.joinable()) return;
    stopping_ = true;
    // A reader waiting in open() for a writer is let go by one that opens and closes at once.
    while (!done_.load()) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reader_.join();
  }

 private:
  void run() {
    std::vector<char> buffer(1 << 16);
    while (!stopping_.load()) {
      const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);  // waits for a writer
      if (fd < 0) {
        if (errno == EINTR) continue;
        break;
      }
      while (true) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const std::lock_guard hold(lock_);
        bytes_.insert(bytes_.end(), buffer.begin(), buffer.begin() + got);
      }
      ::close(fd);
    }
    done_ = true;
  }

  std::string path_;
  bool ok_ = false;
  mutable std::mutex lock_;
  std::vector<char> bytes_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> done_{false};
  std::thread reader_;
};

}  // namespace velloran::testing
