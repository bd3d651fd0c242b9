// The terminfo database, apart from the rest: its header defines the capability names as macros.

#include "platform/terminal/terminal_pc.h"

// Last: the capability macros would rename what the headers above declare.
#include <curses.h>
#include <term.h>

namespace velloran::platform::terminal {

bool erases_in_colour(const char* term) {
  if (term == nullptr || *term == 0) return true;
  int problem = 0;
  if (setupterm(term, -1, &problem) != OK) return true;  // not in the database
  const int flag = tigetflag("bce");
  del_curterm(cur_term);
  return flag == 1;
}

int terminfo_colours(const char* term) {
  if (term == nullptr || *term == 0) return -1;
  int problem = 0;
  if (setupterm(term, -1, &problem) != OK) return -1;
  const int colours = tigetnum("colors");
  del_curterm(cur_term);
  return colours;
}

}  // namespace velloran::platform::terminal
