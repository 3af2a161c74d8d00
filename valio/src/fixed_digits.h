// SPDX-License-Identifier: MIT
// The digits of "%.pf" for a double in the common range, by exact integer arithmetic: no table
// and no floating-point operation, the same result wherever the double is IEEE binary64.
#pragma once

#include <cstdint>

namespace valio::detail {

// The largest precision taken, and the magnitude below which a value is taken: the decimals then
// fit one 64-bit word (10^19 < 2^64), and so does the integer part (|v| < 2^64).
inline constexpr int kExactFixedPrecision = 19;
inline constexpr double kExactFixedLimit = 18446744073709551616.0;  // 2^64

// |v| rounded to `precision` decimals: `integer` before the point and `decimals` after it, the
// decimals' `precision` digits read as one integer (leading zeros not written).
struct ExactFixed {
  std::uint64_t integer;
  std::uint64_t decimals;
  bool negative;  // the sign bit, a negative zero's too
};

// The digits of v under "%.pf", as printf gives them for the exact value of v with ties to the
// even digit, when 0 <= precision <= kExactFixedPrecision and |v| < kExactFixedLimit (false
// otherwise, an infinity or a NaN among them, leaving `out` unset).
bool exact_fixed(double v, int precision, ExactFixed& out);

// Writes `decimals` as exactly `count` digits, leading zeros included, at out[0, count).
void write_decimal_digits(std::uint64_t decimals, int count, char* out);

}  // namespace valio::detail
