// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace valio::detail {

// The decimals `prec` chooses for `value` formatted with the real conversion `letter`; `single`
// reads the text back at single precision (the value itself is then a float).
int search_precision(double value, bool single, char letter);

// Room for any text of a finite real under "%.pf" with p up to 10, or its shortest fixed text.
inline constexpr std::size_t kFixedTextCapacity = 400;

// search_precision for an 'f' conversion of a finite value, which also writes the value with the
// decimals found, the same text as "%.pf", into out[0, cap), cap at least kFixedTextCapacity (every
// build checks). Returns the text's length and puts the decimals in `precision`.
std::size_t search_fixed_precision(double value, bool single, char* out, std::size_t cap,
                                   int& precision);

template <std::size_t N>
std::size_t search_fixed_precision(double value, bool single, char (&out)[N], int& precision) {
  static_assert(N >= kFixedTextCapacity, "room for any fixed text");
  return search_fixed_precision(value, single, out, N, precision);
}

}  // namespace valio::detail
