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

}  // namespace valio::detail
