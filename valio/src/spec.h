// Conversion specs taken apart: the one conversion a spec may hold and the literal text round it.
#pragma once

#include <cstddef>
#include <string_view>

#include "valio/valio.h"

namespace valio::detail {

inline constexpr std::size_t kMaxSpecLength = 64;
inline constexpr int kMaxFieldWidth = 512;
inline constexpr int kMaxPrecision = 512;

enum class Length { none, hh, h, l, ll, L, j, z, t };

struct Conversion {
  std::string_view prefix;  // literal text before the conversion, still with its "%%"
  std::string_view flags;   // any of "-+ #0"
  int width = -1;           // -1: none
  int precision = -1;       // -1: none
  Length length = Length::none;
  char letter = 0;
  std::string_view suffix;  // literal text after it, still with its "%%"
};

// A plain loop: specs are a few characters long, too short to gain from memchr's set-up.
inline bool contains(std::string_view s, char c) {
  for (char x : s) {
    if (x == c) return true;
  }
  return false;
}
inline bool has_percent(std::string_view spec) {
  return contains(spec, '%');
}

// The first of "eEfFgG" in the spec, or 0; and where it is, or npos.
char real_letter(std::string_view spec);
std::size_t real_letter_at(std::string_view spec);

// The conversion `vpr` formats with: the full spec itself, or "%" and the bare spec. False when
// the spec holds no single well-formed conversion or exceeds the limits.
bool parse_spec(std::string_view spec, Conversion& conv);

// Whether the conversion's letter and length modifier fit the type code.
bool fits(const Conversion& conv, TypeCode code);

// Writes `literal` with each "%%" undone into `out` (room for literal.size()); returns the length.
std::size_t unescape(std::string_view literal, char* out);

// Builds the printf format of the conversion alone, with the length modifier `length_text`, into
// `out` (at least 32 bytes).
void conversion_format(const Conversion& conv, std::string_view length_text, char* out);

}  // namespace valio::detail
