/* For scripts/measure-lightness: the least an SDL program does to show a window as velloran
 * --window does (the X11 driver, SDL's software renderer, a 1440 x 1080 window shown, one clear
 * and one present), the floor of the window's start. It notes the steady clock's time after its
 * first SDL_RenderPresent in the file named by FIRST_PRESENT_FILE, as the shim does for velloran,
 * and then waits until it is ended. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "note_present.h"

int main(void) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1440, 1080,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  if (renderer == NULL) return 1;
  SDL_ShowWindow(window);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0xAA, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  note_present_time();
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
  }
  return 0;
}
