// SPDX-License-Identifier: MIT
// Conversion specs taken apart: the one conversion a spec may hold and the literal text round it.
#pragma once

#include <cstddef>
#include <string_view>

#include "valio/detail/chars.h"
#include "valio/detail/spec_parse.h"
#include "valio/valio.h"

namespace valio::detail {

// The first of "eEfFgG" in the spec, or 0.
char real_letter(std::string_view spec);

// Writes `literal` with each "%%" undone into out[0, cap); returns the length. The literal must
// fit, which every build checks.
std::size_t unescape(std::string_view literal, char* out, std::size_t cap);

template <std::size_t N>
std::size_t unescape(std::string_view literal, char (&out)[N]) {
  return unescape(literal, out, N);
}

// The printf format of a conversion alone, its length modifier replaced: "%-8.2lf".
struct ConversionFormat {
  static constexpr std::size_t kFlags = 5;           // each of "-+ #0" once
  static constexpr std::size_t kNumber = 11;         // any int: "-2147483648"
  static constexpr std::size_t kLengthModifier = 2;  // "ll"
  char text[1 + kFlags + kNumber + 1 + kNumber + kLengthModifier + 1 + 1];
};

// Builds the format of `conv` with the length modifier `length_text` ("", "L" or "ll").
void conversion_format(const Conversion& conv, const char* length_text, ConversionFormat& out);

}  // namespace valio::detail
