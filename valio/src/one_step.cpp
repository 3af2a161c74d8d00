// SPDX-License-Identifier: MIT
#include "one_step.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bounds.h"
#include "decimals.h"
#include "integer_powers.h"
#include "ten_to_the.h"

namespace valio::detail {
namespace {

// A number's decimals at the ninth place: `units` of 10^-9, and below them `rest` of `place`
// units of 10^-places (`unit` is 10^-places).
struct NinthPlace {
  std::uint64_t units;
  std::uint64_t rest;
  std::uint64_t place;
  double unit;
};

// The decimals chosen, and the number rounded to them in units of 10^-decimals: 10^decimals
// itself when it carried into the integer.
struct Choice {
  int decimals;
  std::uint64_t units;
};

// A number of 10^-9 units at the ninth place as it is written, its trailing zeros gone: no
// decimals for an integer, after a carry too.
Choice without_trailing_zeros(std::uint64_t place_units) {
  constexpr std::uint64_t kOne = integer_ten_to_the(kNinthPlace);
  if (place_units % kOne == 0) return {0, place_units / kOne};
  Choice c{kNinthPlace, place_units};
  for (; c.units % 10 == 0; c.units /= 10) --c.decimals;
  return c;
}

// Whatever precision p lands, the number rounded to p decimals lies within the tolerance of the
// real, and so within 1.5 units of the ninth place of the number rounded to nine decimals: it is
// that rounding or one of its two neighbours, each with as many decimals as it has once its
// trailing zeros go. The least of those that lands is the answer, as long as none with fewer
// decimals is a close call. With a margin below kOneStepMargin the rounding itself, half a unit
// (5e-10) away at most, always lands; the neighbour on the number's side, a unit less that far,
// lands unless the number lies within the margin of the rounding, and the other never does;
// within the margin both neighbours are close calls. With fewer than nine decimals the one that
// lands is "%.pf" of the real, whose neighbours at p places lie 1e-8 away; with nine it is the
// number rounded, unless what lies below the ninth place is too close to half a unit there.
Choice choose_decimals(const NinthPlace& n, double margin) {
  const std::uint64_t half = n.place / 2;
  const bool up = n.place > 1 && n.rest >= half;
  const std::uint64_t nearest = n.units + (up ? 1 : 0);
  const std::uint64_t off = up ? n.place - n.rest : n.rest;  // from nearest, in units of n.unit
  const Choice rounded = without_trailing_zeros(nearest);
  Choice best = rounded;
  if (static_cast<double>(off) * n.unit > margin) {
    const Choice neighbour = without_trailing_zeros(up ? nearest - 1 : nearest + 1);
    if (neighbour.decimals < best.decimals) best = neighbour;
  } else {
    // A neighbour below zero, past the integer, has nine decimals: it changes nothing.
    const bool fewer_below =
        nearest > 0 && without_trailing_zeros(nearest - 1).decimals < best.decimals;
    if (fewer_below || without_trailing_zeros(nearest + 1).decimals < best.decimals) {
      return {kUndecided, 0};
    }
  }
  if (best.decimals < kNinthPlace || n.place == 1) return best;
  const std::uint64_t off_half = n.rest > half ? n.rest - half : half - n.rest;
  if (static_cast<double>(off_half) * n.unit <= margin) return {kUndecided, 0};
  return {kNinthPlace, nearest};
}

// The number whose integer and nine decimals are `ninth` units of 10^-9, and `rest` of `place`
// units of `unit` below them, rounded to the decimals chosen for it.
bool fixed_on_ninth_place(bool negative, std::uint64_t ninth, std::uint64_t rest,
                          std::uint64_t place, double unit, double margin, FixedNumber& out) {
  constexpr std::uint64_t kOne = integer_ten_to_the(kNinthPlace);
  const Choice choice = choose_decimals({ninth % kOne, rest, place, unit}, margin);
  if (choice.decimals == kUndecided) return false;
  out.negative = negative;
  out.integer = ninth / kOne;
  out.decimals = choice.decimals;
  out.decimal_units = choice.units;
  if (choice.units == integer_ten_to_the(choice.decimals)) {  // rounded up to the next integer
    ++out.integer;
    out.decimal_units = 0;
  }
  return true;
}

}  // namespace

void fixed_with_every_digit(const ShortestDigits& digits, int integer_digits, FixedNumber& out) {
  const int places = digits.count - integer_digits;
  // The integer fits 64 bits, so its text fits kFixedNumberCapacity.
  VALIO_CHECK_BOUND(integer_digits <= kGreatestIntegerPowerOfTen);
  out.negative = digits.negative;
  out.integer = digits_value(digits, 0, integer_digits);
  out.decimals = std::max(places, 0);
  out.decimal_units = digits_value(digits, integer_digits, digits.count);
}

bool fixed_in_one_step(const ShortestDigits& digits, int integer_digits, double margin,
                       FixedNumber& out) {
  const int places = digits.count - integer_digits;
  if (places < kNinthPlace) {
    fixed_with_every_digit(digits, integer_digits, out);
    return true;
  }
  // The integer and nine decimals, and the digits below them, read apart: no division.
  const int ninth_end = integer_digits + kNinthPlace;
  const std::uint64_t ninth = digits_value(digits, 0, ninth_end);
  const std::uint64_t rest = digits_value(digits, ninth_end, digits.count);
  return fixed_on_ninth_place(digits.negative, ninth, rest,
                              integer_ten_to_the(places - kNinthPlace), ten_to_the(-places), margin,
                              out);
}

std::size_t copy_in_one_step(const ShortestDigits& digits, int integer_digits, double margin,
                             char* out) {
  constexpr int kMostIntegerDigits = 3;
  const char* d = digits.digits();
  const int places = digits.count - integer_digits;
  char* p = out;
  *p = '-';  // kept only when negative
  p += digits.negative ? 1 : 0;
  if (places <= 0) {  // the digits, and zeros after them up to the point
    for (int i = 0; i < integer_digits; ++i) p[i] = i < digits.count ? d[i] : '0';
    return static_cast<std::size_t>(p + integer_digits - out);
  }
  int decimals = places;
  bool round_up = false;
  if (places >= kNinthPlace) {
    // choose_decimals' answer where it is plain from the digits, what lies below the ninth place
    // neither within the margin of a whole unit there (a close call) nor of half a unit (a near
    // tie). A ninth decimal of 1 to 8: the rounding at the ninth place, as neither it nor its
    // neighbours there end in a zero (fewer decimals) and it carries no further. A ninth decimal
    // of 0: the truncation there, its trailing zeros gone, whichever way the rest rounds, as
    // either the rounding or its neighbour on the number's side ends in that zero.
    const int ninth = d[integer_digits + kNinthPlace - 1] - '0';
    const int rest_digits = places - kNinthPlace;  // at most 7: 17 digits, one before the point
    if (rest_digits == 0) {
      // The digits are the rounding itself; a neighbour a unit away is a close call, and ends in
      // a zero for a ninth decimal of 1 or 9.
      if (ninth < 2 || ninth > 8) return 0;
    } else {
      // In units of `place` below the ninth place, chosen without a branch (the rest is as
      // likely to round up as down): the distances to the nearer whole unit and to the half.
      const std::uint64_t place = integer_ten_to_the(rest_digits);
      const std::uint64_t rest = eight_digits_value(d + integer_digits + kNinthPlace, rest_digits);
      const std::uint64_t half = place / 2;
      const std::uint64_t off = std::min(rest, place - rest);
      const auto from_half = static_cast<std::int64_t>(rest - half);
      const auto off_half = static_cast<std::uint64_t>(from_half < 0 ? -from_half : from_half);
      const double margin_in_places = margin * 1e9 * static_cast<double>(place);
      if (ninth > 8 || static_cast<double>(off) <= margin_in_places ||
          static_cast<double>(off_half) <= margin_in_places) {
        return 0;
      }
      round_up = rest >= half && ninth > 0;
    }
    decimals = kNinthPlace;
    if (ninth == 0) {
      for (decimals = kNinthPlace - 1; decimals > 0 && d[integer_digits + decimals - 1] == '0';) {
        --decimals;
      }
    }
  }
  // The integer digits, the point, then the decimals: fixed-size copies, whose bytes past the
  // number (the point too, with no decimals) are written over or left beyond its end.
  std::memcpy(p, d, kMostIntegerDigits + 1);
  p[integer_digits] = '.';
  std::memcpy(p + integer_digits + 1, d + integer_digits, 16);
  p += integer_digits + (decimals > 0 ? 1 + decimals : 0);
  if (round_up) ++p[-1];
  return static_cast<std::size_t>(p - out);
}

bool fixed_from_scaled(bool negative, double scaled, double margin, FixedNumber& out) {
  VALIO_CHECK_BOUND(scaled >= 0 && scaled < kScaledBelow);
  // What lies below the ninth place, as a fraction of 2^32: a truncation by 2^-32 of a 10^-9
  // unit, far inside the margin.
  constexpr double kRestScale = 0x1p32;
  const auto ninth = static_cast<std::uint64_t>(scaled);
  const auto rest = static_cast<std::uint64_t>((scaled - static_cast<double>(ninth)) * kRestScale);
  return fixed_on_ninth_place(negative, ninth, rest, std::uint64_t{1} << 32,
                              ten_to_the(-kNinthPlace) / kRestScale, margin, out);
}

int one_step_decimals(const FixedNumber& fraction, double margin) {
  if (fraction.decimals < kNinthPlace) return fraction.decimals;
  if (!one_step_margin(margin)) return kUndecided;
  const std::uint64_t place = integer_ten_to_the(fraction.decimals - kNinthPlace);
  return choose_decimals({fraction.decimal_units / place, fraction.decimal_units % place, place,
                          ten_to_the(-fraction.decimals)},
                         margin)
      .decimals;
}

}  // namespace valio::detail
