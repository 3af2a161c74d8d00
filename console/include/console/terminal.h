// Text-screen control through ANSI/VT control sequences.
//
// The PC text screen this program was made for is emulated with control sequences written to
// standard output, and only when that output is a terminal that understands them.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// What the terminal on standard output may be sent.
struct TerminalCaps {
  bool control = false;  // cursor and screen sequences
  bool colour = false;   // SGR colour sequences
};

// Decides from the facts of the environment: whether standard output is a terminal, the value of
// TERM and of NO_COLOR (nullptr when unset). Piped output and TERM=dumb (or unset) get no
// sequences; a non-empty NO_COLOR keeps the screen control but drops colour.
TerminalCaps decide_caps(bool is_terminal, const char* term, const char* no_color);

// The caps of the process's standard output, decided once from its environment.
TerminalCaps process_caps();

// The ANSI colour number (0-7) and brightness of a PC text palette index (0-15). The PC order has
// the blue and red bits swapped relative to ANSI's, and indexes 8-15 are the bright colours.
struct AnsiColour {
  int number;
  bool bright;
};
AnsiColour ansi_colour(int pc_index);

// Sequences, written into `buf` (at least 16 bytes); each returns the length written.
std::size_t sgr_background(char* buf, int pc_index);
std::size_t sgr_foreground(char* buf, int pc_index);

inline constexpr std::string_view kColumns80 = "\x1b[?3l";  // DECCOLM reset
inline constexpr std::string_view kClearHome = "\x1b[2J\x1b[H";
inline constexpr std::string_view kResetAttributes = "\x1b[0m";

// The screen requests, in the order the program makes them. Each writes to `console::out()`
// only what `caps` allow.
class Screen {
 public:
  explicit Screen(TerminalCaps caps) : caps_(caps) {}

  void select_80_columns();
  void set_background(int pc_index);
  void set_text_colour(int pc_index);
  void clear();

  // Whether colours were set, so the attributes must be reset before the shell gets the screen.
  bool coloured() const { return coloured_; }

 private:
  void send_colour(int sgr_base, int pc_index);

  TerminalCaps caps_;
  bool coloured_ = false;
};

// Makes sure the user's terminal is left in its default colours: at normal exit (call
// `reset_terminal_at_exit`) and when SIGINT, SIGQUIT, SIGTERM or SIGHUP end the program, which
// then dies of that signal (status 128 + its number). A stop (SIGTSTP, Ctrl-Z) resets them too,
// and a continued program sets its colours again. Signals ignored at start are left ignored.
void guard_terminal_attributes();
void reset_terminal_at_exit();

}  // namespace console
