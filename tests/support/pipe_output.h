#pragma once
// What a program writes to two pipes (its standard output and error), read until both close.

#include <poll.h>
#include <unistd.h>

#include <string>

namespace velloran::testing {

inline void read_until_closed(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* targets[2] = {&out, &err};
  int open_count = 2;
  while (open_count > 0) {
    ::poll(fds, 2, -1);
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char bytes[65536];
      const ssize_t got = ::read(fds[i].fd, bytes, sizeof bytes);
      if (got > 0) {
        targets[i]->append(bytes, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace velloran::testing
