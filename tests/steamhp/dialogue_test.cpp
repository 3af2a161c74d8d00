// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../support/console_capture.h"
#include "../support/transcript.h"

namespace {

using testing_support::transcript;

std::string dialogue(const std::string& input) {
  testing_support::ConsoleCapture capture(input);
  steamhp::run_dialogue();
  return capture.text();
}

TEST(DialogueTest, AllDefaults) {
  // Written out once here, as the screen shows it; the other tests build it from the prompts.
  EXPECT_EQ(dialogue("\n\n\n\n\n"),
            "STEAM ENGINE HORSEPOWER CALCULATION\n\n"
            "Steam pressure [60 psi] ? Stroke [1.5 in] ? Strokes per minute [1,000] ? "
            "Piston diameter [1.5 in] ? If single acting, enter zero for the following:\n"
            "Con rod diameter for double acting engine [0.25 in] ? "
            "\nPrimary piston end hp produced = 0.4016 hp\n"
            "Secondary piston end hp produced = 0.3905 hp\n"
            "Total horsepower produced = 0.7921 hp\n");
  EXPECT_EQ(dialogue("\n\n\n\n\n"), testing_support::all_defaults_dialogue());
}

TEST(DialogueTest, AnswersReachTheArithmetic) {
  EXPECT_EQ(dialogue("100\n12\n200\n8\n0\n"),
            transcript(testing_support::results("30.4639", "0.0000", "30.4639")));
}

TEST(DialogueTest, ResultLinesLikePrintf) {
  const std::string long_label(1000, 'L');  // longer than any value text
  const struct {
    std::string label;
    double value;
    std::string line;
  } cases[] = {
      {"x", 0.40157, "x = 0.4016 hp\n"},
      {"x", -0.0, "x = -0.0000 hp\n"},
      {"x", 1e20, "x = 100000000000000000000.0000 hp\n"},
      {"x", std::numeric_limits<double>::infinity(), "x = inf hp\n"},
      {"x", std::nan(""), "x = nan hp\n"},
      {"x", -std::nan(""), "x = nan hp\n"},  // a NaN's sign bit is the build's, not the engine's
      {long_label, 2.5, long_label + " = 2.5000 hp\n"},
      // Every digit of the largest double.
      {long_label, -std::numeric_limits<double>::max(),
       long_label + " = " + testing_support::printf_4f(-std::numeric_limits<double>::max()) +
           " hp\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    testing_support::ConsoleCapture capture;
    steamhp::write_result(c.label, c.value);
    EXPECT_EQ(capture.text(), c.line);
  }
}

}  // namespace
