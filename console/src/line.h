// SPDX-License-Identifier: MIT
// The rules of a reply line, over any source of bytes.
#pragma once

#include <cstddef>

namespace valio::console::detail {

// Takes bytes from `next_byte` (a bool(char&) that is false at the end of input) up to and
// including the newline, keeping at most cap - 1 of them in `line`, NUL-terminated, without the
// newline and without a '\r' just before it. Returns the number of bytes kept.
template <typename NextByte>
std::size_t take_line(NextByte&& next_byte, char* line, std::size_t cap) {
  std::size_t kept = 0;
  bool cut = false;  // whether bytes were dropped, so a trailing '\r' is not among the kept ones
  char c;
  while (next_byte(c) && c != '\n') {
    if (kept + 1 < cap) {
      line[kept++] = c;
    } else {
      cut = true;
    }
  }
  if (!cut && kept > 0 && line[kept - 1] == '\r') --kept;
  line[kept] = '\0';
  return kept;
}

}  // namespace valio::console::detail
