#include <gtest/gtest.h>

#include <string>

#include "../support/console_capture.h"
#include "valio/valio.h"

namespace {

TEST(CfTest, ClassifiesByLetters) {
  const struct {
    const char* spec;
    int code;
  } cases[] = {
      {"c", 0},       {"s", 1},   {"hd", 2},  {"hi", 2},        {"hu", 3}, {"d", 4},
      {"i", 4},       {"u", 5},   {"ld", 6},  {"Ld", 6},        {"lu", 7}, {"f", 8},
      {"e", 8},       {"g", 8},   {"G", 8},   {"lf", 9},        {"Lf", 9}, {"le", 9},
      {"%8.2lf", 9},  {"%5d", 4}, {"l", 1},   {"%.2lf psi", 1},  // the 's' of "psi" decides
      {"d items", 1}, {"hf", 6},  {"du", 5},  {"uf", 8},        {"sc", 0}, {"x", -1},
      {"", -1},       {"h", -3},  {"hl", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(valio::classify(c.spec), c.code);
  }
}

TEST(CfTest, WritesErrorLineOnlyForUnrecognisedSpecs) {
  testing_support::ConsoleCapture capture;
  EXPECT_EQ(valio::cf("x"), -1);
  EXPECT_EQ(capture.text(), "cf ERROR\n");
  capture.clear();
  EXPECT_EQ(valio::cf(std::string("lf")), 9);
  EXPECT_EQ(capture.text(), "");
}

TEST(CfTest, TypeCodeIsSigned8Bit) {
  static_assert(std::is_same_v<valio::TypeCode, std::int8_t>, "");
}

}  // namespace
