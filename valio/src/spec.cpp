// SPDX-License-Identifier: MIT
#include "spec.h"

#include <cstdio>

#include "valio/detail/spec_parse.h"

namespace valio {
namespace detail {

char real_letter(std::string_view spec) {
  std::size_t at = real_letter_at(spec);
  return at == std::string_view::npos ? '\0' : spec[at];
}

void conversion_format(const Conversion& conv, const char* length_text, ConversionFormat& out) {
  char flags[ConversionFormat::kFlags + 1];
  std::size_t nflags = 0;
  for (std::size_t bit = 0; bit < kFlagLetters.size(); ++bit) {
    if (conv.flags & (1u << bit)) flags[nflags++] = kFlagLetters[bit];
  }
  flags[nflags] = '\0';
  char width[ConversionFormat::kNumber + 1] = "";
  char precision[1 + ConversionFormat::kNumber + 1] = "";
  if (conv.width >= 0) std::snprintf(width, sizeof width, "%d", conv.width);
  if (conv.precision >= 0) std::snprintf(precision, sizeof precision, ".%d", conv.precision);
  std::snprintf(out.text, sizeof out.text, "%%%s%s%s%.2s%c", flags, width, precision, length_text,
                conv.letter);
}

}  // namespace detail

TypeCode classify(std::string_view spec) {
  return detail::classify_spec(spec);
}

Spec parse_spec(std::string_view text) {
  return detail::parse(text);
}

}  // namespace valio
