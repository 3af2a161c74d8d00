// The fixed text's appends stop at its capacity in every build: a release build drops what does
// not fit and marks the text as cut, a debug build stops at the assertion.
#include "text_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using valio::detail::TextBuffer;

TEST(TextBufferTest, AppendsWithinTheCapacity) {
  TextBuffer<8> text;
  text.append("12.5");
  text.append(" E");
  text.append("3");
  EXPECT_EQ(text.view(), "12.5 E3");
  EXPECT_EQ(text.room(), 1u);
  EXPECT_FALSE(text.cut());
  text.append("4");  // exactly full
  EXPECT_EQ(text.view(), "12.5 E34");
  EXPECT_FALSE(text.cut());
}

// The storage sits in a struct between guard bytes, which an append past it would overwrite.
struct Guarded {
  char before[8];
  TextBuffer<4> text;
  char after[8];
};

TEST(TextBufferTest, AnAppendPastTheCapacityIsCut) {
  Guarded g;
  std::memset(g.before, 'b', sizeof g.before);
  std::memset(g.after, 'a', sizeof g.after);
#ifdef NDEBUG
  g.text.append("123");
  g.text.append("456789");
  EXPECT_EQ(g.text.view(), "1234");
  EXPECT_TRUE(g.text.cut());
  g.text.append("x");
  EXPECT_EQ(g.text.view(), "1234");
#else
  EXPECT_DEATH(g.text.append("123456789"), "too small");
#endif
  EXPECT_EQ(std::string(g.before, sizeof g.before), std::string(8, 'b'));
  EXPECT_EQ(std::string(g.after, sizeof g.after), std::string(8, 'a'));
}

}  // namespace
