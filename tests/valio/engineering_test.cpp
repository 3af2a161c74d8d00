// SPDX-License-Identifier: MIT
// Reals whose formatted text carries an exponent are written in engineering form. Expected texts
// were worked out by hand or with an independent Python model of the arithmetic (float32 through
// struct round-trips), each checked against the exact decimal value of its input.
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "../support/console_capture.h"
#include "valio/valio.h"

namespace {

using testing_support::ConsoleCapture;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Precision { single, dbl };

struct Case {
  Precision precision;
  double value;  // rounded to float for a single
  const char* spec;
  const char* text;
};

std::string text_of(Precision precision, double value, const char* spec) {
  valio::ValueText text;
  bool ok;
  if (precision == Precision::single) {
    float f = static_cast<float>(value);
    ok = valio::format_value(&f, spec, text);
  } else {
    ok = valio::format_value(&value, spec, text);
  }
  return ok ? std::string(text.view()) : "(refused)";
}

void expect_texts(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->precision == Precision::single ? "float " : "double ") + c->spec);
    SCOPED_TRACE(c->value);
    EXPECT_EQ(text_of(c->precision, c->value, c->spec), c->text);
  }
}

template <std::size_t N>
void expect_texts(const Case (&cases)[N]) {
  expect_texts(cases, cases + N);
}

constexpr Precision S = Precision::single;
constexpr Precision D = Precision::dbl;

TEST(EngineeringTest, DoublesFromTheSmallestSubnormalToTheLargest) {
  const Case cases[] = {
      {D, DBL_TRUE_MIN, "le", "4.940656458 E-324"},
      {D, -DBL_TRUE_MIN, "lE", "-4.940656458 E-324"},
      {D, 1e-323, "lE", "9.881312917 E-324"},
      {D, 2.5e-320, "le", "24.99972168 E-321"},  // a subnormal holds only a few digits
      {D, 1.25e-320, "lg", "12.49986084 E-321"},
      {D, 3.7e-315, "le", "3.699999999 E-315"},
      {D, 1e-310, "le", "100 E-312"},
      {D, -7.25e-309, "lE", "-7.25 E-309"},
      {D, DBL_MIN, "le", "22.250738585 E-309"},
      {D, -4.5e-250, "lg", "-450 E-252"},
      {D, 8.125e-100, "lG", "812.5 E-102"},
      {D, 1.5e-10, "le", "150 E-12"},  // "%.0e" already lands within 1e-9: "2e-10"
      {D, 2.5e-7, "le", "250 E-9"},
      {D, 1e-5, "lG", "10 E-6"},
      {D, -9.87654321e-4, "lE", "-987.654321 E-6"},
      {D, -0.0015, "le", "-1.5 E-3"},
      {D, 0.012345, "le", "12.345 E-3"},
      {D, 42, "le", "42 E0"},
      {D, 60, "le", "60 E0"},
      {D, 1000, "le", "1 E3"},
      {D, 12345, "le", "12.345 E3"},
      {D, 31415.9265, "lE", "31.4159265 E3"},
      {D, -123456789, "lE", "-123.456789 E6"},
      {D, 1.5e10, "lg", "15 E9"},
      {D, 6.02214076e23, "le", "602.214076 E21"},
      {D, -2.71828e50, "lg", "-271.828 E48"},
      {D, 6.5e99, "lG", "6.5 E99"},
      {D, 1.1e200, "le", "110 E198"},
      {D, -8.8e307, "lE", "-88 E306"},
      {D, DBL_MAX, "le", "179.769313486 E306"},
      {D, -DBL_MAX, "lg", "-179.769313486 E306"},
      {D, 12345, "Le", "12.345 E3"},
      // 'g' writes these without an exponent, so they stay as formatted.
      {D, 123.5, "lg", "123.5"},
      {D, 12345, "lg", "12,345"},
      {D, 1e-4, "lg", "0.0001"},
  };
  expect_texts(cases);
}

