#pragma once
// Libraries opened when they are first wanted rather than when the program starts: SDL2 (the
// sound card and the window) and zlib (the window's packed font). A run in the terminal that
// plays nothing never maps them, nor the fifty libraries SDL2 links.

#include <SDL.h>
#include <zlib.h>

#include <string>

namespace velloran::platform::host {

// Every SDL function the program calls, by its name without "SDL_".
// clang-format off
#define VELLORAN_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice) \
  X(CreateRenderer) \
  X(CreateTexture) \
  X(CreateWindow) \
  X(DestroyRenderer) \
  X(DestroyTexture) \
  X(DestroyWindow) \
  X(GetAudioDeviceStatus) \
  X(GetCurrentVideoDriver) \
  X(GetDisplayUsableBounds) \
  X(GetError) \
  X(GetRendererInfo) \
  X(GetRendererOutputSize) \
  X(GetWindowFlags) \
  X(GetWindowSurface) \
  X(InitSubSystem) \
  X(OpenAudioDevice) \
  X(PauseAudioDevice) \
  X(PollEvent) \
  X(PushEvent) \
  X(QuitSubSystem) \
  X(RegisterEvents) \
  X(RenderCopy) \
  X(RenderFillRect) \
  X(RenderPresent) \
  X(RenderReadPixels) \
  X(SetHint) \
  X(SetRenderDrawColor) \
  X(SetRenderTarget) \
  X(SetTextureScaleMode) \
  X(SetWindowFullscreen) \
  X(SetWindowMinimumSize) \
  X(ShowWindow) \
  X(StartTextInput) \
  X(TLSCleanup) \
  X(UpdateTexture) \
  X(WaitEventTimeout)
// clang-format on

struct SdlLibrary {
#define VELLORAN_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  VELLORAN_SDL_FUNCTIONS(VELLORAN_SDL_POINTER)
#undef VELLORAN_SDL_POINTER
};

struct ZlibLibrary {
  decltype(&::gzopen) gzopen = nullptr;
  decltype(&::gzread) gzread = nullptr;
  decltype(&::gzclose) gzclose = nullptr;
};

// The library, opened the first time it is asked for (from any thread); nullptr when it cannot
// be, with `problem` saying why ("libSDL2-2.0.so.0: cannot open shared object file: ...").
const SdlLibrary* sdl_library(std::string& problem);
const ZlibLibrary* zlib_library(std::string& problem);

// Once sdl_library has given it: the library's functions.
const SdlLibrary& sdl();
// The library if it has been opened, without opening it.
const SdlLibrary* sdl_if_open();

}  // namespace velloran::platform::host
