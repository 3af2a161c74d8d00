// SPDX-License-Identifier: MIT
#include "screen/plan.h"

#include <algorithm>
#include <cstring>

#include "cells.h"

namespace steamhp::screen {
namespace {

// SGR 38;2 (text) or 48;2 (background) with the colour's red, green and blue.
std::string ecma48_colour(int base, Rgb colour) {
  return "\x1b[" + std::to_string(base) + ";2;" + std::to_string(colour.red) + ";" +
         std::to_string(colour.green) + ";" + std::to_string(colour.blue) + "m";
}

}  // namespace

std::string without_padding(std::string_view capability) {
  std::string out;
  while (!capability.empty()) {
    std::size_t start = capability.find("$<");
    std::size_t end = start == std::string_view::npos ? start : capability.find('>', start);
    if (end == std::string_view::npos) break;
    std::string_view delay = capability.substr(start + 2, end - start - 2);
    bool is_delay = delay.find_first_not_of("0123456789.*/") == std::string_view::npos;
    out.append(capability.substr(0, is_delay ? start : end + 1));
    capability.remove_prefix(end + 1);
  }
  out.append(capability);
  return out;
}

ScreenRequest requested_screen(const Environment& environment, UnsetTerm unset_term) {
  const ColourWhen when = environment.colour_when;
  bool colour = when == ColourWhen::always ||
                (when == ColourWhen::automatic &&
                 (environment.no_color == nullptr || *environment.no_color == '\0'));
  if (!environment.is_terminal) return {false, when == ColourWhen::always};
  if (environment.term == nullptr || *environment.term == '\0') {
    return {unset_term == UnsetTerm::console, colour};
  }
  return {std::strcmp(environment.term, "dumb") != 0, colour};
}

ScreenPlan ecma48_plan(bool colour_wanted, ScreenColours colours) {
  ScreenPlan plan;
  plan.clear.assign("\x1b[H\x1b[2J");
  plan.erase_line.assign("\x1b[K");
  if (!colour_wanted) return plan;
  plan.colours.assign(ecma48_colour(48, colours.background_rgb) +
                      ecma48_colour(38, colours.text_rgb));
  plan.reset.assign(kAttributesOff);
  plan.pc_attribute = colours.background * 16 + colours.text;
  return plan;
}

ScreenPlan requested_part(ScreenPlan plan, ScreenRequest request) {
  if (request.control) return plan;
  ScreenPlan colours;
  if (request.colour) {
    colours.colours = plan.colours;
    colours.reset = plan.reset;
  }
  return colours;
}

WindowSize known_size(WindowSize size) {
  if (size.rows > 0 && size.columns > 0) return size;
  return {25, 80};
}

ScreenRows lay_out(std::string_view text, WindowSize size) {
  size = known_size(size);
  std::vector<std::string> rows(1);
  std::vector<bool> wraps(1, false);  // whether each row was begun by a wrap
  int cells = 0;                      // in the last row
  auto new_row = [&](bool by_wrap) {
    rows.emplace_back();
    wraps.push_back(by_wrap);
    cells = 0;
  };
  auto put = [&](char c) {
    if (starts_cell(c)) {
      if (cells == size.columns) new_row(true);
      ++cells;
    }
    rows.back() += c;
  };
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      new_row(false);
    } else if (byte < 0x20 || byte == 0x7f) {
      put('^');
      put(static_cast<char>(byte ^ 0x40));
    } else {
      put(c);
    }
  }
  // A full last row leaves the cursor at the start of the next.
  if (cells == size.columns) new_row(true);
  const std::size_t shown = static_cast<std::size_t>(size.rows);
  if (rows.size() > shown) {
    rows.erase(rows.begin(), rows.end() - static_cast<long>(shown));
    wraps.erase(wraps.begin(), wraps.end() - static_cast<long>(shown));
  }
  const bool wrapped = std::find(wraps.begin(), wraps.end(), true) != wraps.end();
  return {rows, static_cast<int>(rows.size()) - 1, cells, wrapped};
}

std::string screen_sequence(const ScreenPlan& plan, WindowSize size, const ScreenRows& shown,
                            const CursorAddress& address) {
  size = known_size(size);
  std::string bytes;
  bytes.append(plan.colours.view()).append(plan.clear.view());
  bool drawn = false;
  for (int row = 0; row < size.rows; ++row) {
    std::string_view text;
    if (static_cast<std::size_t>(row) < shown.rows.size()) text = shown.rows[row];
    const int cells = static_cast<int>(cells_of(text));
    int width = cells;
    if (plan.paint) {
      width = row == size.rows - 1 && plan.last_cell_scrolls ? size.columns - 1 : size.columns;
    }
    if (width <= 0) continue;
    bytes.append(address(row, 0)).append(text);
    if (width > cells) bytes.append(static_cast<std::size_t>(width - cells), ' ');
    drawn = true;
  }
  if (drawn) bytes.append(address(shown.cursor_row, shown.cursor_column));
  return bytes;
}

std::string redraw_sequence(const ScreenPlan& plan, WindowSize size, const ScreenRows& shown,
                            const CursorAddress& address) {
  if (plan.paint || plan.erase_line.empty()) {
    ScreenPlan over = plan;
    over.clear = {};
    over.paint = true;
    return screen_sequence(over, size, shown, address);
  }
  size = known_size(size);
  std::string bytes(plan.colours.view());
  for (int row = 0; row < size.rows; ++row) {
    std::string_view text;
    if (static_cast<std::size_t>(row) < shown.rows.size()) text = shown.rows[row];
    bytes.append(address(row, 0)).append(text);
    // After a full row the cursor waits on its last cell, which an erase would take.
    if (static_cast<int>(cells_of(text)) < size.columns) bytes.append(plan.erase_line.view());
  }
  return bytes.append(address(shown.cursor_row, shown.cursor_column));
}

std::string setup_sequence(const ScreenPlan& plan, WindowSize size, const CursorAddress& address) {
  return screen_sequence(plan, size, {}, address);
}

std::string ecma48_cursor_address(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

bool holds_window_open(const ConsoleFacts& facts) {
  return facts.input_is_console && facts.output_is_console && facts.attached_processes == 1;
}

}  // namespace steamhp::screen
