// SPDX-License-Identifier: MIT
// The screen set-up as sequences for one terminal, and what the process's environment asks of the
// screen: decided from facts alone, so the decisions are tested without a terminal.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"
#include "screen/palette.h"

namespace steamhp::screen {

// Text in fixed storage of N bytes, which drops what does not fit (as each member says): a signal
// handler can write it, and a program killed by a signal leaves nothing of it on the heap.
template <std::size_t N>
class SignalSafeText {
 public:
  static constexpr std::size_t kCapacity = N;

  // Replaces the bytes; false (and empty) when they do not fit.
  bool assign(std::string_view bytes) {
    size_ = 0;
    if (bytes.size() > N) return false;
    append_keeping_end(bytes);
    return true;
  }
  // Appends the bytes; where the text would outgrow the storage, its oldest bytes go.
  void append_keeping_end(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty view's data may be null, which memcpy must not get
    if (bytes.size() >= N) {
      bytes.remove_prefix(bytes.size() - N);
      size_ = 0;
    }
    if (size_ + bytes.size() > N) {
      std::size_t drop = size_ + bytes.size() - N;
      std::memmove(bytes_, bytes_ + drop, size_ - drop);
      size_ -= drop;
    }
    std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  std::string_view view() const { return {bytes_, size_}; }
  bool empty() const { return size_ == 0; }

 private:
  char bytes_[N] = {};
  std::size_t size_ = 0;
};

// A short control sequence.
using Sequence = SignalSafeText<64>;

// The screen's colours: PC palette indexes, which terminals of 8 or 16 colours show in their
// user's palette, and the same pair as RGB for terminals of 256 colours (from the fixed colour
// cube) or of direct colour, chosen to be readable whatever the palette.
struct ScreenColours {
  int background;
  int text;
  Rgb background_rgb;
  Rgb text_rgb;
};

// The program's: yellow text on green, the PC's 2 and 14, and where the terminal has more
// colours #ffff5f on #005f00 (the cube's 227 on 22), a contrast of 7.5:1.
inline constexpr ScreenColours kYellowOnGreen = {2, 14, {0x00, 0x5f, 0x00}, {0xff, 0xff, 0x5f}};

// What the program sends, in this order: the colours, the clear; where the terminal's clear leaves
// its default background, spaces over every cell, row by row at the cursor address of each row's
// start (never one run across rows, which a terminal that keeps lines, as tmux and screen do,
// would take for one long line and wrap again when its size changes); at the end, the attributes
// reset. An empty `clear` means nothing is sent at all, and empty `colours` no colour (and no
// reset). The terminal's column mode is left as it is.
struct ScreenPlan {
  Sequence colours;
  Sequence clear;
  bool paint = false;
  bool last_cell_scrolls = false;  // writing the bottom-right cell would scroll the screen
  Sequence cup;                    // the terminal's cursor address, its parameters not applied
  Sequence erase_line;             // from the cursor to the end of its row
  Sequence reset;
  // The colours as a PC text attribute (background * 16 + text), for a console that takes
  // attributes rather than sequences; -1 for none.
  int pc_attribute = -1;

  bool controls_screen() const { return !clear.empty(); }
  // Colours without the rest (--color=always on output that is no terminal).
  bool colours_alone() const { return clear.empty() && !colours.empty(); }
  bool sets_colours() const { return !colours.empty(); }
};

// SGR 0, for an entry without sgr0.
inline constexpr std::string_view kAttributesOff = "\x1b[0m";

// The facts of the process's environment that decide whether the screen is controlled at all.
struct Environment {
  bool is_terminal;                                // standard output is a terminal (a console)
  const char* term;                                // TERM, nullptr when unset
  const char* no_color;                            // NO_COLOR, nullptr when unset
  ColourWhen colour_when = ColourWhen::automatic;  // --color
};

// What a terminal without TERM is: unknown on Unix, where every terminal sets it; on Windows the
// console itself, where TERM is normally unset.
enum class UnsetTerm { unknown, console };

// What the environment asks of the screen before any terminal is asked: control of it only on a
// terminal whose TERM is known (neither unknown nor "dumb"), and colour unless NO_COLOR is set and
// not empty. --color=never: no colour; --color=always: colour whatever NO_COLOR says, and on
// output that is no terminal too (there without control of the screen: the colours alone).
struct ScreenRequest {
  bool control;
  bool colour;
};
ScreenRequest requested_screen(const Environment& environment, UnsetTerm unset_term);

// The plan for a terminal that takes ECMA-48 sequences with direct colour (SGR 48;2 and 38;2)
// and erases in the current colours (as a console with virtual-terminal processing does).
ScreenPlan ecma48_plan(bool colour_wanted, ScreenColours colours);

// The plan cut to what `request` asks for: with no control of the screen, its colours and reset
// alone (or nothing, where no colour is asked for either).
ScreenPlan requested_part(ScreenPlan plan, ScreenRequest request);

// The size of the screen in character cells.
struct WindowSize {
  int rows;
  int columns;
};

// The size to use for a terminal that reports `size`: 80x25 where either side is unknown (0 or
// less).
WindowSize known_size(WindowSize size);

// What the screen shows of a text written from its top-left cell: the last `size.rows` rows of
// its lines, each broken at `size.columns` cells, and the cell after its end. Control bytes are
// shown as the terminal's echo shows them (^C); a UTF-8 character takes one cell.
struct ScreenRows {
  std::vector<std::string> rows;
  int cursor_row = 0;
  int cursor_column = 0;
  bool wrapped = false;  // a row shown was begun by a line's wrap, not by a newline
};
ScreenRows lay_out(std::string_view text, WindowSize size);

// The cursor address of a cell (row and column from 0) in the terminal's own sequence.
using CursorAddress = std::function<std::string(int row, int column)>;

// ECMA-48's cursor position (CUP), as a console with virtual-terminal processing takes it.
std::string ecma48_cursor_address(int row, int column);

// The bytes that draw `shown` on a whole screen of `size`: colours, clear, each row's text at its
// row's address (padded with spaces to the full row where the plan paints), then the cursor at
// its cell. Nothing after the clear where there is nothing to draw and no painting.
std::string screen_sequence(const ScreenPlan& plan, WindowSize size, const ScreenRows& shown,
                            const CursorAddress& address);

// The bytes that draw `shown` over what the screen has, with no clear first (which would
// flicker): the colours, then every row's text at its row's address, the rest of the row erased
// where the terminal erases in the current colours (which never wraps, even while the terminal
// is narrower than `size` says) or else spaces to its end (the bottom-right cell left alone where
// writing it scrolls), then the cursor at its cell.
std::string redraw_sequence(const ScreenPlan& plan, WindowSize size, const ScreenRows& shown,
                            const CursorAddress& address);

// The bytes of the set-up: the screen_sequence of an empty screen.
std::string setup_sequence(const ScreenPlan& plan, WindowSize size, const CursorAddress& address);

// Whether, on Windows, the program keeps its console window open after the results until Enter
// is pressed: only in a console of its own (no other process attached to it, as when it was
// started from Explorer), with both standard streams on that console.
struct ConsoleFacts {
  bool input_is_console;
  bool output_is_console;
  unsigned attached_processes;  // GetConsoleProcessList's count, 0 when unknown
};
bool holds_window_open(const ConsoleFacts& facts);
inline constexpr std::string_view kCloseQuestion = "Press Enter to close.";

// A capability's text without its padding (the `$<5>` delays that real hardware terminals needed,
// which would otherwise be written as they stand or as NUL bytes).
std::string without_padding(std::string_view capability);

}  // namespace steamhp::screen
