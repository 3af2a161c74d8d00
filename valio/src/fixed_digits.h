// SPDX-License-Identifier: MIT
// The digits of "%.pf" for a double in the common range, by exact integer arithmetic: no table
// and no floating-point operation, the same result wherever the double is IEEE binary64.
#pragma once

#include "fixed_number.h"

namespace valio::detail {

// The largest precision taken, and the magnitude below which a value is taken: the decimals then
// fit one 64-bit word (10^19 < 2^64), and so does the integer part (|v| < 2^64).
inline constexpr int kExactFixedPrecision = 19;
inline constexpr double kExactFixedLimit = 18446744073709551616.0;  // 2^64

// v rounded to `precision` decimals (`decimals` = precision, the sign bit kept, a negative zero's
// too), as printf rounds the exact value of v with ties to the even digit, when 0 <= precision <=
// kExactFixedPrecision and |v| < kExactFixedLimit (false otherwise, an infinity or a NaN among
// them, leaving `out` unset).
bool exact_fixed(double v, int precision, FixedNumber& out);

}  // namespace valio::detail
