// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "real_chars.h"

namespace valio::detail {

// The decimals `prec` chooses for `value` formatted with the real conversion `letter`; `single`
// reads the text back at single precision (the value itself is then a float).
int search_precision(double value, bool single, char letter);

// Room for any text of a finite real under "%.pf" with p up to 10, or its shortest fixed text.
inline constexpr std::size_t kFixedTextCapacity = kRealTextCapacity;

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

// The text the 'f' search gives for a number known as decimal digits: digits[0, n), with the point
// after the first `integer_digits` of them (zeros fill in when there are fewer), negative when
// `negative`. The number stands for a real that lies within `margin` of it (below 1e-10), which
// is what the search looks at: the decimals are found in one step, and 0 is returned, with
// nothing to trust in `out`, when a precision or the rounding at the one found is too close to
// call from the digits. `out` has room for kDecimalTextCapacity.
inline constexpr std::size_t kDecimalTextCapacity = 1 + 17 + 1 + 9 + 1;
std::size_t decimal_fixed_text(bool negative, const char* digits, std::size_t n,
                               std::size_t integer_digits, double margin, char* out);

}  // namespace valio::detail
