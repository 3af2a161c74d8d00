// SPDX-License-Identifier: MIT
// The decimals the precision search gives a real, and the number rounded to them, found in one
// step from a number that lies close to it: its shortest digits, an engineering mantissa's, or
// its product with 10^9. Integer arithmetic throughout, no text formatted or read back: each
// step is a few operations; and a number's shortest digits as they stand, where every digit lands.
// Why a margin is enough: docs/decimals.md (F3, F4, F6, E1, E2).
#pragma once

#include <cstddef>

#include "fixed_number.h"
#include "shortest_digits.h"

namespace valio::detail {

// The widest margin at which the one step decides anything at nine places or more: the rounding
// at the ninth place, 5e-10 off at most, then always lands.
inline constexpr double kOneStepMargin = 4e-10;

constexpr bool one_step_margin(double margin) {
  return margin < kOneStepMargin;
}

// The one step's rule for fewer than nine places, which needs no margin: any fewer decimals drop
// a digit that is not zero (the last is not), at the eighth place or before, and move the number
// by 1e-8 at least. A real that lies, with every text's reading back, within 9e-9 less the
// tolerance of the number then lands only when all of them are kept. Every caller's real does:
// the precision search's lies within the gap bound g of its shortest text (both roundings are
// within half a gap), and it asks only where g is below 4 times the tolerance (elsewhere every
// digit lands, with no step); an engineering mantissa lies within kScalingMargin of its digits.

// What the search finds for a real that lies within `margin` of `fraction`, a number whose
// decimals have no trailing zero (as above below nine places; up to 18, those the search reads):
// the least precision from 0 to 9 whose rounding lands within the tolerance, or kUndecided when one
// of the roundings lies too close to the tolerance to call from the digits, or the margin is not
// a one-step margin.
inline constexpr int kUndecided = -1;
int one_step_decimals(const FixedNumber& fraction, double margin);

// The digits with the point after the first `integer_digits` of them (none or fewer: zeros come
// after the point first; more than there are: zeros fill in before it, and the integer must fit
// 64 bits, which every build checks), as they stand. They leave at most nine decimals at every
// caller: the one step's below nine places, and from about 1.8e7 on (where the gaps pass four
// times the tolerance) a double's 17 digits at most, eight or more of them before the point.
void fixed_with_every_digit(const ShortestDigits& digits, int integer_digits, FixedNumber& out);

// The same number with the decimals the search finds for a real that lies within `margin` (a
// one-step margin, as kScalingMargin is) of it, found in one step, and rounded to them as "%.pf"
// rounds the real; for an integer part of one to three digits (at most 16 places). False, with
// nothing to trust in `out`, when a precision or the rounding is too close to call from the
// digits.
bool fixed_in_one_step(const ShortestDigits& digits, int integer_digits, double margin,
                       FixedNumber& out);

// The text of the number fixed_in_one_step finds, for the same integer part and margin (an
// engineering mantissa's), copied straight from the digits where they need no arithmetic:
// all of them kept (up to eight places), or, with nothing close to call, the rounding at nine
// places where it carries no further than the ninth, or the truncation there where the ninth is
// a zero. Returns its size, or 0, writing nothing to rely on, where that does not apply. Writes
// up to kCopiedNumberRoom bytes at `out`, past the text's end too.
inline constexpr std::size_t kCopiedNumberRoom = 1 + 3 + 1 + 16;
std::size_t copy_in_one_step(const ShortestDigits& digits, int integer_digits, double margin,
                             char* out);

// The same for a real known as `scaled`, its magnitude times 10^9 as a double below kScaledBelow
// (so its integer part converts exactly), where scaled / 10^9 lies within `margin` (a one-step
// margin) of the magnitude: no digits of the real are needed, only the product.
inline constexpr double kScaledBelow = 0x1p52;
bool fixed_from_scaled(bool negative, double scaled, double margin, FixedNumber& out);

}  // namespace valio::detail
