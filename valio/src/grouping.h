// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace valio::detail {

// Puts a comma between groups of three integer digits of the value text `text` (of `size` bytes,
// in an array of `cap` with room for the commas), counted leftwards from its last '.' or, without
// one, from its last digit. A non-digit before a group boundary suppresses the comma there.
// Returns the new size; every build checks the commas fit.
std::size_t group_digits(char* text, std::size_t size, std::size_t cap);

// Copies the number text[0, size), an optional '-', digits and from `integer_end` on whatever
// follows them (a point and decimals), into `out` with a comma between groups of three integer
// digits, in one pass. `out` has room for the commas, a third of the digits; returns the size.
std::size_t copy_grouped(const char* text, std::size_t size, std::size_t integer_end, char* out);

// The room a grouped integer takes at most: a '-', 20 digits and 6 commas.
inline constexpr std::size_t kGroupedIntegerCapacity = 27;

// Writes `magnitude`, after a '-' when `negative`, with a comma between groups of three digits,
// at the start of `out`; returns its size. `out` has kGroupedIntegerCapacity bytes of room, and
// the bytes past the text, up to 16 from `out`, may be overwritten.
std::size_t write_grouped_integer(unsigned long long magnitude, bool negative, char* out);

}  // namespace valio::detail
