// SPDX-License-Identifier: MIT
// The engineering form of a real: a mantissa from 1 to below 1000 with automatic decimals, a
// space, 'E' and an exponent that is a multiple of 3 ('12.345 E3', '-1.5 E-3', '0 E0').
#pragma once

#include <cstddef>
#include <string_view>

namespace valio::detail {

// The room the form takes at most: a mantissa of kFixedNumberCapacity and " E-324" in a word.
inline constexpr std::size_t kEngineeringCapacity = 48;

// Whether a formatted real carries an exponent letter, and so is written in engineering form.
bool holds_exponent(std::string_view formatted);

// Writes the engineering form of `value` (a float when `single`, whose arithmetic then runs at
// single precision) at `out`, which has kEngineeringCapacity bytes of room, the bytes past the
// form among them written over; returns its size. 0, writing nothing, when the value is not
// finite.
std::size_t write_engineering_form(double value, bool single, char* out);

}  // namespace valio::detail