// The powers of ten and the reals either side of them, where the form's first exponent is decided
// (the floor of the logarithm, from comparisons with the powers the library holds): the texts do
// not depend on the host's log10. Subnormals and floats, which always take the form's own steps;
// the powers read an ulp high (1e23, 1e210); the greatest. The plain steps with the C library's
// log10 and pow give the same texts (build/tests/valio_differential_test, every power of ten).
TEST(EngineeringTest, PowersOfTenAndTheirNeighboursWhateverTheHostsLogarithm) {
  const Case cases[] = {
      {D, 0x0.0000000000001p-1022, "le", "4.940656458 E-324"},
      {D, 0x0.0000000000002p-1022, "le", "9.881312917 E-324"},
      {D, 0x0.0000000000003p-1022, "le", "14.821969375 E-324"},
      {D, 0x0.00000000000c9p-1022, "le", "993.07194814 E-324"},
      {D, 0x0.00000000000cap-1022, "le", "998.0126046 E-324"},
      {D, 0x0.00000000000cbp-1022, "le", "1.002953261 E-321"},
      {D, 0x0.00000000007e7p-1022, "le", "9.994948015 E-321"},
      {D, 0x0.00000000007e8p-1022, "le", "9.999888672 E-321"},
      {D, 0x0.00000000007e9p-1022, "le", "10.004829328 E-321"},
      {D, 0x0.00000000316a1p-1022, "le", "999.99380784 E-321"},
      {D, 0x0.00000000316a2p-1022, "le", "999.998748496 E-321"},
      {D, 0x0.00000000316a3p-1022, "le", "1.00000369 E-318"},
      {D, 0x0.000000c1069ccp-1022, "le", "999.999993541 E-318"},
      {D, 0x0.000000c1069cdp-1022, "le", "999.999998482 E-318"},
      {D, 0x0.000000c1069cep-1022, "le", "1.000000003 E-315"},
      {D, 0x0.0002f201d49fap-1022, "le", "999.999999994 E-315"},
      {D, 0x0.0002f201d49fbp-1022, "le", "999.999999998 E-315"},
      {D, 0x0.0002f201d49fcp-1022, "le", "1 E-312"},
      {D, 0x0.0b8157268fdaep-1022, "le", "1 E-309"},
      {D, 0x0.0b8157268fdafp-1022, "le", "1 E-309"},
      {D, 0x0.0b8157268fdbp-1022, "le", "1 E-309"},
      {D, 0x0.730d67819e8d1p-1022, "le", "10 E-309"},
      {D, 0x0.730d67819e8d2p-1022, "le", "10 E-309"},
      {D, 0x0.730d67819e8d3p-1022, "le", "10 E-309"},
      {D, 0x1.1fa182c40c60cp-1020, "le", "100 E-309"},
      {D, 0x1.1fa182c40c60dp-1020, "le", "100 E-309"},
      {D, 0x1.1fa182c40c60ep-1020, "le", "100 E-309"},
      {D, 0x1.9999999999999p-4, "le", "100 E-3"},
      {D, 0x1.999999999999ap-4, "le", "100 E-3"},
      {D, 0x1.999999999999bp-4, "le", "100 E-3"},
      {D, 0x1.fffffffffffffp-1, "le", "1 E0"},
      {D, 0x1p+0, "le", "1 E0"},
      {D, 0x1.0000000000001p+0, "le", "1 E0"},
      {D, 0x1.0f0cf064dd591p+73, "le", "10 E21"},
      {D, 0x1.0f0cf064dd592p+73, "le", "10 E21"},
      {D, 0x1.0f0cf064dd593p+73, "le", "10 E21"},
      {D, 0x1.52d02c7e14af5p+76, "le", "100 E21"},
      {D, 0x1.52d02c7e14af6p+76, "le", "100 E21"},
      {D, 0x1.52d02c7e14af7p+76, "le", "100 E21"},
      {D, 0x1.8557f31326bbap+697, "le", "1 E210"},
      {D, 0x1.8557f31326bbbp+697, "le", "1 E210"},
      {D, 0x1.8557f31326bbcp+697, "le", "1 E210"},
      {D, 0x1.1ccf385ebc89fp+1023, "le", "100 E306"},
      {D, 0x1.1ccf385ebc8ap+1023, "le", "100 E306"},
      {D, 0x1.1ccf385ebc8a1p+1023, "le", "100 E306"},
      {S, 0x1p-149, "e", "1.4012985 E-45"},
      {S, 0x1p-148, "e", "2.802597 E-45"},
      {S, 0x1.8p-147, "e", "8.407791 E-45"},
      {S, 0x1.cp-147, "e", "9.80909 E-45"},
      {S, 0x1p-146, "e", "11.210388 E-45"},
      {S, 0x1.648p-140, "e", "999.12573 E-45"},
      {S, 0x1.65p-140, "e", "1.0005271 E-42"},
      {S, 0x1.658p-140, "e", "1.0019284 E-42"},
      {S, 0x1.5c72ep-130, "e", "999.99884 E-42"},
      {S, 0x1.5c73p-130, "e", "1.0000002 E-39"},
      {S, 0x1.5c732p-130, "e", "1.0000017 E-39"},
      {S, 0x1.b38fb4p-127, "e", "9.999998 E-39"},
      {S, 0x1.b38fb8p-127, "e", "9.999999 E-39"},
      {S, 0x1.b38fbcp-127, "e", "10.000001 E-39"},
      {S, 0x1.1039d2p-123, "e", "99.99999 E-39"},
      {S, 0x1.1039d4p-123, "e", "100 E-39"},
      {S, 0x1.1039d6p-123, "e", "100.00001 E-39"},
      {S, 0x1.0624dcp-10, "e", "999.99994 E-6"},
      {S, 0x1.0624dep-10, "e", "1 E-3"},
      {S, 0x1.0624ep-10, "e", "1.0000001 E-3"},
      {S, 0x1.999998p-4, "e", "99.99999 E-3"},
      {S, 0x1.99999ap-4, "e", "100 E-3"},
      {S, 0x1.99999cp-4, "e", "100.00001 E-3"},
      {S, 0x1.fffffep-1, "e", "999.99994 E-3"},
      {S, 0x1p+0, "e", "1 E0"},
      {S, 0x1.000002p+0, "e", "1.0000001 E0"},
      {S, 0x1.3ffffep+3, "e", "9.999999 E0"},
      {S, 0x1.4p+3, "e", "10 E0"},
      {S, 0x1.400002p+3, "e", "10.000001 E0"},
      {S, 0x1.8ffffep+6, "e", "99.99999 E0"},
      {S, 0x1.9p+6, "e", "100 E0"},
      {S, 0x1.900002p+6, "e", "100.00001 E0"},
      {S, 0x1.f3fffep+9, "e", "999.99994 E0"},
      {S, 0x1.f4p+9, "e", "1 E3"},
      {S, 0x1.f40002p+9, "e", "1.0000001 E3"},
      {S, 0x1.2ced3p+126, "e", "99.99999 E36"},
      {S, 0x1.2ced32p+126, "e", "100 E36"},
      {S, 0x1.2ced34p+126, "e", "100.00001 E36"},
  };
  expect_texts(cases);
}

