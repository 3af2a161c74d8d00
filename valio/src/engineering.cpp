// SPDX-License-Identifier: MIT
#include "engineering.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "bounds.h"
#include "one_step.h"
#include "prec.h"
#include "real_chars.h"
#include "ten_to_the.h"
#include "valio/detail/chars.h"

namespace valio::detail {
namespace {

constexpr int kLargestPowerOfTen = std::numeric_limits<double>::max_exponent10;

// A real as mantissa × 10^exponent, the mantissa held at the real's own precision.
template <typename Real>
struct Scaled {
  Real mantissa;
  std::int16_t exponent;
};

// floor(b × log10 2) for a binary exponent b of a double: 78913 / 2^18 is log10 2 closely enough
// for |b| up to 1650 (Ryū's log10Pow2: U. Adams, "Ryū: Fast Float-to-String Conversion", PLDI
// 2018); for a negative b the floor of the same fraction, as b × 78913 / 2^18 is never an integer.
int decimal_exponent_of_power_of_two(int b) {
  constexpr int kScale = 1 << 18;
  int product = b * 78913;
  return product >= 0 ? product / kScale : -((-product + kScale - 1) / kScale);
}

// b such that a finite non-zero `a` lies in [2^b, 2^(b+1)); a subnormal is first scaled by 2^64,
// exactly, into the normal range.
int binary_exponent(double a) {
  constexpr double kSubnormalScale = 0x1p64;
  const bool subnormal = a < std::numeric_limits<double>::min();
  const double normal = subnormal ? a * kSubnormalScale : a;
  std::uint64_t bits;
  std::memcpy(&bits, &normal, sizeof bits);
  return static_cast<int>((bits >> 52) & 0x7ff) - 1023 - (subnormal ? 64 : 0);
}

// The floor of the base-10 logarithm of a finite non-zero `a`, as the greatest k with
// a >= ten_to_the(k): exact comparisons with the table's powers, so the same on every host.
// [2^b, 2^(b+1)) spans at most one power of ten, so one comparison settles it from
// floor(b × log10 2), whose power lies at or below 2^b, and so does the table's rounding of it
// (2^b is a double). Where the result differs from the true floor, a lies beside a power of ten
// (a table entry rounded down, or a few ulps from the power), the exponent is one off, and the
// mantissa lies within a few ulps of 1, 10, 100 or 1000, with no close call at the tolerance: the
// ×10 steps of to_multiple_of_three end on the same form (docs/decimals.md, E3).
std::int16_t decimal_exponent(double a) {
  int k = decimal_exponent_of_power_of_two(binary_exponent(a));
  if (a >= ten_to_the(k + 1)) ++k;
  return static_cast<std::int16_t>(k);
}

// a × 10^-e in double. Below the normal range -e passes 308 and 10^-e would overflow to
// infinity, so the power is applied in two steps there.
double scale_down(double a, int e) {
  if (-e <= kLargestPowerOfTen) return a * ten_to_the(-e);
  return a * ten_to_the(kLargestPowerOfTen) * ten_to_the(-e - kLargestPowerOfTen);
}

// Every intermediate mantissa is stored back at Real, so a float's decimals come from float
// arithmetic. `x` is finite and non-zero.
template <typename Real>
Scaled<Real> to_multiple_of_three(Real x) {
  Real a = std::fabs(x);
  std::int16_t e = decimal_exponent(a);
  Real m = static_cast<Real>(scale_down(a, e));
  while (e % 3 != 0 || m < 1) {
    m = static_cast<Real>(10 * m);
    --e;
  }
  return {x < 0 ? -m : m, e};
}

// True when the mantissa's text has four integer digits: its decimals rounded it up to 1000.
bool reaches_thousand(const char* mantissa, std::size_t n) {
  std::size_t i = mantissa[0] == '-' ? 1 : 0;
  std::size_t start = i;
  while (i < n && is_digit(mantissa[i])) ++i;
  return i - start > 3;
}

// " E<exponent>" for every exponent of the form, a multiple of 3 from that of the least subnormal
// to that of the greatest double, each in a word of its own: the form's end is one store, with no
// branch on the exponent's sign or length.
struct ExponentTexts {
  static constexpr int kLeast = -324;
  static constexpr int kGreatest = 306;
  static constexpr int kCount = (kGreatest - kLeast) / 3 + 1;
  char text[kCount][8];
  unsigned char size[kCount];

