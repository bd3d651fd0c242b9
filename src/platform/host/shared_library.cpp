/*
 * Opens SDL2 and zlib on first request and hands out tables of their function pointers. Each
 * library has one static Loaded, filled once under its once_flag with the pointers or the reason
 * for failure; functions_of then chooses between the two by `ready`. A failed attempt is
 * remembered, not repeated. sdl returns its table unchecked, so sdl_library must have succeeded
 * first.
 */
#include "platform/host/shared_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace velloran::platform::host {

namespace {

// A library opened by its soname (the one the build linked against, which the package depends
// on) with every function resolved; `problem` says why not.
template <typename Functions>
struct Loaded {
  std::once_flag once;
  Functions functions;
  std::string problem;
  // Set after the pointers are stored. It is atomic because sdl_if_open reads it without going
  // through call_once, perhaps while another thread is still resolving.
  std::atomic<bool> ready{false};
};
Loaded<SdlLibrary> sdl_loaded;
Loaded<ZlibLibrary> zlib_loaded;

// Kept open for the life of the process: its threads and handlers may run until the end.
void* open_library(const char* soname, std::string& problem) {
  // RTLD_NOW binds the library's undefined functions at once, so one that cannot be bound fails
  // here and not at a later call.
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    problem = why != nullptr ? why : std::string(soname) + ": cannot be opened";
  }
  return handle;
}

template <typename Function>
bool resolve(void* handle, const char* soname, Function& function, const char* name,
             std::string& problem) {
  // Leaves `problem` alone, so that the reason from dlopen survives.
  if (handle == nullptr) return false;
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  if (function == nullptr) problem = std::string(soname) + ": no function " + name;
  return function != nullptr;
}

template <typename Functions>
const Functions* functions_of(const Loaded<Functions>& loaded, std::string& problem) {
  if (loaded.ready) return &loaded.functions;
  problem = loaded.problem;
  return nullptr;
}

}  // namespace

const SdlLibrary* sdl_library(std::string& problem) {
  std::call_once(sdl_loaded.once, [] {
    Loaded<SdlLibrary>& l = sdl_loaded;
    constexpr const char* soname = VELLORAN_SDL2_SONAME;
    void* handle = open_library(soname, l.problem);
    // Once false it stays false and the && skips the remaining lookups, so `problem` names the
    // first missing function.
    bool all = handle != nullptr;
#define VELLORAN_SDL_RESOLVE(name) \
  all = all && resolve(handle, soname, l.functions.name, "SDL_" #name, l.problem);
    VELLORAN_SDL_FUNCTIONS(VELLORAN_SDL_RESOLVE)
#undef VELLORAN_SDL_RESOLVE
    l.ready = all;
  });
  return functions_of(sdl_loaded, problem);
}

const SdlLibrary& sdl() {
  return sdl_loaded.functions;
}

const SdlLibrary* sdl_if_open() {
  std::string unused;
  return functions_of(sdl_loaded, unused);
}

const ZlibLibrary* zlib_library(std::string& problem) {
  std::call_once(zlib_loaded.once, [] {
    Loaded<ZlibLibrary>& l = zlib_loaded;
    constexpr const char* soname = VELLORAN_ZLIB_SONAME;
    void* handle = open_library(soname, l.problem);
    l.ready = resolve(handle, soname, l.functions.gzopen, "gzopen", l.problem) &&
              resolve(handle, soname, l.functions.gzread, "gzread", l.problem) &&
              resolve(handle, soname, l.functions.gzclose, "gzclose", l.problem);
  });
  return functions_of(zlib_loaded, problem);
}

}  // namespace velloran::platform::host
