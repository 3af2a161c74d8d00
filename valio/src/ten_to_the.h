// SPDX-License-Identifier: MIT
// 10^n in double for every decimal exponent a double's digits can have, with the same bits on
// every platform: the engineering form's mantissa is defined by this power. It is the nearest
// double to 10^n, read from the text "1en" by the correctly rounding real_from_chars, except
// where GNU/Linux's pow, by which the form was first defined, rounds the other way: pow(10, 23)
// and pow(10, 210) are one unit in the last place above the nearest double (10^23 lies exactly
// half-way between two doubles). A C library's pow is not exact, and differs between libraries.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "real_chars.h"

namespace valio::detail {

// From the smallest subnormal's exponent less the 17 further digits of a shortest text, to one
// past the largest double's, where the power is infinite.
inline constexpr int kLeastPowerOfTen = -341;
inline constexpr int kGreatestPowerOfTen = 309;

// The nearest double to 10^n: zero or infinity beyond the range.
inline double nearest_power_of_ten(int n) {
  char text[8] = {'1', 'e'};
  std::to_chars_result end = std::to_chars(text + 2, text + sizeof text, n);
  double v = 0;
  if (real_from_chars(text, end.ptr, v, std::chars_format::general).ec != std::errc()) {
    v = n > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return v;
}

struct PowersOfTen {
  double value[kGreatestPowerOfTen - kLeastPowerOfTen + 1];

  PowersOfTen() {
    for (int n = kLeastPowerOfTen; n <= kGreatestPowerOfTen; ++n) {
      value[n - kLeastPowerOfTen] = nearest_power_of_ten(n);
    }
    for (int n : {23, 210}) {
      double& v = value[n - kLeastPowerOfTen];
      v = std::nextafter(v, std::numeric_limits<double>::infinity());
    }
  }
};

// 10^n as described above, for n from kLeastPowerOfTen to kGreatestPowerOfTen. The table is
// built by the first call.
inline double ten_to_the(int n) {
  static const PowersOfTen powers;
  return powers.value[n - kLeastPowerOfTen];
}

}  // namespace valio::detail
