// SPDX-License-Identifier: MIT
#include "screen/plan.h"

#include <cstring>

#include "screen/palette.h"

namespace steamhp::screen {
namespace {

std::string ecma48_colour(int base, AnsiColour colour) {
  return "\x1b[" + std::to_string(base + (colour.bright ? 60 : 0) + colour.number) + "m";
}

}  // namespace

bool Sequence::assign(std::string_view bytes) {
  size_ = 0;
  if (bytes.size() > kCapacity) return false;
  std::memcpy(bytes_, bytes.data(), bytes.size());
  size_ = bytes.size();
  return true;
}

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
  bool colour = environment.no_color == nullptr || *environment.no_color == '\0';
  if (!environment.is_terminal) return {false, false};
  if (environment.term == nullptr || *environment.term == '\0') {
    return {unset_term == UnsetTerm::console, colour};
  }
  return {std::strcmp(environment.term, "dumb") != 0, colour};
}

ScreenPlan ecma48_plan(bool colour_wanted, ScreenColours colours) {
  ScreenPlan plan;
  plan.columns80.assign(kColumns80);
  plan.clear.assign("\x1b[H\x1b[2J");
  if (!colour_wanted) return plan;
  plan.colours.assign(ecma48_colour(40, ansi_colour(colours.background)) +
                      ecma48_colour(30, ansi_colour(colours.text)));
  plan.reset.assign(kAttributesOff);
  plan.pc_attribute = colours.background * 16 + colours.text;
  return plan;
}

std::string setup_sequence(const ScreenPlan& plan, WindowSize size) {
  std::string bytes;
  bytes.append(plan.columns80.view()).append(plan.colours.view()).append(plan.clear.view());
  if (plan.paint) {
    std::size_t cells =
        static_cast<std::size_t>(size.rows) * static_cast<std::size_t>(size.columns);
    bytes.append(plan.last_cell_scrolls ? cells - 1 : cells, ' ');
    bytes.append(plan.home.view());
  }
  return bytes;
}

}  // namespace steamhp::screen
