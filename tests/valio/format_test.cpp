// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "../support/console_capture.h"
#include "valio/valio.h"

namespace {

// Every digit of 1e300, grouped (the exact value, from integer arithmetic).
const char* const kE300 =
    "1,000,000,000,000,000,052,504,760,255,204,420,248,704,468,581,108,159,154,915,85"
    "4,115,511,802,457,988,908,195,786,371,375,080,447,864,043,704,443,832,883,878,17"
    "6,942,523,235,360,430,575,644,792,184,786,706,982,848,387,200,926,575,803,737,83"
    "0,233,794,788,090,059,368,953,234,970,799,945,081,119,038,967,640,880,074,652,74"
    "2,780,142,494,579,258,788,820,056,842,838,115,669,472,196,386,865,459,400,540,16"
    "0";

template <typename T>
std::string text_of(T value, const char* spec) {
  valio::ValueText text;
  if (!valio::format_value(&value, spec, text)) return "(refused)";
  return std::string(text.view());
}

TEST(FormatTest, DoublesWithAutomaticDecimalsAndGrouping) {
  const struct {
    double value;
    const char* spec;
    const char* text;
  } cases[] = {
      {60, "lf", "60"},
      {1000, "lf", "1,000"},
      {1.5, "lf", "1.5"},
      {0.25, "lf", "0.25"},
      {-1234.5, "lf", "-1,234.5"},
      {-123.4, "lf", "-123.4"},
      {1234567.25, "lf", "1,234,567.25"},
      {1.0 / 3, "lf", "0.333333333"},
      {0.0000123456, "lf", "0.000012346"},  // nine decimals are within 1e-9
      {4e-10, "lf", "0"},
      {-4e-10, "lf", "-0"},
      {999999, "lf", "999,999"},
      {-100, "lf", "-100"},
      {-1000, "lf", "-1,000"},
      {123.5, "lg", "123.5"},
      {2.5, "Lf", "2.5"},
      {2.5, "10lf", "2.5"},  // what precedes the letter is not used
      {2.5, "*lf", "2.5"},   // ... so it cannot break the format
      {2.5, "nlf", "2.5"},
      {2.5, "lf m", "2.5 m"},                // the suffix is kept
      {2.5, "%8.2lf", "    2.50"},           // a full spec is used as it is
      {1234.5, "%010.1lf", "00,001,234.5"},  // zero padding is grouped too
      {1234.5, "%-10.1lf|", "1,234.5    |"},
      {1234.5, "%+.1lf", "+1,234.5"},
      {1234567.5, "%'14.2lf", "  1,234,567.50"},
      {-1234.5, "%'09.1lf", "-01,234.5"},
      {std::numeric_limits<double>::infinity(), "%'08lf", "     inf"},
      {1, "%#.3lg", "1.00"},  // '#' keeps a 'g' text's zeros and point
      {0.0001, "%#lg", "0.000100000"},
      {3, "%#.0lg", "3."},
      {1.5, "%#-8.2lg|", "1.5     |"},
      {1234.5, "%#lg", "1,234.50"},
      {-2.5, "%#010.3lg", "-000,002.50"},
      {50, "%.0lf%%", "50%"},
      {1e300, "lf", kE300},
      {1e300, "%.0Lf", kE300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    SCOPED_TRACE(c.value);
    EXPECT_EQ(text_of(c.value, c.spec), c.text);
  }
}

TEST(FormatTest, LargestValuesAreWrittenWhole) {
  std::string t = text_of(1e300, "lf");
  EXPECT_EQ(t.size(), 301u + 100u);  // every digit and its commas
  EXPECT_EQ(t.substr(0, 6), "1,000,");
  EXPECT_EQ(text_of(-DBL_MAX, "lf").size(), 1u + 309u + 102u);
  EXPECT_EQ(text_of(DBL_MAX, "%512.512lf").size(), 309u + 102u + 1u + 512u);
}

TEST(FormatTest, Singles) {
  EXPECT_EQ(text_of(0.1f, "f"), "0.1");
  EXPECT_EQ(text_of(12345.0f, "f"), "12,345");
  EXPECT_EQ(text_of(1.0f / 3, "f"), "0.33333334");
  EXPECT_EQ(text_of(16777217.0f, "f"), "16,777,216");
  EXPECT_EQ(text_of(2.5f, "xf"), "2.5");  // what precedes the letter is not used
}

// Infinities and NaNs, with their sign, come out as the C library of Linux writes them, on every
// platform: the Windows build and the browser's run this table too.
TEST(FormatTest, NonFiniteValuesHaveTheSameTextEverywhere) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double negative_nan = std::copysign(nan, -1.0);
  const struct {
    double value;
    const char* spec;
    const char* text;
  } cases[] = {
      {inf, "lf", "inf"},
      {-inf, "lf", "-inf"},
      {nan, "lf", "nan"},
      {negative_nan, "lf", "-nan"},
      {negative_nan, "lF", "-NAN"},
      {negative_nan, "le", "-nan"},
      {negative_nan, "lG", "-NAN"},
      {-inf, "lE", "-INF"},
      {inf, "lg", "inf"},
      {inf, "%lf", "inf"},
      {nan, "%lF", "NAN"},
      {-inf, "%.3le", "-inf"},
      {inf, "%+lf", "+inf"},
      {nan, "%+lf", "+nan"},
      {nan, "% lf", " nan"},
      {negative_nan, "% lf", "-nan"},
      {negative_nan, "%8.2lf", "    -nan"},
      {nan, "%08.2lf", "     nan"},
      {-inf, "%-8.2lf|", "-inf    |"},
      {inf, "%+08lF", "    +INF"},
      {nan, "% -7lG|", " NAN   |"},
      {inf, "%#.3le", "inf"},
      {negative_nan, "%Lf", "-nan"},
      {inf, "%2lf", "inf"},
      {negative_nan, "x=%9.1le m", "x=     -nan m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_of(c.value, c.spec), c.text) << c.spec;
  }
  EXPECT_EQ(text_of(static_cast<float>(negative_nan), "f"), "-nan");
  EXPECT_EQ(text_of(-std::numeric_limits<float>::infinity(), "%6E"), "  -INF");
}

// Fixed decimals as "%.Nf" writes them in the "C" locale: no commas, whatever the size.
TEST(FormatTest, FixedDecimalsAreUngrouped) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1234567.891, 4, "1234567.8910"},
      {-0.00004, 4, "-0.0000"},
      {-0.0, 0, "-0"},
      {2.5, 0, "2"},
      {0.125, 2, "0.12"},
      {1.0 / 3, 10, "0.3333333333"},
      {1e21, 1, "1000000000000000000000.0"},
      {18446744073709549568.0, 19, "18446744073709549568.0000000000000000000"},  // below 2^64
      {0.1, 19, "0.1000000000000000056"},
      {0.1, 20, "0.10000000000000000555"},
      {1.5, -3, "2"},
      {-std::numeric_limits<double>::infinity(), 4, "-inf"},
      {std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0), 4, "-nan"},
  };
  for (const auto& c : cases) {
    valio::ValueText text;
    EXPECT_EQ(valio::format_fixed(c.value, c.decimals, text), c.text) << c.decimals;
  }
  valio::ValueText text;
  EXPECT_EQ(valio::format_fixed(0.5, 1000, text).size(), 2u + 512u);  // at most 512 decimals
}

