// SPDX-License-Identifier: MIT
#include "exact_search.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "bounds.h"
#include "decimals.h"
#include "integer_powers.h"
#include "unsigned128.h"

namespace valio::detail {
namespace {

// n / 2^shift rounded to the nearest integer, a tie to the even one, as printf rounds a real's
// exact value.
std::uint64_t shift_rounded(Unsigned128 n, int shift) {
  if (shift == 0) return static_cast<std::uint64_t>(n);
  const auto kept = static_cast<std::uint64_t>(n >> shift);
  const Unsigned128 rest = n - (static_cast<Unsigned128>(kept) << shift);
  const Unsigned128 half = static_cast<Unsigned128>(1) << (shift - 1);
  return kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
}

}  // namespace

bool fixed_by_exact_search(double value, FixedNumber& out) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr int kSignificandBits = 52;
  constexpr std::uint64_t kHidden = std::uint64_t{1} << kSignificandBits;
  const int biased = static_cast<int>((bits >> kSignificandBits) & 0x7ff);
  const int shift = 1075 - biased;    // value = ±m × 2^-shift
  constexpr int kLeastShift = 20;     // below 2^33: m × 10^9 / 2^shift fits 64 bits
  constexpr int kGreatestShift = 63;  // from 2^-11: what a text lies off the value fits 64 bits
  VALIO_CHECK_BOUND(shift >= kLeastShift && shift <= kGreatestShift);
  const std::uint64_t m = (bits & (kHidden - 1)) | kHidden;
  // A text reads back as the double k gaps of 2^-shift away, and lands when k × gap is below the
  // tolerance: when |k| is at most `most`, the floor of tolerance / gap. The gap is a power of
  // two, so the quotient is exact, and it is no integer: the double 1e-9 is an odd multiple of
  // 2^-82, and the shift is below 82.
  double gap;
  const std::uint64_t gap_bits = static_cast<std::uint64_t>(1023 - shift) << kSignificandBits;
  std::memcpy(&gap, &gap_bits, sizeof gap);
  const auto most = static_cast<std::uint64_t>(kTolerance / gap);
  // Nothing is lost beside a power of two, where the gap on the far side differs: no text lands
  // or is taken to land across it (docs/decimals.md, F5).
  for (int p = 0; p <= kNinthPlace; ++p) {
    const std::uint64_t scale = integer_ten_to_the(p);
    const Unsigned128 exact = static_cast<Unsigned128>(m) * scale;
    const std::uint64_t text = shift_rounded(exact, shift);  // "%.pf" as an integer
    // The text lies apart / scale gaps from the value (apart below 2^(shift - 1)) and reads back
    // as the double that many gaps away, rounded: it lands when that is at most `most`. No tie
    // to round: a decimal of p places half-way between two doubles needs 2^(shift + 1) to
    // divide 10^p, and shift passes p.
    const Unsigned128 at = static_cast<Unsigned128>(text) << shift;
    const auto apart = static_cast<std::uint64_t>(at < exact ? exact - at : at - exact);
    if (static_cast<Unsigned128>(apart) * 2 < static_cast<Unsigned128>(2 * most + 1) * scale) {
      out.negative = std::signbit(value);
      out.integer = text / scale;
      out.decimal_units = text % scale;
      out.decimals = p;
      return true;
    }
  }
  return false;
}

}  // namespace valio::detail