TEST(EngineeringTest, SinglesUseSinglePrecisionArithmetic) {
  const Case cases[] = {
      {S, FLT_TRUE_MIN, "e", "1.4012985 E-45"},
      {S, 3e-40, "e", "299.9998 E-42"},
      {S, -FLT_MIN, "e", "-11.754943 E-39"},
      {S, -FLT_MIN, "g", "-11.754943 E-39"},
      {S, -2.5e-30, "E", "-2.5 E-30"},
      {S, 1e-5, "G", "10 E-6"},
      {S, 12345, "e", "12.345 E3"},
      {S, 65504, "e", "65.504 E3"},
      {S, 1.5e10, "g", "15 E9"},
      {S, -1.2e20, "G", "-120 E18"},
      {S, 3.3e38, "g", "330 E36"},
      {S, FLT_MAX, "E", "340.28235 E36"},
      {S, 7.77e-3, "g", "0.00777"},
      {S, 12345, "g", "12,345"},
  };
  expect_texts(cases);
}

TEST(EngineeringTest, FloatAndDoubleOfTheSameValueGetTheirOwnDecimals) {
  // The same bits: a float mantissa reads back at single precision and needs fewer decimals.
  const double third = static_cast<float>(1.0 / 3);  // 0.3333333432674408
  const double tenth = static_cast<float>(0.1);      // 0.10000000149011612
  const Case cases[] = {
      {S, third, "e", "333.33337 E-3"},
      {D, third, "le", "333.333343267 E-3"},
      {S, tenth, "e", "100 E-3"},
      {D, tenth, "le", "100.00000149 E-3"},
  };
  expect_texts(cases);
}

