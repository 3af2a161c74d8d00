// SPDX-License-Identifier: MIT
// The exact fixed digits, against results worked out in exact rational arithmetic.
#include "fixed_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using valio::detail::exact_fixed;
using valio::detail::FixedNumber;

TEST(FixedDigitsTest, RoundsTheExactValueTiesToEven) {
  const struct {
    double value;
    int precision;
    std::uint64_t integer;
    std::uint64_t decimals;
  } cases[] = {
      // The bounds: the largest value and precision taken.
      {18446744073709549568.0, 19, 18446744073709549568u, 0},  // the double below 2^64
      {1e19, 19, 10000000000000000000u, 0},
      {0.1, 19, 0, 1000000000000000056u},  // 0.1000000000000000055511...
      {1.0 - 0x1p-53, 19, 0, 9999999999999998890u},
      {123.456, 19, 123, 4560000000000030695u},
      // Ties, to the even digit: the integer's own under precision 0.
      {0.5, 0, 0, 0},
      {1.5, 0, 2, 0},
      {2.5, 0, 2, 0},
      {9.5, 0, 10, 0},
      {9892135.5, 0, 9892136, 0},
      {4503599627370495.5, 0, 4503599627370496u, 0},
      {0.125, 2, 0, 12},
      {0.375, 2, 0, 38},
      {0.25, 1, 0, 2},
      // Just off a tie: the double's exact value decides.
      {0.5 + 0x1p-53, 0, 1, 0},
      {0.05, 1, 0, 1},  // 0.05000000000000000277...
      {0.15, 1, 0, 1},  // 0.14999999999999999444...
      // A carry out of the decimals.
      {0.9999999, 2, 1, 0},
      {999.9996, 3, 1000, 0},
      // Tiny values: the last shift in 128 bits (2^-65 is 2^52 * 2^-117), past it the shortcut to
      // 0.
      {7e-20, 19, 0, 1},
      {0x1p-65, 19, 0, 0},
      {0x1p-66, 19, 0, 0},
      {5e-324, 19, 0, 0},
      {5e-324, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " .p=" + std::to_string(c.precision));
    for (const double v : {c.value, -c.value}) {
      FixedNumber digits{};
      ASSERT_TRUE(exact_fixed(v, c.precision, digits));
      EXPECT_EQ(digits.integer, c.integer);
      EXPECT_EQ(digits.decimal_units, c.decimals);
      EXPECT_EQ(digits.decimals, c.precision);
      EXPECT_EQ(digits.negative, v < 0);
    }
  }
  FixedNumber zero{};
  ASSERT_TRUE(exact_fixed(-0.0, 2, zero));
  EXPECT_TRUE(zero.negative);  // printf writes "-0.00"
}

TEST(FixedDigitsTest, LeavesTheRestToTheGeneralDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int precision;
  } cases[] = {
      {0x1p64, 0},  // the first value not taken
      {-0x1p64, 0},
      {18446744073709549568.0, 20},  // the first precision not taken
      {0.1, 20},
      {0.1, -1},
      {inf, 2},
      {-inf, 2},
      {std::numeric_limits<double>::quiet_NaN(), 2},
  };
  for (const auto& c : cases) {
    FixedNumber digits{};
    EXPECT_FALSE(exact_fixed(c.value, c.precision, digits)) << c.value << " .p=" << c.precision;
  }
}

TEST(FixedDigitsTest, DecimalsKeepTheirLeadingZeros) {
  char text[8] = "xxxxxxx";
  valio::detail::write_decimal_digits(12, 5, text);
  EXPECT_EQ(std::string(text), "00012xx");
  valio::detail::write_decimal_digits(0, 3, text);
  EXPECT_EQ(std::string(text), "00012xx");
  valio::detail::write_decimal_digits(0, 4, text);
  EXPECT_EQ(std::string(text), "00002xx");
  char wide[21] = "xxxxxxxxxxxxxxxxxxxx";  // nineteen digits: three words of up to nine
  valio::detail::write_decimal_digits(9876543210123456789u, 19, wide);
  EXPECT_EQ(std::string(wide), "9876543210123456789x");
  valio::detail::write_decimal_digits(1234567890, 19, wide);
  EXPECT_EQ(std::string(wide), "0000000001234567890x");
}

}  // namespace
