// SPDX-License-Identifier: MIT
// A fixed number: a sign, an integer and its decimals as an integer. The one shape every route
// of decimals.h reads a number's decimals in and answers with, and its text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace valio::detail {

// A number with `decimals` places: `decimal_units` of 10^-decimals below its integer. A route's
// answer has 0 to 9 places (the number rounded to the decimals the search finds); the shortest
// text's decimals that the one step reads have up to 18; the exact "%.pf" digits up to 19.
struct FixedNumber {
  bool negative = false;
  std::uint64_t integer = 0;
  std::uint64_t decimal_units = 0;
  int decimals = 0;
};

// "-123.45": the sign, the integer, the point and the decimals when there are any. Returns the
// size; `out` has room for kFixedNumberCapacity, which holds up to nine places grouped, or
// 1 + 20 + 1 + decimals bytes.
inline constexpr std::size_t kFixedNumberCapacity = 1 + 20 + 6 + 1 + 9;
std::size_t write_fixed_number(const FixedNumber& number, char* out);

// The same with a comma between groups of three integer digits ("-1,234.5").
std::size_t write_grouped_fixed_number(const FixedNumber& number, char* out);

// `count` digits of `units` (below 10^count, count up to 19), leading zeros included, at
// out[0, count).
void write_decimal_digits(std::uint64_t units, int count, char* out);

}  // namespace valio::detail
