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
  EXPECT_EQ(dialogue("\n\n\n\n\n"), transcript(testing_support::kDefaultResults));
}

TEST(DialogueTest, AnswersReachTheArithmetic) {
  EXPECT_EQ(dialogue("100\n12\n200\n8\n0\n"),
            transcript(testing_support::results("30.4639", "0.0000", "30.4639")));
}

TEST(DialogueTest, ResultLinesLikePrintf) {
  const struct {
    double value;
    const char* line;
  } cases[] = {
      {0.40157, "x = 0.4016 hp\n"},
      {-0.0, "x = -0.0000 hp\n"},
      {1e20, "x = 100000000000000000000.0000 hp\n"},
      {std::numeric_limits<double>::infinity(), "x = inf hp\n"},
      {-std::numeric_limits<double>::max(), nullptr},
  };
  for (const auto& c : cases) {
    char out[400];
    std::string line(out, steamhp::format_result(out, "x", c.value));
    if (c.line) {
      EXPECT_EQ(line, c.line);
    } else {
      EXPECT_EQ(line.size(), 4u + 1 + 309 + 5 + 4);  // every digit of the largest double
    }
  }
}

}  // namespace
