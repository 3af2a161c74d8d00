// SPDX-License-Identifier: MIT
#include "grouping.h"

#include <cstring>

#include "bounds.h"
#include "valio/detail/chars.h"

namespace valio::detail {
namespace {

// The position counted from, as a signed number so the walk below can pass zero.
long group_start(const char* text, std::size_t size, std::size_t last_digit) {
  for (std::size_t i = size; i-- > 0;) {
    if (text[i] == '.') return static_cast<long>(i) - 3;
  }
  if (last_digit == kLastDigit) {
    for (std::size_t i = size; i-- > 0;) {
      if (is_digit(text[i])) return static_cast<long>(i) - 2;
    }
    return 0;  // neither point nor digit: nothing to group
  }
  return static_cast<long>(last_digit) - 2;
}

}  // namespace

std::size_t group_digits(char* text, std::size_t size, std::size_t cap, std::size_t last_digit) {
  for (long k = group_start(text, size, last_digit); k > 0; k -= 3) {
    std::size_t at = static_cast<std::size_t>(k);
    if (!is_digit(text[at - 1])) continue;
    VALIO_CHECK_BOUND(size < cap);
    std::memmove(text + at + 1, text + at, size - at);
    text[at] = ',';
    ++size;
  }
  return size;
}

}  // namespace valio::detail
