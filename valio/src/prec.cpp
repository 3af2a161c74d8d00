// SPDX-License-Identifier: MIT
// The precision search. For the 'f' and 'e' conversions (and 'g', which rounds as 'e' does) it
// is answered mostly from one shortest round-trip conversion: the digits of that text bound the
// answer, and how far the text lies from its own rounding to fewer digits tells which smaller
// precisions can land within the tolerance. Only a precision too close to call is tried the long
// way, with the exact conversions of real_chars.h, which write printf's texts and read them back.
// The routes, their preconditions and margins: docs/decimals.md.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bounds.h"
#include "decimals.h"
#include "fixed_number.h"
#include "grouping.h"
#include "integer_powers.h"
#include "one_step.h"
#include "prec.h"
#include "real_chars.h"
#include "ten_to_the.h"
#include "text_buffer.h"
#include "valio/detail/spec_parse.h"
#include "valio/valio.h"
#include "variable.h"

namespace valio {
namespace detail {
namespace {

constexpr int kNoPrecision = 10;  // what the search gives when no precision up to 9 reproduces

bool lands_within_tolerance(double value, bool single, double back) {
  if (single) back = static_cast<float>(back);
  return std::fabs(value - back) < kTolerance;
}

// One step of the search: the text of "%.pf" or "%.pe", written by real_to_chars, read back as
// strtod reads it, correctly rounded.
bool exact_step_lands(double value, bool single, std::chars_format form, int p) {
  char text[kFixedTextCapacity];
  const char* end = real_to_chars(text, text + sizeof text, value, form, p).ptr;
  double back = 0;
  real_from_chars(text, end, back, std::chars_format::general);
  return lands_within_tolerance(value, single, back);
}

// The shortest text in `form` that reads back as the value at its own precision: of the texts
// with the fewest digits, the closest to the value.
using Shortest = TextBuffer<kFixedTextCapacity>;

void write_shortest(double value, bool single, std::chars_format form, Shortest& s) {
  s.commit(single ? real_to_chars(s.end(), s.limit(), static_cast<float>(value), form).ptr
                  : real_to_chars(s.end(), s.limit(), value, form).ptr);
}

constexpr int kDigits = 18;

// The digits of a shortest text that precisions keep or drop, for one conversion.
struct PrecisionDigits {
  int needed = 0;           // the least precision that keeps them all
  int kept_at_0 = 0;        // how many precision 0 keeps: none of the decimals for 'f', one for 'e'
  std::uint64_t first = 0;  // the first 18, as an integer
  unsigned char digit[kDigits]{};  // the same one by one
  double unit = 1e-18;             // what one in the last of the 18 is worth
};

constexpr std::uint64_t power_of_ten(int n) {
  return integer_ten_to_the(n);
}

// The first 18 of the n digits at `text` into `d`, one by one and as an integer.
void store_first_digits(const char* text, std::size_t n, PrecisionDigits& d) {
  std::size_t count = n < kDigits ? n : kDigits;
  for (std::size_t i = 0; i < count; ++i) {
    d.digit[i] = static_cast<unsigned char>(text[i] - '0');
    d.first = d.first * 10 + d.digit[i];
  }
  d.first *= power_of_ten(static_cast<int>(kDigits - count));
}

// For 'f': the decimals of "-ddd.ddd".
PrecisionDigits fixed_digits(const Shortest& s) {
  PrecisionDigits d;
  const char* end = s.data() + s.size();
  // memchr: a huge value's text has some 300 integer digits and no point.
  const char* point = static_cast<const char*>(std::memchr(s.data(), '.', s.size()));
  if (point == nullptr) return d;
  d.needed = static_cast<int>(end - point - 1);
  store_first_digits(point + 1, static_cast<std::size_t>(d.needed), d);
  return d;
}

// For 'e': the significant digits of "-d.ddde-xx", the first of them worth 10^xx.
PrecisionDigits exponent_digits(const Shortest& s) {
  PrecisionDigits d;
  d.kept_at_0 = 1;
  char significant[kDigits];
  std::size_t n = 0;
  const char* c = s.data() + (s[0] == '-' ? 1 : 0);
  for (; *c != 'e'; ++c) {
    if (*c != '.' && n < kDigits) significant[n++] = *c;
  }
  int exponent = 0;
  std::from_chars(c + (c[1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  d.needed = static_cast<int>(n) - 1;
  store_first_digits(significant, n, d);
  d.unit = ten_to_the(exponent - (kDigits - 1));
  return d;
}

// The shortest text rounded to the first n of its digits (n up to 10): how far that lies from it,
// within one unit of the 18th digit, and the n digits rounded, as an integer. `kept` is those n
// digits before rounding.
struct Rounding {
  double distance;
  std::uint64_t digits;
};

Rounding round_shortest(const PrecisionDigits& d, std::uint64_t kept, int n) {
  std::uint64_t unit = power_of_ten(kDigits - n);
  std::uint64_t rest = d.first - kept * unit;
  bool up = rest >= unit - rest;
  return {static_cast<double>(up ? unit - rest : rest) * d.unit, kept + (up ? 1 : 0)};
}

// The one-step decimals of one_step.h, from the first 18 decimals of a shortest fixed text.
int fixed_one_step_decimals(const PrecisionDigits& d, double margin) {
  const int places = std::min(d.needed, kDigits);
  return detail::one_step_decimals(
      FixedNumber{false, 0, d.first / power_of_ten(kDigits - places), places}, margin);
}

// What the plain search (format at each precision, read back, compare) gives for a finite value
// under 'f' (fixed) or 'e' (scientific), from the shortest text D in that form.
//
// Every precision that keeps all of D's digits writes a text at least as close to the value as
// D, so it reads back as the value itself, except perhaps for a power of two, whose gap below is
// half the gap above: under 'e' such a text can fall outside on the narrow side (under 'f' none
// does, the tests check every power of two), so those are tried. Every smaller precision reads
// back as another real, which lies within 1.5 gaps of the value's precision of D's distance from
// its own rounding: the tolerance decides at once unless that distance is within a margin of it.
// When even the narrower gap round the value exceeds the tolerance, only the value itself lands.
// A precision whose text has the value of the one tried just before reads back the same, so the
// long way is taken a few times at most.
int shortest_search(double value, bool single, std::chars_format form, const PrecisionDigits& d) {
  int binary_exponent;
  const bool trust_shortest =
      form == std::chars_format::fixed || std::fabs(std::frexp(value, &binary_exponent)) != 0.5;
  const double gap = gap_bound(value, single);
  if (trust_shortest && lands_with_every_digit(gap)) return std::min(d.needed, kNoPrecision);
  const double margin = shortest_margin(gap);
  if (form == std::chars_format::fixed) {
    const int found = fixed_one_step_decimals(d, margin);
    if (found != kUndecided) return found;
  }
  std::uint64_t kept = 0;
  for (int i = 0; i < d.kept_at_0; ++i) kept = kept * 10 + d.digit[i];
  bool tried_previous = false;
  std::uint64_t previous_digits = 0;
  for (int p = 0; p < kNoPrecision; ++p) {
    if (p >= d.needed) {
      if (trust_shortest || exact_step_lands(value, single, form, p)) return p;
      continue;
    }
    int n = p + d.kept_at_0;
    if (p > 0) kept = kept * 10 + d.digit[n - 1];
    Rounding r = round_shortest(d, kept, n);
    if (r.distance + margin < kTolerance) return p;
    bool close_call = r.distance - margin <= kTolerance;
    // The shortest text rounds as the value does while it keeps two more digits.
    bool same_as_previous = tried_previous && p + 2 <= d.needed && r.digits == 10 * previous_digits;
    if (close_call && !same_as_previous && exact_step_lands(value, single, form, p)) return p;
    tried_previous = close_call;
    previous_digits = r.digits;
  }
  return kNoPrecision;
}

// "%.pg" keeps max(p, 1) significant digits, as "%.(max(p, 1) - 1)e" does, and reads back the same.
int general_from_exponent(int e_precision) {
  if (e_precision == 0) return 0;
  return e_precision < kNoPrecision - 1 ? e_precision + 1 : kNoPrecision;
}

// Adds one in the last place of the digits text[begin, end), past a point; a carry out of the
// first digit puts a '1' before it. Returns the new end.
std::size_t round_up(char* text, std::size_t begin, std::size_t end) {
  for (std::size_t i = end; i-- > begin;) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return end;
    }
    text[i] = '0';
  }
  std::memmove(text + begin + 1, text + begin, end - begin);
  text[begin] = '1';
  return end + 1;
}

// The shortest fixed text cut to p decimals and rounded, which is "%.pf" of the value when it
// drops at least two of the shortest text's decimals: the value and the shortest text then round
// alike, for a half-way point between them would be a shorter text that reads back.
std::size_t write_rounded_shortest(const Shortest& s, const PrecisionDigits& d, int p, char* out) {
  std::size_t point = s.size() - static_cast<std::size_t>(d.needed) - 1;
  std::size_t end = p > 0 ? point + 1 + static_cast<std::size_t>(p) : point;
  std::memcpy(out, s.data(), end);
  std::size_t begin = s[0] == '-' ? 1 : 0;
  return d.digit[p] >= 5 ? round_up(out, begin, end) : end;
}

std::size_t write_fixed(double value, const Shortest& s, const PrecisionDigits& d, int p,
                        char* out) {
  if (p == d.needed) {
    std::memcpy(out, s.data(), s.size());
    return s.size();
  }
  if (p + 2 <= d.needed) return write_rounded_shortest(s, d, p, out);
  return static_cast<std::size_t>(
      real_to_chars(out, out + kFixedTextCapacity, value, std::chars_format::fixed, p).ptr - out);
}

std::size_t write_zero(double value, char* out) {
  std::size_t n = 0;
  if (std::signbit(value)) out[n++] = '-';
  out[n++] = '0';
  return n;
}

// The real letter of the spec's conversion (see deciding_real_letter_at), or 0.
char real_letter(std::string_view spec) {
  std::size_t at = deciding_real_letter_at(spec);
  return at == std::string_view::npos ? '\0' : spec[at];
}

}  // namespace

int search_precision(double value, bool single, char letter) {
  // No text reads back within the tolerance of an infinity or a NaN: their difference is NaN.
  if (!std::isfinite(value)) return kNoPrecision;
  Shortest s;
  switch (letter) {
    case 'f':
    case 'F': {
      const FixedRoute route = fixed_route(value, single);
      if (route == FixedRoute::zero) return 0;
      FixedNumber number;
      if (fixed_number_by_route(route, value, number)) return number.decimals;
      write_shortest(value, single, std::chars_format::fixed, s);
      return shortest_search(value, single, std::chars_format::fixed, fixed_digits(s));
    }
    case 'e':
    case 'E':
      write_shortest(value, single, std::chars_format::scientific, s);
      return shortest_search(value, single, std::chars_format::scientific, exponent_digits(s));
    default:
      return general_from_exponent(search_precision(value, single, 'e'));
  }
}

std::size_t search_fixed_precision(double value, bool single, char* out, std::size_t cap,
                                   int& precision) {
  VALIO_CHECK_BOUND(cap >= kFixedTextCapacity);
  if (below_tolerance(value)) {
    precision = 0;
    return write_zero(value, out);
  }
  Shortest s;
  write_shortest(value, single, std::chars_format::fixed, s);
  PrecisionDigits d = fixed_digits(s);
  precision = shortest_search(value, single, std::chars_format::fixed, d);
  return write_fixed(value, s, d, precision, out);
}

std::size_t grouped_fixed_text(double value, char* out) {
  const FixedRoute route = fixed_route(value, false);
  if (route == FixedRoute::zero) return write_zero(value, out);
  if (route == FixedRoute::huge_integer) {
    // No decimals: the whole shortest fixed text is the integer part.
    char digits[kFixedTextCapacity];
    const std::size_t n = static_cast<std::size_t>(
        real_to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr -
        digits);
    return copy_grouped(digits, n, n, out);
  }
  FixedNumber number;
  return fixed_number_by_route(route, value, number) ? write_grouped_fixed_number(number, out) : 0;
}

}  // namespace detail

int prec(const void* address, TextArg spec) {
  TypeCode code = cf(spec);
  if (!detail::is_real(code) || address == nullptr) return 0;
  return detail::search_precision(detail::load_real(address, code), detail::is_single(code),
                                  detail::real_letter(spec));
}

}  // namespace valio
