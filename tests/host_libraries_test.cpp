// The program links only the C runtime, the C++ runtime (or has it inside) and terminfo: SDL2
// (the sound card, the window) and zlib (the window's font) are opened when first wanted, so a run
// in the terminal that plays nothing maps neither, nor the libraries they bring.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "platform/host/shared_library.h"
#include "tool_run.h"

namespace velloran {
namespace {

std::set<std::string> needed_libraries(const std::string& binary) {
  const testing::ToolResult dynamic = testing::run_tool({"readelf", "-d", binary});
  EXPECT_EQ(dynamic.status, 0) << dynamic.err;
  std::set<std::string> needed;
  std::istringstream lines(dynamic.out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find("(NEEDED)");
    const std::size_t name = line.find('[');
    if (open != std::string::npos && name != std::string::npos) {
      needed.insert(line.substr(name + 1, line.find(']', name) - name - 1));
    }
  }
  return needed;
}

TEST(ProgramLibraries, TheProgramLinksOnlyTheRuntimesAndTerminfo) {
  if (!testing::tool_installed("readelf")) GTEST_SKIP() << "readelf is not installed";
  const std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "libstdc++.so.6",
                                         "libgcc_s.so.1", "libtinfo.so.6"};
  const std::set<std::string> needed = needed_libraries(VELLORAN_BINARY);
  EXPECT_TRUE(needed.contains("libc.so.6"));
  for (const std::string& library : needed) {
    // The sanitizer builds add their runtimes; with the C++ runtime linked in, the program names
    // the dynamic loader (for thread-local storage), which every program maps anyway.
    if (library.starts_with("libasan") || library.starts_with("libubsan") ||
        library.starts_with("libtsan") || library.starts_with("ld-linux")) {
      continue;
    }
    EXPECT_TRUE(allowed.contains(library)) << library;
  }
}

// Every function the program calls is found in the installed libraries by its name.
TEST(ProgramLibraries, SdlAndZlibOpenWithEveryFunction) {
  std::string problem;
  ASSERT_NE(platform::host::sdl_library(problem), nullptr) << problem;
  EXPECT_NE(platform::host::sdl_if_open(), nullptr);
  ASSERT_NE(platform::host::zlib_library(problem), nullptr) << problem;
}

}  // namespace
}  // namespace velloran
