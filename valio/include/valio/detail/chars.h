// SPDX-License-Identifier: MIT
// Character tests on the short texts valio handles, independent of the locale.
#pragma once

#include <string_view>

namespace valio::detail {

inline constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// An ASCII letter in lower case; any other character as it is.
inline constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline constexpr bool is_hex_digit(char c) {
  return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'f');
}

// White space as isspace has it in the "C" locale, which the numeric scans skip.
inline constexpr bool is_scan_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first character at or after `p` that is not such white space.
inline constexpr const char* skip_scan_space(const char* p) {
  while (is_scan_space(*p)) ++p;
  return p;
}

// A plain loop: specs and value texts are a few characters long, too short to gain from memchr's
// set-up.
inline constexpr bool contains(std::string_view s, char c) {
  for (char x : s) {
    if (x == c) return true;
  }
  return false;
}

}  // namespace valio::detail
