/* The peer of Velloran's prompt for scripts/measure-terminal: a minimal ncurses program that
 * draws a framed screen with a prompt and echoes each key typed at it, as the index menu echoes
 * a song number. Built by the script with Debian's libncurses-dev; X ends it. */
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
  mvaddstr(LINES - 2, 2, "Type a number and press Enter: ");
  refresh();
  for (int key = getch(); key != 'X' && key != 'x' && key != ERR; key = getch()) {
    if (key == 127 || key == KEY_BACKSPACE) {
      int row, column;
      getyx(stdscr, row, column);
      mvaddch(row, column - 1, ' ');
      move(row, column - 1);
    } else {
      addch((chtype)key);
    }
    refresh();
  }
  endwin();
  return 0;
}
