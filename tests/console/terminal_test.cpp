/*
 * Checks the steps from a PC colour number to the bytes a terminal receives: the mapping to an
 * ANSI colour, the SGR sequence made from it, and the decision from the environment whether
 * control and colour are sent at all. The last test drives a Screen with given caps under a
 * console capture, so the order of the sequences is checked as well as their content.
 */
#include <gtest/gtest.h>

#include <string>

#include "../support/console_capture.h"
#include "console/terminal.h"

namespace {

TEST(TerminalTest, PcPaletteMapsToAnsi) {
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
    console::AnsiColour a = console::ansi_colour(c.pc);
    EXPECT_EQ(a.number, c.ansi);
    EXPECT_EQ(a.bright, c.bright);
  }
}

TEST(TerminalTest, SgrSequences) {
  char buf[16];
  // The functions return the length they wrote, and the string is built from that. PC 9 is ANSI 4
  // and bright, so its background is 100 + 4 = 104.
  EXPECT_EQ(std::string(buf, console::sgr_background(buf, 2)), "\x1b[42m");
  EXPECT_EQ(std::string(buf, console::sgr_foreground(buf, 14)), "\x1b[93m");
  EXPECT_EQ(std::string(buf, console::sgr_background(buf, 9)), "\x1b[104m");
  EXPECT_EQ(std::string(buf, console::sgr_foreground(buf, 4)), "\x1b[31m");
}

TEST(TerminalTest, CapsFollowTheEnvironment) {
  const struct {
    bool tty;
    const char* term;
    const char* no_color;
    bool control, colour;
  } cases[] = {
      {true, "xterm-256color", nullptr, true, true},
      {true, "xterm", "", true, true},  // an empty NO_COLOR does not count
      {true, "xterm", "1", true, false},
      {true, "dumb", nullptr, false, false},
      {true, nullptr, nullptr, false, false},
      {true, "", nullptr, false, false},
      {false, "xterm", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term ? c.term : "(unset)") + (c.tty ? " tty" : " pipe"));
    console::TerminalCaps caps = console::decide_caps(c.tty, c.term, c.no_color);
    EXPECT_EQ(caps.control, c.control);
    EXPECT_EQ(caps.colour, c.colour);
  }
}

std::string screen_setup(console::TerminalCaps caps) {
  // Declared before the screen, so it is in place for everything the screen writes.
  testing_support::ConsoleCapture capture;
  console::Screen screen(caps);
  screen.select_80_columns();
  screen.set_background(2);
  screen.set_text_colour(14);
  screen.clear();
  return capture.text();
}

TEST(TerminalTest, ScreenSetUpInOrder) {
  // The colours come before the erase, so that a terminal with back-colour erase fills the screen
  // with them.
  EXPECT_EQ(screen_setup({true, true}), "\x1b[?3l\x1b[42m\x1b[93m\x1b[2J\x1b[H");
  EXPECT_EQ(screen_setup({true, false}), "\x1b[?3l\x1b[2J\x1b[H");
  EXPECT_EQ(screen_setup({false, false}), "");
}

}  // namespace