  constexpr ExponentTexts() : text(), size() {
    for (int i = 0; i < kCount; ++i) {
      const int exponent = kLeast + 3 * i;
      char* t = text[i];
      int n = 0;
      t[n++] = ' ';
      t[n++] = 'E';
      if (exponent < 0) t[n++] = '-';
      const int magnitude = exponent < 0 ? -exponent : exponent;
      if (magnitude >= 100) t[n++] = static_cast<char>('0' + magnitude / 100);
      if (magnitude >= 10) t[n++] = static_cast<char>('0' + magnitude / 10 % 10);
      t[n++] = static_cast<char>('0' + magnitude % 10);
      size[i] = static_cast<unsigned char>(n);
    }
  }
};

constexpr ExponentTexts kExponentTexts;

// The form's room holds the longest mantissa and an exponent's whole word after it.
static_assert(kFixedNumberCapacity + sizeof kExponentTexts.text[0] <= kEngineeringCapacity);
static_assert(kCopiedNumberRoom <= kFixedNumberCapacity);

// The exponent texts' row `row` at `out`, after the mantissa; returns its size. Writes a whole
// word.
std::size_t put_exponent_row(int row, char* out) {
  VALIO_CHECK_BOUND(row >= 0 && row < ExponentTexts::kCount);
  std::memcpy(out, kExponentTexts.text[row], sizeof kExponentTexts.text[row]);
  return kExponentTexts.size[row];
}

// " E<exponent>" at `out`, after the mantissa; returns its size.
std::size_t put_exponent(int exponent, char* out) {
  VALIO_CHECK_BOUND(exponent >= ExponentTexts::kLeast && exponent % 3 == 0);
  return put_exponent_row((exponent - ExponentTexts::kLeast) / 3, out);
}

// "<mantissa> E<exponent>" at `out`; returns its size.
std::size_t put_form(const char* mantissa, std::size_t n, int exponent, char* out) {
  VALIO_CHECK_BOUND(n <= kFixedNumberCapacity);
  std::memcpy(out, mantissa, n);
  return n + put_exponent(exponent, out + n);
}

std::size_t put_form(const FixedNumber& mantissa, int exponent, char* out) {
  const std::size_t n = write_fixed_number(mantissa, out);
  return n + put_exponent(exponent, out + n);
}

// How far the mantissa that to_multiple_of_three scales in floating point, and the text it reads
// back, may lie from the exact one: a few roundings of a number below 1000, about 1e-12, with room.
constexpr double kScalingMargin = 1e-11;
static_assert(one_step_margin(kScalingMargin), "the one step decides within the margin");

// The engineering form of a normal double from its own shortest scientific digits, the point moved
// right by the exponent modulo 3: the same text as write_engineering's, for the scaled mantissa
// lies within kScalingMargin of those digits, unless the search's choice there is a close call.
// Returns its size; 0, writing nothing to rely on, then and for zero and subnormals (whose
// shortest digits may lie far from the value at the tolerance's scale).
std::size_t engineering_from_shortest(double x, char* out) {
  if (!(std::fabs(x) >= std::numeric_limits<double>::min())) return 0;
  const ShortestDigits digits = shortest_scientific_digits(x);
  // The exponent split by one division, counted from the least (a multiple of 3, so that
  // nothing is negative): the form's exponent, as its row of texts, and the remainder, which
  // moves the point.
  const auto from_least = static_cast<unsigned>(digits.exponent - ExponentTexts::kLeast);
  const auto row = static_cast<int>(from_least / 3);
  const auto shift = static_cast<int>(from_least) - 3 * row;
  const std::size_t copied = copy_in_one_step(digits, shift + 1, kScalingMargin, out);
  if (copied > 0) return copied + put_exponent_row(row, out + copied);
  FixedNumber mantissa;
  if (!fixed_in_one_step(digits, shift + 1, kScalingMargin, mantissa)) return 0;
  if (mantissa.integer >= 1000) {  // rounded up to 1000: "1" a power of ten higher
    return put_form(FixedNumber{x < 0, 1, 0, 0}, digits.exponent - shift + 3, out);
  }
  return put_form(mantissa, digits.exponent - shift, out);
}

template <typename Real>
std::size_t write_engineering(Real x, bool single, char* out) {
  // Zero has no decimal exponent; it is written "0 E0" whatever its sign.
  Scaled<Real> s = x == 0 ? Scaled<Real>{0, 0} : to_multiple_of_three(x);
  // The mantissa lies below 1000 (or has just rounded up to it) and has at most ten decimals.
  char mantissa[kFixedTextCapacity];
  int decimals;
  std::size_t n = search_fixed_precision(s.mantissa, single, mantissa, decimals);
  if (!reaches_thousand(mantissa, n)) return put_form(mantissa, n, s.exponent, out);
  // A text rounded up to 1000 lies within the tolerance of the mantissa, or for ten decimals
  // within half of 10^-10 of it, so the mantissa is 1000 give or take 1e-9 (a float that close is
  // 1000 itself). A thousandth of it, stored back, lies within 1e-12 of 1, so the search would
  // find that "1", with no decimals, already reads back within the tolerance.
  const bool negative = mantissa[0] == '-';
  return put_form(negative ? "-1" : "1", negative ? 2 : 1, s.exponent + 3, out);
}

}  // namespace

bool holds_exponent(std::string_view formatted) {
  return formatted.find_first_of("eE") != std::string_view::npos;
}

std::size_t write_engineering_form(double value, bool single, char* out) {
  if (!std::isfinite(value)) return 0;
  if (single) return write_engineering(static_cast<float>(value), true, out);
  const std::size_t n = engineering_from_shortest(value, out);
  return n > 0 ? n : write_engineering(value, false, out);
}

}  // namespace valio::detail
