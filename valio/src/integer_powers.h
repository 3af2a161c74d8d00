// SPDX-License-Identifier: MIT
// 10^n as a 64-bit integer, for n from 0 to 19, looked up: the digit arithmetic needs them on
// every call.
#pragma once

#include <cstdint>

namespace valio::detail {

inline constexpr int kGreatestIntegerPowerOfTen = 19;

struct IntegerPowersOfTen {
  std::uint64_t value[kGreatestIntegerPowerOfTen + 1];

  constexpr IntegerPowersOfTen() : value() {
    value[0] = 1;
    for (int n = 1; n <= kGreatestIntegerPowerOfTen; ++n) value[n] = value[n - 1] * 10;
  }
};

inline constexpr IntegerPowersOfTen kIntegerPowersOfTen;

constexpr std::uint64_t integer_ten_to_the(int n) {
  return kIntegerPowersOfTen.value[n];
}

}  // namespace valio::detail
