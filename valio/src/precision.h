#pragma once

#include <cstddef>

namespace valio::detail {

// The decimals `prec` chooses for `value` formatted with the real conversion `letter`; `single`
// reads the text back at single precision (the value itself is then a float).
int search_precision(double value, bool single, char letter);

// Room for any text of a finite real under "%.pf" with p up to 10, or its shortest fixed text.
inline constexpr std::size_t kFixedTextCapacity = 400;

// search_precision for an 'f' conversion of a finite value, which also writes the value with the
// decimals found, the same text as "%.pf", into `out` (room for kFixedTextCapacity characters).
// Returns the text's length and puts the decimals in `precision`.
std::size_t search_fixed_precision(double value, bool single, char* out, int& precision);

}  // namespace valio::detail