TEST(EngineeringTest, ZeroIsWrittenZeroEZero) {
  const Case cases[] = {
      {D, 0.0, "le", "0 E0"},      {D, -0.0, "le", "0 E0"}, {D, -0.0, "lE", "0 E0"},
      {S, 0.0, "e", "0 E0"},       {S, -0.0, "E", "0 E0"},  {D, 0.0, "le km", "0 E0 km"},
      {D, 0.0, "%le V", "0 E0 V"}, {D, 0.0, "lg", "0"},  // no exponent letter
      {S, -0.0, "g", "-0"},
  };
  expect_texts(cases);
}

TEST(EngineeringTest, NonFiniteValuesStayAsFormatted) {
  const Case cases[] = {
      {D, kInf, "le", "inf"},      {D, -kInf, "lE", "-INF"},    {D, kNaN, "lg", "nan"},
      {D, kNaN, "lG", "NAN"},      {S, kInf, "e", "inf"},       {S, -kInf, "G", "-INF"},
      {S, kNaN, "E", "NAN"},       {D, kInf, "%le m", "inf m"}, {D, kNaN, "le x", "nan x"},
      {D, -kInf, "%.3lE", "-INF"},
  };
  expect_texts(cases);
}

TEST(EngineeringTest, MantissaRoundedUpToThousandMovesToTheNextExponent) {
  const Case cases[] = {
      {D, 999.9999999995, "le", "1 E3"},
      {D, -999999.9999999999, "le", "-1 E6"},
      {D, 1e21, "le", "1 E21"},  // 10^-21 in double makes the mantissa a hair under 1
      {D, 1e-21, "le", "1 E-21"},
      {D, 9.999999999999999e-301, "lE", "1 E-300"},
      {D, 1e-291, "le", "1 E-291"},
      {S, 1e-6, "e", "1 E-6"},  // the float nearest 1e-6 is 9.99999997e-7
      {S, 1e12, "E", "1 E12"},  // and nearest 1e12, 999999995904
  };
  expect_texts(cases);
}

TEST(EngineeringTest, SuffixesAndFullSpecsKeepTheirLiteralText) {
  const Case cases[] = {
      {D, 12345, "le\n", "12.345 E3\n"},
      {D, 100000, "le km", "100 E3 km"},
      {D, 12345, "le deg", "12.345 E3 deg"},
      {D, 60, "lf deg", "60 deg"},  // the 'e' of "deg" is no exponent
      {D, 60, "%.0lf deg", "60 deg"},
      {S, 0.5, "e V", "500 E-3 V"},
      {D, 12345, "%le m", "12.345 E3 m"},
      {D, -0.0015, "Power: %lE kW", "Power: -1.5 E-3 kW"},
      {D, 0.5, "%.3le%%", "500 E-3%"},
      {S, 12345, "%e", "12.345 E3"},
      {D, 12345, "%Le", "12.345 E3"},
      // The engineering form replaces the whole conversion: width, precision and flags go.
      {D, 12345, "%20.2le|", "12.345 E3|"},
      {D, 1234567, "%lg", "1.234567 E6"},  // "%lg" alone would give 1.23457e+06
      {D, 12345, "%+le", "12.345 E3"},
      {D, 12345, "%-12le|", "12.345 E3|"},
      // Literal text takes no part in the classification.
      {D, 12345, "%le kg/s", "12.345 E3 kg/s"},
  };
  expect_texts(cases);
}

TEST(EngineeringTest, NoCommaInOrAfterTheMantissa) {
  // Without a point, grouping counts from the mantissa's last digit, not the exponent's.
  const Case cases[] = {
      {D, 60, "le", "60 E0"},
      {D, 1e-298, "le", "100 E-300"},
      {D, 100000, "le", "100 E3"},
      {D, 123456789, "le x1000", "123.456789 E6 x1000"},
      {D, 600, "le x1000", "600 E0 x1000"},
      // Nor does a point in the literal text after it.
      {D, 12345, "le m.", "12.345 E3 m."},
      {D, 60, "%le No.", "60 E0 No."},
      {D, 1e-298, "le x1000.5", "100 E-300 x1000.5"},
  };
  expect_texts(cases);
}

TEST(EngineeringTest, WrittenByVprAndShownAsVinDefault) {
  double v = 12345;
  ConsoleCapture capture;
  valio::vpr("P", &v, "le\n");
  valio::vpr("Q", &v, "%le m\n");
  valio::vpr("", &v, "lE");
  EXPECT_EQ(capture.text(), "P = 12.345 E3\nQ = 12.345 E3 m\n12.345 E3");
  capture.clear();
  float f = 0;
  valio::VIN("R", &f, "e", 0.0015, "ohm");
  EXPECT_EQ(capture.text(), "R [1.5 E-3 ohm] ? ");
}

