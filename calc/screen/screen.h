// SPDX-License-Identifier: MIT
// The program's screen set-up on the terminal (or console) at its standard output: yellow text on
// green on a cleared screen, as the PC's colour text mode showed it, in whatever of that the
// terminal can do; and the user's own colours back whenever the program stops or ends. One
// implementation per platform: posix/ (terminfo, job control) and windows/ (the console).
#pragma once

#include "screen/plan.h"

namespace steamhp::screen {

Environment process_environment();

// Nothing unless standard output is a terminal that can clear the screen (on POSIX systems one
// whose TERM names such a terminfo entry); no colour where NO_COLOR is set and not empty.
ScreenPlan plan_for(const Environment& environment, ScreenColours colours);

// Keeps the plan's reset for the ways the program can end or stop, and resets the colours on each
// of them when they were set. On POSIX systems these are the signals (see posix/job_control.h);
// on Windows Ctrl-C, Ctrl-Break and closing the console window, after which the program ends as
// a console program ends on Ctrl-C. `output_is_terminal`: whether standard output is a terminal.
void guard_terminal(const ScreenPlan& plan, bool output_is_terminal);

// Sends the set-up once the program may (a program started in the background of a job-control
// shell waits, stopped, for `fg`); sends nothing where it cannot wait.
void set_up_screen(const ScreenPlan& plan);

// At the end: the user's colours back, after everything else written, if the program's were set.
void reset_terminal_at_exit();

}  // namespace steamhp::screen
