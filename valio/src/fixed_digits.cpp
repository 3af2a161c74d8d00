// SPDX-License-Identifier: MIT
#include "fixed_digits.h"

#include <cstring>

#include "integer_powers.h"
#include "unsigned128.h"

namespace valio::detail {

// A finite double is m * 2^e with m < 2^53 (IEEE 754 binary64). The bounds and the guards:
// - |v| < 2^64 means e <= 11 for every m that reaches it, so with e >= 0 the value is the integer
//   m << e, below 2^64, and every decimal is 0;
// - with e < 0 (k = -e) the integer part is m >> k and the fraction f / 2^k, f < 2^k and f < 2^53;
//   its decimals are f * 10^p / 2^k, and with p <= 19 the product f * 10^p < 2^53 * 2^64 = 2^117
//   is exact in 128 bits (Unsigned128, two words where the compiler has no 128-bit type);
// - the quotient is the truncated decimals, below 10^p, one word; the remainder against 2^(k-1)
//   rounds them, a tie to the even last digit (the integer's own under p = 0), as printf rounds
//   the exact value; a carry out of the decimals goes to the integer part, at most 2^52 then;
// - from k = 118 on the product is below 2^117 <= 2^(k-1), so the decimals round to 0: that
//   shortcut also keeps every shift below 128 bits.
bool exact_fixed(double v, int precision, FixedNumber& out) {
  if (!(v < kExactFixedLimit && v > -kExactFixedLimit)) return false;  // a NaN too
  if (precision < 0 || precision > kExactFixedPrecision) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  constexpr int kSignificandBits = 52;
  constexpr std::uint64_t kHidden = std::uint64_t{1} << kSignificandBits;
  const int biased = static_cast<int>((bits >> kSignificandBits) & 0x7ff);
  const std::uint64_t fraction_field = bits & (kHidden - 1);
  const std::uint64_t m = biased == 0 ? fraction_field : fraction_field | kHidden;
  const int e = (biased == 0 ? 1 : biased) - 1075;
  out.negative = (bits >> 63) != 0;
  out.decimals = precision;
  if (e >= 0) {
    out.integer = m << e;
    out.decimal_units = 0;
    return true;
  }
  const int k = -e;
  constexpr int kRoundsToZero = 118;
  if (k >= kRoundsToZero) {
    out.integer = 0;
    out.decimal_units = 0;
    return true;
  }
  out.integer = k < 64 ? m >> k : 0;
  const std::uint64_t f = k < 64 ? m & ((std::uint64_t{1} << k) - 1) : m;
  const std::uint64_t scale = integer_ten_to_the(precision);
  const Unsigned128 product = Unsigned128{f} * Unsigned128{scale};
  std::uint64_t decimals = static_cast<std::uint64_t>(product >> k);
  const Unsigned128 remainder = product - (Unsigned128{decimals} << k);
  const Unsigned128 half = Unsigned128{1} << (k - 1);
  // The last digit written: the integer part's own under precision 0.
  const std::uint64_t last = precision == 0 ? out.integer : decimals;
  if (remainder > half || (remainder == half && (last & 1) != 0)) ++decimals;
  if (decimals == scale) {
    decimals = 0;
    ++out.integer;
  }
  out.decimal_units = decimals;
  return true;
}

}  // namespace valio::detail
