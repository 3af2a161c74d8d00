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

// The printf format of a conversion alone, its length modifier replaced: "%-8.2lf".
struct ConversionFormat {
  static constexpr std::size_t kFlags = kFlagLetters.size();  // each flag once
  static constexpr std::size_t kNumber = 11;                  // any int: "-2147483648"
  static constexpr std::size_t kLengthModifier = 2;           // "ll"
  char text[1 + kFlags + kNumber + 1 + kNumber + kLengthModifier + 1 + 1];
};

// Builds the format of `conv` with the length modifier `length_text` ("", "L" or "ll").
void conversion_format(const Conversion& conv, const char* length_text, ConversionFormat& out);

}  // namespace valio::detail
