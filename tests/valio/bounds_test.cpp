// SPDX-License-Identifier: MIT
// The library's buffer bounds are checked in the build that is shipped and tested, not only where
// assert is on: a caller breaking one stops the program with a message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "grouping.h"
#include "text_buffer.h"

namespace {

#if GTEST_HAS_DEATH_TEST
TEST(BoundsDeathTest, CommasThatDoNotFitStopTheProgram) {
  char text[8] = "1234567";  // room for the digits, none for the two commas
  EXPECT_DEATH(valio::detail::group_digits(text, 7, sizeof text), "buffer bound broken");
}

TEST(BoundsDeathTest, ATextBufferStopsAtItsCapacity) {
  valio::detail::TextBuffer<4> text;
  text.append("123");
  EXPECT_DEATH(text.append("45"), "buffer bound broken");
  text.push_back('4');
  EXPECT_DEATH(text.push_back('5'), "buffer bound broken");
  EXPECT_EQ(text.view(), "1234");
}
#endif

TEST(BoundsTest, CommasThatFitAreWritten) {
  char text[10] = "1234567";
  std::size_t n = valio::detail::group_digits(text, 7, sizeof text);
  EXPECT_EQ(std::string(text, n), "1,234,567");
}

TEST(BoundsTest, ATextBufferTakesWhatFits) {
  valio::detail::TextBuffer<8> text;
  text.append("12.5");
  text.append(" E");
  text.push_back('3');
  text.append("4");  // exactly full
  EXPECT_EQ(text.view(), "12.5 E34");
  EXPECT_EQ(text.room(), 0u);
}

}  // namespace