TEST(FormatTest, Integers) {
  const struct {
    std::int64_t value;
    int bytes;
    const char* spec;
    const char* text;
  } cases[] = {
      {32767, 2, "d", "32,767"},
      {-1234, 2, "d", "-1,234"},
      {-32768, 2, "i", "-32,768"},
      {65535, 2, "u", "65,535"},
      {1234567, 4, "ld", "1,234,567"},
      {1234567, 4, "%9ld", "  1,234,567"},     // the width counts the digits before the commas
      {1234567, 4, "%'12ld", "   1,234,567"},  // with ', the grouped text
      {1234567, 4, "%'-12ld|", "1,234,567   |"},
      {1234567, 4, "%'012ld", "0001,234,567"},  // the zeros ungrouped, the field exactly 12
      {-1234, 2, "%'08d", "-001,234"},
      {1234, 2, "%'+8d", "  +1,234"},
      {1234567, 4, "%'5ld", "1,234,567"},
      {5, 1, "%'4hd", "   5"},
      {1234, 2, "%'08.5d", "  01,234"},  // a precision turns zero padding off, as in printf
      {-2147483648LL, 4, "ld", "-2,147,483,648"},
      {4294967295LL, 4, "lu", "4,294,967,295"},
      {123, 2, "%5d", "  123"},
      {1234, 2, "%-7d|", "1,234   |"},
      {1234, 2, "%07d", "0,001,234"},
      {1234, 2, "%+d", "+1,234"},
      {300, 1, "%hhd", "44"},  // a byte variable, narrowed as printf narrows
      {1234, 2, "d km", "1,234 km"},
      {1234, 2, "d km.", "1,234 km."},
      {-5, 1, "hd", "-5"},
      {200, 1, "hu", "200"},
      {-56, 1, "hu", "200"},  // one byte, zero-extended
      {127, 1, "%5hd", "  127"},
      {1234, 4, "%ld", "1,234"},  // a wider modifier just widens
      // Fields about 32 bytes long, where the short writer's padding gives way to the general one.
      {-1234567, 4, "%32ld", "                        -1,234,567"},
      {7, 4, "%-34ld|", "7                                 |"},
      {4294967295LL, 4, "%'32lu", "                   4,294,967,295"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    // The value's low bytes as a variable of its width holds them, in the machine's own order.
    unsigned char storage[8];
    const auto low = static_cast<std::uint64_t>(c.value);
    const auto b1 = static_cast<std::uint8_t>(low);
    const auto b2 = static_cast<std::uint16_t>(low);
    const auto b4 = static_cast<std::uint32_t>(low);
    std::memcpy(storage, c.bytes == 1 ? static_cast<const void*>(&b1)
                         : c.bytes == 2 ? static_cast<const void*>(&b2)
                                        : static_cast<const void*>(&b4),
                static_cast<std::size_t>(c.bytes));
    valio::ValueText text;
    ASSERT_TRUE(valio::format_value(storage, c.spec, text));
    EXPECT_EQ(std::string(text.view()), c.text);
  }
}

TEST(FormatTest, HShortsAreOneByteAndUngrouped) {
  std::int8_t v = -100;
  EXPECT_EQ(text_of(v, "hd"), "-100");
  std::uint8_t u = 255;
  EXPECT_EQ(text_of(u, "%05hu"), "00255");
}

TEST(FormatTest, Characters) {
  EXPECT_EQ(text_of('A', "c"), "A");
  EXPECT_EQ(text_of('A', "%3c"), "  A");
  // Only '-' and the width count: the other flags and a precision change nothing.
  EXPECT_EQ(text_of('A', "%-3c|"), "A  |");
  EXPECT_EQ(text_of('A', "%03c"), "  A");
  EXPECT_EQ(text_of('A', "%+ #4.0c"), "   A");
  EXPECT_EQ(text_of('A', "%-05.3c|"), "A    |");
  EXPECT_EQ(text_of('\0', "%2c"), std::string(" \0", 2));
  EXPECT_EQ(text_of(static_cast<char>(-23), "c"), std::string(1, static_cast<char>(-23)));
  EXPECT_EQ(text_of('\0', "c"), std::string(1, '\0'));
}

TEST(FormatTest, GroupingPlacesCommasOnlyBetweenIntegerDigits) {
  const struct {
    double value;
    const char* spec;
    const char* text;
  } cases[] = {
      {1234.5, "% .1lf", " 1,234.5"},       {123, "%4.0lf", " 123"},
      {1234, "%5.0lf", " 1,234"},           {123456, "%.0lf", "123,456"},
      {1234567.125, "lf", "1,234,567.125"}, {0.1234567, "lf", "0.1234567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(text_of(c.value, c.spec), c.text);
  }
}

// Only the conversion's own text is grouped: a point or digits in the literal text before or
// after it, or on both sides, are copied as they stand and move no comma.
TEST(FormatTest, LiteralTextIsCopiedAsItStands) {
  const std::int16_t i16 = 1234;
  const std::int32_t i32 = 1234567;
  const double d1 = 1234.5, d2 = 1234567.25, d3 = 98765.43, eng = 12345, sixty = 60;
  const struct {
    const void* address;
    const char* spec;
    const char* text;
  } cases[] = {
      {&i16, "%d m.", "1,234 m."},
      {&i16, "d km.", "1,234 km."},
      {&i16, "d 2000", "1,234 2000"},
      {&i16, "1.5 %d", "1.5 1,234"},
      {&i16, "1.%d.2", "1.1,234.2"},
      {&i32, "%ld m2", "1,234,567 m2"},
      {&i32, "No.%ld", "No.1,234,567"},
      {&i32, "No. 12: %9ld.", "No. 12:   1,234,567."},
      {&d1, "lf ft.", "1,234.5 ft."},
      {&d1, "lf 12.5", "1,234.5 12.5"},
      {&d2, "%.2lf.", "1,234,567.25."},
      {&d2, "%.0lf 3", "1,234,567 3"},
      {&d3, "Area 12: %8.2lf", "Area 12: 98,765.43"},
      {&d3, "1.%8.1lf.5", "1. 98,765.4.5"},
      {&eng, "le m.", "12.345 E3 m."},
      {&eng, "No.%le", "No.12.345 E3"},
      {&sixty, "1234 %le", "1234 60 E0"},
      {&sixty, "1.5 %le 2000", "1.5 60 E0 2000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    valio::ValueText text;
    ASSERT_TRUE(valio::format_value(c.address, c.spec, text));
    EXPECT_EQ(std::string(text.view()), c.text);
  }
}

// The conversion alone decides the type: words after it (or before it) are literal text, whatever
// their letters; specs whose literal text holds none of the letters that decide a type write
// what they always did.
TEST(FormatTest, TheConversionAloneDecidesTheType) {
  const double d60 = 60, d1234 = 1234.5, d59 = 59.0239, d1500 = 1500.5, d12345 = 12345, d42 = 42.25;
  const std::int16_t i1234 = 1234, i300 = 300;
  const std::int32_t i1234567 = 1234567;
  const std::int8_t i12 = 12;
  const char abc[] = "abc";
  const struct {
    const void* address;
    const char* spec;
    const char* written;
  } cases[] = {
      {&d60, "%.2lf psi", "X = 60.00 psi"},
      {&d1234, "%.1lf lbs", "X = 1,234.5 lbs"},
      {&d59, "%.3lf hp", "X = 59.024 hp"},
      {&i1234, "%d items", "X = 1,234 items"},
      {&i1234567, "%ld rows", "X = 1,234,567 rows"},
      {&d1500, "lf psi", "X = 1,500.5 psi"},
      {&d12345, "le sec", "X = 12.345 E3 sec"},
      {&i300, "Speed %d", "X = Speed 300"},
      {abc, "%s, etc.", "X = abc, etc."},
      {&i12, "%hd hits", "X = 12 hits"},
      // Literal text with none of the deciding letters: as before.
      {&i1234, "[%5d]", "X = [ 1,234]"},
      {&i1234567, "No. %9ld m2", "X = No.   1,234,567 m2"},
      {&d42, "%.1lf%% at 3 kW", "X = 42.2% at 3 kW"},
      {&d12345, "%le Nm", "X = 12.345 E3 Nm"},
      {&d1500, "lf mm\n", "X = 1,500.5 mm\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    testing_support::ConsoleCapture capture;
    EXPECT_TRUE(valio::vpr("X", c.address, c.spec));
    EXPECT_EQ(capture.text(), c.written);
    EXPECT_EQ(valio::format(c.address, c.spec), std::string(c.written).substr(4));
  }
  testing_support::ConsoleCapture capture("75\n");
  double q = 0;
  EXPECT_TRUE(valio::VIN("Q", &q, "%.2lf psi", 60, "u").took_reply());
  EXPECT_EQ(capture.text(), "Q [60.00 psi u] ? ");
  EXPECT_EQ(q, 75.0);
}

TEST(FormatTest, RefusesSpecsThatWouldMeetAnotherType) {
  double d = 1;
  std::int16_t s = 1;
  const struct {
    const void* address;
    const char* spec;
  } cases[] = {
      {&d, "x"},         // unrecognised
      {&s, "hf"},        // a 32-bit integer code, but an 'f' conversion
      {&d, "%lf %lf"},   // two conversions
      {&d, "%n lf"},     // %n
      {&s, "%*d"},       // a width argument
      {&d, "%.*lf"},     // a precision argument
      {&d, "%hhf"},      // a modifier a real does not take
      {&s, "%lc"},       // wide character
      {&d, "lf%"},       // bare specs carry no '%'... this is full and broken
      {&d, "%lf%"},      // a dangling '%'
      {&s, "%x d"},      // conversion letter does not fit
      {&d, "%1000lf"},   // width beyond the limit
      {&d, "%.1000lf"},  // precision beyond the limit
      {&d, "%lf                                                                 "},  // too long
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    valio::ValueText text;
    EXPECT_FALSE(valio::format_value(c.address, c.spec, text));
    EXPECT_FALSE(valio::accepts(c.spec));
  }
  EXPECT_TRUE(valio::accepts("%5.1lf%%"));
  EXPECT_TRUE(valio::accepts("lf"));
}

TEST(FormatTest, LimitsCountTheValueNotItsDigits) {
  // Leading zeros of a precision are digits printf reads past; only the value is held to 512.
  EXPECT_TRUE(valio::accepts("%.000506lf"));
  EXPECT_EQ(text_of(0.5, "%.0000002lf"), "0.50");
  EXPECT_EQ(text_of(0.5, "%.000512lf").size(), 2u + 512u);
  EXPECT_FALSE(valio::accepts("%.0000513lf"));
  EXPECT_FALSE(valio::accepts("%.99999999999lf"));  // far beyond, without overflowing
  EXPECT_FALSE(valio::accepts("%99999999999d"));
  // Digits whose value wraps round an int to a small one: 2^32 + 1 and 2^32 + 2.
  EXPECT_FALSE(valio::accepts("%4294967297d"));
  EXPECT_FALSE(valio::accepts("%.4294967298lf"));
}

// A layout views its own buffers, so a copy would point into the original's.
static_assert(!std::is_copy_constructible_v<valio::TextLayout> &&
                  !std::is_copy_assignable_v<valio::TextLayout>,
              "");

TEST(FormatTest, TextLayout) {
  const char* name = "abc";
  auto laid_out = [name](const std::string& spec) {
    valio::TextLayout l;
    // A refused spec leaves the layout as it was made: empty, with no padding.
    const std::string refused = valio::layout_text(name, spec, l) ? "" : "(refused)";
    return refused + std::string(l.prefix) + std::string(l.left_pad, ' ') + std::string(l.body) +
           std::string(l.right_pad, ' ') + std::string(l.suffix);
  };
  // The longest literal a spec holds, before the conversion and after it.
  const std::string longest(valio::kMaxSpecLength - 2, '=');
  const struct {
    std::string spec;
    std::string text;
  } cases[] = {{"s", "abc"},
               {"%5s", "  abc"},
               {"%-5s|", "abc  |"},
               {"%.2s", "ab"},
               {"[%s]", "[abc]"},
               {"%s 100%%", "abc 100%"},
               {"%2s", "abc"},
               {longest + "%s", longest + "abc"},
               {"%s" + longest, "abc" + longest},
               {"%.2lf psi", "(refused)"},  // a double's spec
               {"d items", "(refused)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(laid_out(c.spec), c.text);
  }
}

}  // namespace
