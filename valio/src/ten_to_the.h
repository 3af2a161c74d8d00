// 10^n in double for every decimal exponent a double's digits can have, exactly as std::pow(10, n)
// gives it: the engineering form's mantissa is defined by that power, and the C library's pow is
// not always the nearest double (it rounds 10^23 up). A lookup instead of a call to pow.
#pragma once

#include <cmath>

namespace valio::detail {

// From the smallest subnormal's exponent less the 17 further digits of a shortest text, to one
// past the largest double's, where pow gives infinity.
inline constexpr int kLeastPowerOfTen = -341;
inline constexpr int kGreatestPowerOfTen = 309;

struct PowersOfTen {
  double value[kGreatestPowerOfTen - kLeastPowerOfTen + 1];

  PowersOfTen() {
    for (int n = kLeastPowerOfTen; n <= kGreatestPowerOfTen; ++n) {
      value[n - kLeastPowerOfTen] = std::pow(10.0, n);
    }
  }
};

// std::pow(10.0, n), for n from kLeastPowerOfTen to kGreatestPowerOfTen. The table is built by
// the first call, from pow itself.
inline double ten_to_the(int n) {
  static const PowersOfTen powers;
  return powers.value[n - kLeastPowerOfTen];
}

}  // namespace valio::detail
