// SPDX-License-Identifier: MIT
// What vpr and VIN return, and valio::format's text, on both fronts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "../support/console_capture.h"
#include "valio/valio.h"

namespace {

using testing_support::ConsoleCapture;

// A known spec that is refused gives only the vpr line; an unrecognised one has the cf line before
// it. The label is missing from both, so the spec is checked before anything of the value's line
// is written.
TEST(ResultsTest, VprIsFalseExactlyWhenItWritesItsErrorLine) {
  double d = 1.5;
  float f = 2.5f;
  std::int16_t i = -1234;
  char text[8] = "abc";
  const struct {
    const char* name;
    std::function<bool()> call;
    bool done;
    std::string out;
  } cases[] = {
      {"address form", [&] { return valio::vpr("d", &d, "lf"); }, true, "d = 1.5"},
      {"address form, unknown spec", [&] { return valio::vpr("d", &d, "x"); }, false,
       "cf ERROR\nvpr ERROR\n"},
      {"address form, refused spec", [&] { return valio::vpr("d", &d, "%*lf"); }, false,
       "vpr ERROR\n"},
      {"typed", [&] { return valio::vpr("i", i, "d"); }, true, "i = -1,234"},
      {"typed text", [&] { return valio::vpr("t", text, "s\n"); }, true, "t = abc\n"},
      {"typed, spec of another width", [&] { return valio::vpr("f", f, "lf"); }, false,
       "vpr ERROR\n"},
      {"typed, unknown spec", [&] { return valio::vpr("f", f, "q"); }, false,
       "cf ERROR\nvpr ERROR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture;
    EXPECT_EQ(c.call(), c.done);
    EXPECT_EQ(capture.text(), c.out);
  }
}

// VIN has written the label and the bracket by the time it meets the spec, so a failure leaves "P
// [" in front of the error line, with no prompt after it.
TEST(ResultsTest, VinIsFalseExactlyWhenItWritesItsErrorLine) {
  double d = 0;
  const struct {
    const char* name;
    std::function<bool()> call;
    std::string reply;
    bool done;
    std::string out;
    // What d holds afterwards: 75 is the reply, 60 the default, and 0 shows that nothing was
    // stored.
    double stored;
  } cases[] = {
      {"address form", [&] { return valio::VIN("P", &d, "lf", 60, "psi"); }, "75\n", true,
       "P [60 psi] ? ", 75},
      {"address form, unknown spec", [&] { return valio::VIN("P", &d, "x", 60, ""); }, "75\n",
       false, "P [cf ERROR\nVIN ERROR\n", 0},
      {"address form, refused spec", [&] { return valio::VIN("P", &d, "%lf%lf", 60, ""); }, "75\n",
       false, "P [VIN ERROR\n", 0},
      {"typed", [&] { return valio::VIN("P", d, "lf", 60, ""); }, "75\n", true, "P [60] ? ", 75},
      {"typed, spec of another type", [&] { return valio::VIN("P", d, "d", 60, ""); }, "75\n",
       false, "P [VIN ERROR\n", 0},
      // A reply that yields no value is no failure: the default is stored.
      {"no value in the reply", [&] { return valio::VIN("P", d, "lf", 60, ""); }, "abc\n", true,
       "P [60] ? ", 60},
      {"end of input", [&] { return valio::VIN("P", d, "lf", 60, ""); }, "", true, "P [60] ? ", 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture capture(c.reply);
    // The calls share d by reference, so what the case before stored must be cleared.
    d = 0;
    EXPECT_EQ(c.call(), c.done);
    EXPECT_EQ(capture.text(), c.out);
    EXPECT_EQ(d, c.stored);
  }
}

// valio::format of the variable under `spec`, and what vpr writes for it with an empty label,
// are both `expected`.
template <typename T>
void expect_text(const T& variable, const char* spec, const std::string& expected) {
  SCOPED_TRACE(spec);
  std::string written;
  {
    ConsoleCapture capture;
    // With an empty label the value's text stands alone, without the " = " that follows a label.
    valio::vpr("", variable, spec);
    written = capture.text();
  }
  EXPECT_EQ(valio::format(variable, spec), expected);
  EXPECT_EQ(written, expected);
}

TEST(ResultsTest, FormatIsTheTextVprWrites) {
  double d = 1234567.25;
  float f = 0.125f;
  std::uint32_t u = 4000000000u;
  char c = 'A';
  char text[40] = "abc";
  expect_text(d, "lf", "1,234,567.25");
  // 1234567.25 is an exact tie at one decimal and goes to the even digit, .2.
  expect_text(d, "%.1lf m\n", "1,234,567.2 m\n");
  expect_text(d, "le", "1.23456725 E6");
  expect_text(f, "f", "0.125");
  // The ten digits are padded to 14 and the three commas come on top, so the text is 17 characters
  // long.
  expect_text(u, "%14lu", "    4,000,000,000");
  expect_text(c, "c", "A");
  expect_text(text, "[%-5s]", "[abc  ]");
  // Through a void pointer the variable's type is lost, and the spec alone says that a double is
  // there.
  expect_text(static_cast<const void*>(&d), "%.0lf", "1,234,567");
}

// vpr writes error lines for such specs; format has only the empty string to tell of a refusal,
// even where the spec is unknown.
TEST(ResultsTest, FormatOfARefusedSpecIsEmptyAndWritesNothing) {
  ConsoleCapture capture;
  double d = 1.5;
  float f = 1.5f;
  EXPECT_EQ(valio::format(d, "x"), "");
  EXPECT_EQ(valio::format(f, "lf"), "");
  EXPECT_EQ(valio::format(static_cast<const void*>(&d), "%n"), "");
  EXPECT_EQ(capture.text(), "");
}

}  // namespace
