// SPDX-License-Identifier: MIT
// The shortest scientific digits of a double, as std::to_chars writes them, and the digits read
// back as integers, eight at a time. The routes of decimals.h start from them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "integer_powers.h"
#include "little_endian.h"

namespace valio::detail {

// The shortest scientific digits of a finite double, those of std::to_chars: `count` digits (1 to
// 17, no trailing zero unless it is zero), the first worth 10^exponent. They are kept in the
// text to_chars wrote, made contiguous by moving the first digit onto the point, with room to
// read a word past the last.
struct ShortestDigits {
  bool negative = false;
  int count = 1;
  int exponent = 0;
  int first = 0;  // where the digits start in `text`
  char text[32];

  const char* digits() const { return text + first; }
};

ShortestDigits shortest_scientific_digits(double value);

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
inline std::uint64_t digits_value(const ShortestDigits& d, int from, int to) {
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

}  // namespace valio::detail
