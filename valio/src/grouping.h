// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace valio::detail {

// Puts a comma between groups of three integer digits of the value text `text` (of `size` bytes,
// in an array with room for the commas), counted leftwards from its last '.' or, without one, from
// the digit at `last_digit` (npos: the text's last digit). A non-digit before a group boundary
// suppresses the comma there. Returns the new size; every build checks the commas fit.
std::size_t group_digits(char* text, std::size_t size, std::size_t cap, std::size_t last_digit);

template <std::size_t N>
std::size_t group_digits(char (&text)[N], std::size_t size, std::size_t last_digit) {
  return group_digits(text, size, N, last_digit);
}

inline constexpr std::size_t kLastDigit = static_cast<std::size_t>(-1);

}  // namespace valio::detail
