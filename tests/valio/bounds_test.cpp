// SPDX-License-Identifier: MIT
// The library's buffer bounds are checked in the build that is shipped and tested, not only where
// assert is on: a caller breaking one stops the program with a message.
#include <gtest/gtest.h>

#include <cstring>

#include "grouping.h"

namespace {

#if GTEST_HAS_DEATH_TEST
TEST(BoundsDeathTest, CommasThatDoNotFitStopTheProgram) {
  char text[8] = "1234567";  // room for the digits, none for the two commas
  EXPECT_DEATH(valio::detail::group_digits(text, 7, sizeof text, valio::detail::kLastDigit),
               "buffer bound broken");
}
#endif

TEST(BoundsTest, CommasThatFitAreWritten) {
  char text[10] = "1234567";
  std::size_t n = valio::detail::group_digits(text, 7, sizeof text, valio::detail::kLastDigit);
  EXPECT_EQ(std::string(text, n), "1,234,567");
}

}  // namespace
