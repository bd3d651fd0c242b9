/* The peer of Velloran's index menu for scripts/measure-terminal and scripts/figures: a minimal
 * ncurses program that draws a framed menu of 29 entries with a prompt and waits for keys. Built
 * by the scripts with Debian's libncurses-dev; X ends it. */
#include <curses.h>

int main(void) {
  initscr();
  cbreak();
  noecho();
  box(stdscr, 0, 0);
  mvaddstr(1, 32, "INDEX MENU");
  for (int i = 0; i < 29; ++i) {
    mvprintw(3 + i % 15, i < 15 ? 6 : 44, "%2d  Song number %d", i + 1, i + 1);
  }
  mvaddstr(LINES - 1, 2, "Type a number and press Enter: ");
  refresh();
  for (int key = getch(); key != 'X' && key != 'x' && key != ERR; key = getch()) {
    addch((chtype)key);
    refresh();
  }
  endwin();
  return 0;
}
