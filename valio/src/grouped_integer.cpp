// SPDX-License-Identifier: MIT
#include "grouped_integer.h"

#include <cstring>

namespace valio::detail {

namespace grouped_integer {

// Written straight into `out`, its size known from the digit count: the groups leftwards from its
// end, then the first group's digits without their leading zeros, then the sign.
std::size_t write_grouped_wide(unsigned long long magnitude, bool negative, char* out) {
  const std::size_t size =
      (negative ? 1u : 0u) + std::size_t{kGroupedWidths.width[digit_count(magnitude)]};
  char* end = out + size;
  for (; magnitude >= 1000; magnitude /= 1000) {
    end -= 4;
    std::memcpy(end, kCommaGroups.text[magnitude % 1000], 4);
  }
  const char* lead = kCommaGroups.text[magnitude];
  if (magnitude >= 100)
    *--end = lead[3], *--end = lead[2], *--end = lead[1];
  else if (magnitude >= 10)
    *--end = lead[3], *--end = lead[2];
  else
    *--end = lead[3];
  if (negative) *--end = '-';
  return size;
}

}  // namespace grouped_integer

}  // namespace valio::detail
