/* For scripts/measure-lightness: preloaded into `velloran --window`, it notes the steady clock's
 * time of the window's first SDL_RenderPresent in the file named by FIRST_PRESENT_FILE. SDL2 is
 * opened with dlopen and its functions found with dlsym, so dlsym is what this wraps. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "note_present.h"

typedef void (*present_function)(void*);
static present_function real_present;
static int noted;

static void first_present(void* renderer) {
  real_present(renderer);
  if (noted) return;
  noted = 1;
  note_present_time();
}

void* dlsym(void* handle, const char* name) {
  static void* (*real_dlsym)(void*, const char*);
  if (!real_dlsym)
    real_dlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
  if (!real_dlsym)
    real_dlsym = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
  void* found = real_dlsym(handle, name);
  if (found && strcmp(name, "SDL_RenderPresent") == 0) {
    real_present = (present_function)found;
    return (void*)first_present;
  }
  return found;
}
