// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "screen/palette.h"
#include "screen/plan.h"

namespace {

using steamhp::screen::ScreenPlan;

constexpr steamhp::screen::ScreenColours kGreenYellow = {2, 14};

TEST(ScreenTest, PcPaletteMapsToAnsi) {
  // PC order: black blue green cyan red magenta brown grey, then the bright ones.
  const struct {
    int pc;
    int ansi;
    bool bright;
  } cases[] = {{0, 0, false}, {1, 4, false}, {2, 2, false}, {3, 6, false}, {4, 1, false},
               {5, 5, false}, {6, 3, false}, {7, 7, false}, {8, 0, true},  {9, 4, true},
               {10, 2, true}, {12, 1, true}, {14, 3, true}, {15, 7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pc);
    steamhp::screen::AnsiColour a = steamhp::screen::ansi_colour(c.pc);
    EXPECT_EQ(a.number, c.ansi);
    EXPECT_EQ(a.bright, c.bright);
  }
}

TEST(ScreenTest, PaddingIsDropped) {
  const struct {
    const char* capability;
    const char* text;
  } cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
      {"$<5*/>\x1b[1m$<1.5>x", "\x1b[1mx"},
      {"a$<b>c", "a$<b>c"},  // not a delay
      {"a$<5", "a$<5"},      // unterminated
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capability);
    EXPECT_EQ(steamhp::screen::without_padding(c.capability), c.text);
  }
}

// What the environment asks of the screen. A console (Windows) has no TERM, where a Unix terminal
// without one is of unknown kind.
TEST(ScreenTest, RequestFromTheEnvironment) {
  using steamhp::screen::UnsetTerm;
  const struct {
    steamhp::screen::Environment environment;
    UnsetTerm unset_term;
    bool control;
    bool colour;
  } cases[] = {
      {{true, nullptr, nullptr}, UnsetTerm::console, true, true},
      {{true, "", nullptr}, UnsetTerm::console, true, true},
      {{true, nullptr, "1"}, UnsetTerm::console, true, false},
      {{true, nullptr, ""}, UnsetTerm::console, true, true},
      {{true, "dumb", nullptr}, UnsetTerm::console, false, true},
      {{true, "xterm-256color", nullptr}, UnsetTerm::console, true, true},
      {{false, nullptr, nullptr}, UnsetTerm::console, false, false},
      {{false, "xterm-256color", nullptr}, UnsetTerm::console, false, false},
      {{true, nullptr, nullptr}, UnsetTerm::unknown, false, true},
      {{true, "", nullptr}, UnsetTerm::unknown, false, true},
      {{true, "dumb", nullptr}, UnsetTerm::unknown, false, true},
      {{true, "xterm-256color", "yes"}, UnsetTerm::unknown, true, false},
      {{false, "xterm-256color", nullptr}, UnsetTerm::unknown, false, false},
  };
  for (const auto& c : cases) {
    const steamhp::screen::Environment& e = c.environment;
    SCOPED_TRACE(std::string(e.term ? e.term : "(unset)") + (e.is_terminal ? "" : ", piped") +
                 (e.no_color ? std::string(", NO_COLOR='") + e.no_color + "'" : "") +
                 (c.unset_term == UnsetTerm::console ? ", console" : ""));
    steamhp::screen::ScreenRequest request = steamhp::screen::requested_screen(e, c.unset_term);
    EXPECT_EQ(request.control, c.control);
    EXPECT_EQ(request.colour, c.colour);
  }
}

// A console with virtual-terminal processing gets what xterm-256color's entry gives, reset by
// SGR 0; the same colours as the PC attribute for a console without it.
TEST(ScreenTest, ConsolePlan) {
  ScreenPlan coloured = steamhp::screen::ecma48_plan(true, kGreenYellow);
  EXPECT_EQ(steamhp::screen::setup_sequence(coloured, {25, 80}),
            "\x1b[?3l\x1b[42m\x1b[93m\x1b[H\x1b[2J");
  EXPECT_EQ(coloured.reset.view(), "\x1b[0m");
  EXPECT_EQ(coloured.pc_attribute, 0x2E);
  EXPECT_EQ(steamhp::screen::ecma48_plan(true, {1, 7}).colours.view(), "\x1b[44m\x1b[37m");

  ScreenPlan plain = steamhp::screen::ecma48_plan(false, kGreenYellow);
  EXPECT_TRUE(plain.controls_screen());
  EXPECT_FALSE(plain.sets_colours());
  EXPECT_EQ(steamhp::screen::setup_sequence(plain, {25, 80}), "\x1b[?3l\x1b[H\x1b[2J");
  EXPECT_TRUE(plain.reset.empty());
  EXPECT_EQ(plain.pc_attribute, -1);
}

}  // namespace