// --- Properties over many values. ---

struct Parsed {
  bool ok = false;
  std::string mantissa;
  int exponent = 0;
};

// Splits "<mantissa> E<exponent>", requiring the mantissa to be an optional '-', one to three
// integer digits without a leading zero and an optional point with decimals.
Parsed parse_engineering(const std::string& text) {
  Parsed p;
  std::size_t space = text.find(" E");
  if (space == std::string::npos) return p;
  p.mantissa = text.substr(0, space);
  std::size_t i = p.mantissa[0] == '-' ? 1 : 0;
  std::size_t start = i;
  while (i < p.mantissa.size() && std::isdigit(static_cast<unsigned char>(p.mantissa[i]))) ++i;
  std::size_t integer_digits = i - start;
  if (integer_digits < 1 || integer_digits > 3 || p.mantissa[start] == '0') return p;
  if (i < p.mantissa.size()) {
    if (p.mantissa[i] != '.' || i + 1 == p.mantissa.size()) return p;
    for (++i; i < p.mantissa.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(p.mantissa[i]))) return p;
    }
  }
  const char* exponent = text.c_str() + space + 2;
  char* end;
  long e = std::strtol(exponent, &end, 10);
  if (end == exponent || *end != '\0') return p;
  p.exponent = static_cast<int>(e);
  p.ok = true;
  return p;
}

// The value's own mantissa at decimal exponent `exponent`, from its 17 significant digits.
double mantissa_at(double value, int exponent) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.16e", value);
  char* e = std::strchr(digits, 'e');
  int own_exponent = std::atoi(e + 1);
  std::snprintf(e, sizeof digits - static_cast<std::size_t>(e - digits), "e%d",
                own_exponent - exponent);
  return std::strtod(digits, nullptr);
}

// The engineering text must read back as the value: the mantissa within what `prec` allows
// (1e-9, and at single precision half a float step, which reading back at float absorbs) plus the
// rounding of the arithmetic that produced it.
void expect_reads_back(double value, const std::string& text, double relative_slack) {
  SCOPED_TRACE(text);
  Parsed p = parse_engineering(text);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.exponent % 3, 0);
  EXPECT_EQ(p.mantissa[0] == '-', value < 0);
  double expected = mantissa_at(value, p.exponent);
  double written = std::strtod(p.mantissa.c_str(), nullptr);
  EXPECT_NEAR(written, expected, 1e-9 + relative_slack * std::fabs(expected));
}

double double_from_bits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

float float_from_bits(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(EngineeringPropertyTest, RandomDoublesReadBack) {
  std::mt19937_64 random(20261222);
  for (int checked = 0; checked < 40000;) {
    double v = double_from_bits(random());  // every binary exponent equally likely
    if (!std::isfinite(v) || v == 0) continue;
    ++checked;
    SCOPED_TRACE(v);
    valio::ValueText text;
    ASSERT_TRUE(valio::format_value(&v, "le", text));
    expect_reads_back(v, std::string(text.view()), 1e-14);
  }
}

TEST(EngineeringPropertyTest, RandomFloatsReadBack) {
  std::mt19937 random(20261222);
  for (int checked = 0; checked < 20000;) {
    float v = float_from_bits(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(v) || v == 0) continue;
    ++checked;
    SCOPED_TRACE(v);
    valio::ValueText text;
    ASSERT_TRUE(valio::format_value(&v, "e", text));
    expect_reads_back(v, std::string(text.view()), 4 * FLT_EPSILON);
  }
}

TEST(EngineeringPropertyTest, DoublesBesidePowersOfTenReadBack) {
  // Where log10 and the power round against each other and the mantissa lands near 1 or 1000.
  for (int k = -323; k <= 308; ++k) {
    char power[16];
    std::snprintf(power, sizeof power, "1e%d", k);
    double p = std::strtod(power, nullptr);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, kInf)}) {
      for (double signed_v : {v, -v}) {
        if (!std::isfinite(signed_v)) continue;
        SCOPED_TRACE(signed_v);
        valio::ValueText text;
        ASSERT_TRUE(valio::format_value(&signed_v, "lE", text));
        expect_reads_back(signed_v, std::string(text.view()), 1e-14);
      }
    }
  }
}

}  // namespace
