/* The steady clock's time now, written to the file named by FIRST_PRESENT_FILE: how the window's
 * first present is noted, for velloran (first-present.c) and for the bare SDL program beside it
 * (sdl-window.c) alike. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void note_present_time(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* path = getenv("FIRST_PRESENT_FILE");
  FILE* file = path ? fopen(path, "w") : NULL;
  if (file) {
    fprintf(file, "%lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
    fclose(file);
  }
}
