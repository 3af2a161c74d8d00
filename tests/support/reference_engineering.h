// SPDX-License-Identifier: MIT
// The engineering form worked out step by step, as the reference that the library's faster
// kernel is checked against: floor(log10), the power of ten from pow, every mantissa stored back
// at the real's own precision, the plain precision search, printf, and a second round when the
// mantissa's text rounds up to 1000.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "reference_precision.h"

namespace testing_support {

// "<mantissa> E<exponent>" for a finite `x`; a float's arithmetic runs at single precision.
template <typename Real>
std::string reference_engineering(Real x) {
  constexpr bool single = std::is_same_v<Real, float>;
  constexpr int kLargestPowerOfTen = 308;
  Real m = 0;
  std::int16_t e = 0;
  if (x != 0) {
    Real a = std::fabs(x);
    // The logarithm of a float is taken in double, as the power is.
    e = static_cast<std::int16_t>(std::floor(std::log10(static_cast<double>(a))));
    // 10^-e would overflow below the normal range: two steps there.
    double scaled = -e <= kLargestPowerOfTen ? a * std::pow(10.0, -e)
                                             : a * std::pow(10.0, kLargestPowerOfTen) *
                                                   std::pow(10.0, -e - kLargestPowerOfTen);
    m = static_cast<Real>(scaled);
    while (e % 3 != 0 || m < 1) {
      m = static_cast<Real>(10 * m);
      --e;
    }
    m = static_cast<Real>(x < 0 ? -m : m);
  }
  for (;;) {
    int p = reference_precision(m, single, 'f');
    char mantissa[400];
    std::snprintf(mantissa, sizeof mantissa, "%.*f", p, static_cast<double>(m));
    const char* digits = mantissa + (mantissa[0] == '-' ? 1 : 0);
    if (std::strcspn(digits, ".") <= 3) return std::string(mantissa) + " E" + std::to_string(e);
    m = static_cast<Real>(m / 1000);  // rounded up to 1000
    e = static_cast<std::int16_t>(e + 3);
  }
}

}  // namespace testing_support
