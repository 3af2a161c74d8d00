// SPDX-License-Identifier: MIT
#include "decimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "bounds.h"
#include "grouped_integer.h"
#include "integer_powers.h"
#include "little_endian.h"
#include "real_chars.h"
#include "ten_to_the.h"
#include "unsigned128.h"

namespace valio::detail {
namespace {

constexpr int kNinthPlace = 9;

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

// The two digits of each number from 0 to 99.
struct TwoDigits {
  char text[100][2];

  constexpr TwoDigits() : text() {
    for (int n = 0; n < 100; ++n) {
      text[n][0] = static_cast<char>('0' + n / 10);
      text[n][1] = static_cast<char>('0' + n % 10);
    }
  }
};

constexpr TwoDigits kTwoDigits;

// `decimals` digits of `units`, with leading zeros, written at `out`, two at a time from the
// right; nine of them as a group of five and a group of four, whose divisions run side by side.
void write_decimal_digits(std::uint32_t units, int decimals, char* out) {
  int i = decimals;
  if (i > 4) {
    std::uint32_t low = units % 10000;
    units /= 10000;
    std::memcpy(out + i - 2, kTwoDigits.text[low % 100], 2);
    std::memcpy(out + i - 4, kTwoDigits.text[low / 100], 2);
    i -= 4;
  }
  for (; i >= 2; i -= 2, units /= 100) std::memcpy(out + i - 2, kTwoDigits.text[units % 100], 2);
  if (i == 1) out[0] = static_cast<char>('0' + units);
}

std::size_t write_point_and_decimals(const FixedNumber& number, char* out) {
  if (number.decimals == 0) return 0;
  out[0] = '.';
  write_decimal_digits(number.decimal_units, number.decimals, out + 1);
  return 1 + static_cast<std::size_t>(number.decimals);
}

}  // namespace

ShortestDigits shortest_scientific_digits(double value) {
  // "-d.ddde-xx": a sign only when negative, a point only after more than one digit, and a sign
  // and two or three digits in the exponent, which is read from the end.
  ShortestDigits d;
  const char* end =
      real_to_chars(d.text, d.text + sizeof d.text, value, std::chars_format::scientific).ptr;
  // The exponent's last three characters, its sign first when it has two digits; no loop and
  // no branch on its length or sign, which come in any order.
  const bool three_digits = end[-4] != 'e';
  const char* e = end - (three_digits ? 5 : 4);
  const int magnitude =
      (three_digits ? (end[-3] - '0') * 100 : 0) + (end[-2] - '0') * 10 + (end[-1] - '0');
  d.exponent = e[1] == '-' ? -magnitude : magnitude;
  d.negative = d.text[0] == '-';
  d.first = d.negative ? 1 : 0;
  if (d.text + d.first + 1 < e) {  // ".ddd" after the first digit
    d.text[d.first + 1] = d.text[d.first];
    ++d.first;
  }
  d.count = static_cast<int>(e - d.digits());
  return d;
}

namespace {

// Up to eight digit characters at `text` as an integer, eight at once: the bytes taken as one
// little-endian word, the first digit the lowest byte, then combined in pairs, fours and eights
// by multiplication. The bytes past `n` (which must be readable) drop out before anything mixes
// them in, and the borrows of their '0' subtraction run away from the digits kept.
// The combination is fast_float's parse_eight_digits_unrolled (D. Lemire, "Number Parsing at a
// Gigabyte per Second", Software: Practice and Experience 51(8), 2021).
inline std::uint64_t eight_digits_value(const char* text, int n) {
  std::uint64_t word = load_little_endian<std::uint64_t>(text);
  word -= 0x3030303030303030;
  word <<= 8 * (8 - n);  // the first n digits, after 8 - n leading zeros
  word = word * 10 + (word >> 8);
  constexpr std::uint64_t kLow = 0x000000FF000000FF;
  return (((word & kLow) * (100 + (1000000ULL << 32))) +
          (((word >> 16) & kLow) * (1 + (10000ULL << 32)))) >>
         32;
}

// The digits from..to of a shortest text as an integer; positions outside the digits count as
// zeros (to at most 19 past from).
std::uint64_t digits_value(const ShortestDigits& d, int from, int to) {
  const int begin = std::max(from, 0);
  const int end = std::min(to, d.count);
  const char* p = d.digits() + begin;
  const int n = end - begin;  // at most 17, the digits there are
  std::uint64_t value = 0;
  if (n > 16) {
    value = eight_digits_value(p, 8) * 100000000 + eight_digits_value(p + 8, 8);
    value = value * integer_ten_to_the(n - 16) + eight_digits_value(p + 16, n - 16);
  } else if (n > 8) {
    value = eight_digits_value(p, 8) * integer_ten_to_the(n - 8) + eight_digits_value(p + 8, n - 8);
  } else if (n > 0) {
    value = eight_digits_value(p, n);
  }
  return to > d.count ? value * integer_ten_to_the(to - std::max(from, d.count)) : value;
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
  out.decimal_units = static_cast<std::uint32_t>(choice.units);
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
  out.decimal_units =
      static_cast<std::uint32_t>(digits_value(digits, integer_digits, digits.count));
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
  if (shift < kLeastShift || shift > kGreatestShift) return false;  // a subnormal's shift is 1075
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
      out.decimal_units = static_cast<std::uint32_t>(text % scale);
      out.decimals = p;
      return true;
    }
  }
  return false;
}

int one_step_decimals(Fraction fraction, double margin) {
  if (fraction.places < kNinthPlace) return fraction.places;
  if (!one_step_margin(margin)) return kUndecided;
  const std::uint64_t place = integer_ten_to_the(fraction.places - kNinthPlace);
  return choose_decimals(
             {fraction.units / place, fraction.units % place, place, ten_to_the(-fraction.places)},
             margin)
      .decimals;
}

std::size_t write_fixed_number(const FixedNumber& number, char* out) {
  std::size_t n = 0;
  if (number.negative) out[n++] = '-';
  if (number.integer < 100) {  // an engineering mantissa's, mostly: no call
    if (number.integer >= 10) {
      std::memcpy(out + n, kTwoDigits.text[number.integer], 2);
      n += 2;
    } else {
      out[n++] = static_cast<char>('0' + number.integer);
    }
  } else {
    n = static_cast<std::size_t>(
        std::to_chars(out + n, out + kFixedNumberCapacity, number.integer).ptr - out);
  }
  return n + write_point_and_decimals(number, out + n);
}

std::size_t write_grouped_fixed_number(const FixedNumber& number, char* out) {
  const std::size_t n = write_grouped_integer(number.integer, number.negative, out);
  return n + write_point_and_decimals(number, out + n);
}

}  // namespace valio::detail
