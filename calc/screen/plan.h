// SPDX-License-Identifier: MIT
// The screen set-up as sequences for one terminal, and what the process's environment asks of the
// screen: decided from facts alone, so the decisions are tested without a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace steamhp::screen {

// A short control sequence in fixed storage, so that a signal handler can write it.
class Sequence {
 public:
  static constexpr std::size_t kCapacity = 64;

  // Replaces the bytes; false (and empty) when they do not fit.
  bool assign(std::string_view bytes);
  std::string_view view() const { return {bytes_, size_}; }
  bool empty() const { return size_ == 0; }

 private:
  char bytes_[kCapacity] = {};
  std::size_t size_ = 0;
};

// The PC palette indexes of the screen's colours.
struct ScreenColours {
  int background;
  int text;
};

// What the program sends, in this order: the 80-column request, the colours, the clear; where the
// terminal's clear leaves its default background, a space over every cell and the cursor home;
// at the end, the attributes reset. An empty `clear` means nothing is sent at all, and empty
// `colours` no colour (and no reset).
struct ScreenPlan {
  Sequence columns80;
  Sequence colours;
  Sequence clear;
  bool paint = false;
  bool last_cell_scrolls = false;  // writing the bottom-right cell would scroll the screen
  Sequence home;
  Sequence reset;
  // The colours as a PC text attribute (background * 16 + text), for a console that takes
  // attributes rather than sequences; -1 for none.
  int pc_attribute = -1;

  bool controls_screen() const { return !clear.empty(); }
  bool sets_colours() const { return !colours.empty(); }
};

// DECCOLM reset: asks a VT-compatible terminal for 80 columns. Most emulators ignore it.
inline constexpr std::string_view kColumns80 = "\x1b[?3l";
// SGR 0, for an entry without sgr0.
inline constexpr std::string_view kAttributesOff = "\x1b[0m";

// The facts of the process's environment that decide whether the screen is controlled at all.
struct Environment {
  bool is_terminal;      // standard output is a terminal (a console)
  const char* term;      // TERM, nullptr when unset
  const char* no_color;  // NO_COLOR, nullptr when unset
};

// What a terminal without TERM is: unknown on Unix, where every terminal sets it; on Windows the
// console itself, where TERM is normally unset.
enum class UnsetTerm { unknown, console };

// What the environment asks of the screen before any terminal is asked: control of it only on a
// terminal whose TERM is known (neither unknown nor "dumb"), and colour unless NO_COLOR is set and
// not empty.
struct ScreenRequest {
  bool control;
  bool colour;
};
ScreenRequest requested_screen(const Environment& environment, UnsetTerm unset_term);

// The plan for a terminal that takes ECMA-48 sequences with sixteen colours and erases in the
// current colours (as a console with virtual-terminal processing does).
ScreenPlan ecma48_plan(bool colour_wanted, ScreenColours colours);

// The size of the screen in character cells.
struct WindowSize {
  int rows;
  int columns;
};

// The bytes of the set-up: 80 columns, colours, clear and, where planned, the painting.
std::string setup_sequence(const ScreenPlan& plan, WindowSize size);

// A capability's text without its padding (the `$<5>` delays that real hardware terminals needed,
// which would otherwise be written as they stand or as NUL bytes).
std::string without_padding(std::string_view capability);

}  // namespace steamhp::screen
