// SPDX-License-Identifier: MIT
// A double as printf's "%.Nf" writes it in the "C" locale: no grouping, '.' as the decimal point.
// The result lines and the CSV output are written so, whatever the locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace steamhp {

// The most decimals asked for: the results' four, or the ten valio's prec can choose.
inline constexpr int kMaxFixedDecimals = 10;

// Room for any double's text: a sign, every integer digit of the largest double, the point and
// the decimals; "-inf" and "-nan" are shorter.
struct FixedText {
  char data[1 + 309 + 1 + kMaxFixedDecimals];
  std::size_t size = 0;
  std::string_view view() const { return {data, size}; }
};

// "%.<decimals>f" of `value` (decimals from 0 to kMaxFixedDecimals) into `text`; "?" in the
// unlikely case it did not fit, which beats a half-written number.
std::string_view fixed_text(FixedText& text, double value, int decimals);

}  // namespace steamhp
