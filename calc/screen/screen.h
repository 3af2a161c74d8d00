// The program's screen set-up on the terminal at its standard output: yellow text on green on a
// cleared screen, as the PC's colour text mode showed it, in whatever of that the terminal's own
// description says it can do.
#pragma once

#include "screen/plan.h"

namespace steamhp::screen {

// The facts of the process's environment that decide whether the screen is controlled at all.
struct Environment {
  bool is_terminal;      // standard output is a terminal
  const char* term;      // TERM, nullptr when unset
  const char* no_color;  // NO_COLOR, nullptr when unset
};
Environment process_environment();

// Nothing unless standard output is a terminal whose TERM names a terminfo entry that can clear
// the screen; no colour where NO_COLOR is set and not empty.
ScreenPlan plan_for(const Environment& environment, ScreenColours colours);

// The terminal's size, 80x25 when it does not say.
WindowSize window_size();

// Sends the set-up once the program is the terminal's foreground job (a program started in the
// background waits, stopped, for `fg`); sends nothing where it cannot wait.
void set_up_screen(const ScreenPlan& plan);

}  // namespace steamhp::screen
