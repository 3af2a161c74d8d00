// SPDX-License-Identifier: MIT
#include "shortest_digits.h"

#include <charconv>

#include "real_chars.h"

namespace valio::detail {

ShortestDigits shortest_scientific_digits(double value) {
  // "-d.ddde-xx": a sign only when negative, a point only after more than one digit, and a sign
  // and two or three digits in the exponent, which is read from the end.
  ShortestDigits d;
  const char* end =
      real_to_chars(d.text, d.text + sizeof d.text, value, std::chars_format::scientific).ptr;
  // The exponent's last three characters, its sign first when it has two digits; no loop and
  // no branch on its length or sign, which come in any order.
  const bool three_digits = end[-4] != 'e';
  const char* e = end - (three_digits ? 5 : 4);
  const int magnitude =
      (three_digits ? (end[-3] - '0') * 100 : 0) + (end[-2] - '0') * 10 + (end[-1] - '0');
  d.exponent = e[1] == '-' ? -magnitude : magnitude;
  d.negative = d.text[0] == '-';
  d.first = d.negative ? 1 : 0;
  if (d.text + d.first + 1 < e) {  // ".ddd" after the first digit
    d.text[d.first + 1] = d.text[d.first];
    ++d.first;
  }
  d.count = static_cast<int>(e - d.digits());
  return d;
}

}  // namespace valio::detail
