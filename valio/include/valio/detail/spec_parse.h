// SPDX-License-Identifier: MIT
// How a conversion spec is classified and taken apart: the rules `classify` and `parse_spec`
// follow, as constexpr functions, so that the typed front can apply them to a string literal at
// compile time (C++20) as the routines apply them at run time. Not part of the interface.
#pragma once

#include <cstddef>
#include <string_view>

#include "valio/detail/chars.h"
#include "valio/detail/type_table.h"
#include "valio/spec.h"

namespace valio::detail {

inline constexpr int kMaxFieldWidth = 512;
inline constexpr int kMaxPrecision = 512;

constexpr bool has_percent(std::string_view spec) {
  return contains(spec, '%');
}

inline constexpr std::string_view kRealLetters = "eEfFgG";

// The letters that decide a type code, as bits, looked up per character without branching: the
// specs are short, and a branch per letter costs more than the lookup.
enum LetterBit : unsigned char {
  kLetterC = 1,
  kLetterS = 2,
  kLetterDOrI = 4,
  kLetterU = 8,
  kRealLetter = 16,
  kLetterH = 32,
  kLetterLOrBigL = 64,
};

struct LetterTable {
  unsigned char bits[256] = {};
  constexpr LetterTable() {
    set("c", kLetterC);
    set("s", kLetterS);
    set("di", kLetterDOrI);
    set("u", kLetterU);
    set(kRealLetters, kRealLetter);
    set("h", kLetterH);
    set("lL", kLetterLOrBigL);
  }
  constexpr void set(std::string_view letters, LetterBit bit) {
    for (char c : letters) bits[static_cast<unsigned char>(c)] |= bit;
  }
};

inline constexpr LetterTable kLetters;

constexpr unsigned letter_bits(char c) {
  return kLetters.bits[static_cast<unsigned char>(c)];
}

// Reads a decimal number, leading zeros and all; a value past every limit stops growing, so a
// long run of digits cannot overflow.
constexpr int read_number(std::string_view s, std::size_t& i) {
  constexpr int kBeyondLimits = 10000;
  int value = 0;
  while (i < s.size() && is_digit(s[i])) {
    value = value * 10 + (s[i++] - '0');
    if (value > kBeyondLimits) value = kBeyondLimits;
  }
  return value;
}

constexpr Length read_length(std::string_view s, std::size_t& i) {
  auto at = [&](std::size_t k) { return i + k < s.size() ? s[i + k] : '\0'; };
  switch (at(0)) {
    case 'h':
      if (at(1) == 'h') return i += 2, Length::hh;
      return ++i, Length::h;
    case 'l':
      if (at(1) == 'l') return i += 2, Length::ll;
      return ++i, Length::l;
    case 'L':
      return ++i, Length::L;
    case 'j':
      return ++i, Length::j;
    case 'z':
      return ++i, Length::z;
    case 't':
      return ++i, Length::t;
    default:
      return Length::none;
  }
}

// Parses the conversion that starts just after a '%' at s[i]; leaves i after its letter.
constexpr bool read_conversion(std::string_view s, std::size_t& i, Conversion& conv) {
  std::size_t flags_start = i;
  while (i < s.size() && std::string_view("-+ #0").find(s[i]) != std::string_view::npos) ++i;
  conv.flags = s.substr(flags_start, i - flags_start);
  if (i < s.size() && is_digit(s[i])) {
    conv.width = read_number(s, i);
    if (conv.width > kMaxFieldWidth) return false;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    conv.precision = read_number(s, i);
    if (conv.precision > kMaxPrecision) return false;
  }
  conv.length = read_length(s, i);
  if (i == s.size()) return false;
  conv.letter = s[i++];
  return std::string_view("csdiueEfFgG").find(conv.letter) != std::string_view::npos;
}

// True when `literal` holds no conversion: every '%' is half of a "%%".
constexpr bool only_literal(std::string_view literal) {
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '%') continue;
    if (i + 1 == literal.size() || literal[i + 1] != '%') return false;
    ++i;
  }
  return true;
}

// Position of the '%' that starts the first conversion, or npos.
constexpr std::size_t first_conversion(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') continue;
    if (i + 1 < s.size() && s[i + 1] == '%') {
      ++i;
      continue;
    }
    return i;
  }
  return std::string_view::npos;
}

constexpr std::size_t real_letter_at(std::string_view spec) {
  for (std::size_t i = 0; i < spec.size(); ++i) {
    if (letter_bits(spec[i]) & kRealLetter) return i;
  }
  return std::string_view::npos;
}

// The conversion of a full spec, or of "%" and a bare one. False when the spec holds no single
// well-formed conversion or exceeds the limits.
constexpr bool parse_conversion(std::string_view spec, Conversion& conv) {
  if (spec.size() > kMaxSpecLength) return false;
  std::size_t i = 0;
  if (has_percent(spec)) {
    std::size_t at = first_conversion(spec);
    if (at == std::string_view::npos) return false;
    conv.prefix = spec.substr(0, at);
    i = at + 1;
  }
  if (!read_conversion(spec, i, conv)) return false;
  conv.suffix = spec.substr(i);
  return only_literal(conv.suffix);
}

// The conversion a bare real spec is formatted with: "%." + prec + "l" (double only) + its real
// letter + everything after that letter; whatever precedes the letter is not used, so it cannot
// make the format ill-formed. The precision is left to the search.
constexpr bool parse_bare_real(std::string_view spec, TypeCode code, Conversion& conv) {
  std::size_t at = real_letter_at(spec);
  conv.letter = spec[at];
  conv.suffix = spec.substr(at + 1);
  conv.length = is_single(code) ? Length::none : Length::l;
  return spec.size() <= kMaxSpecLength;
}

// Whether the conversion's letter and length modifier fit the type code.
constexpr bool fits(const Conversion& conv, TypeCode code) {
  switch (type_info(code).kind) {
    case Kind::character:
      return conv.letter == 'c' && conv.length == Length::none;
    case Kind::text:
      return conv.letter == 's' && conv.length == Length::none;
    case Kind::integer:
      return contains("diu", conv.letter);
    case Kind::real:
      return contains(kRealLetters, conv.letter) &&
             (conv.length == Length::none || conv.length == Length::l || conv.length == Length::L);
  }
  return false;
}

// What `classify` gives.
constexpr TypeCode classify_spec(std::string_view spec) {
  unsigned seen = 0;
  for (char c : spec) seen |= letter_bits(c);
  if (seen & kLetterC) return codes::kChar;
  if (seen & kLetterS) return codes::kText;
  int code = codes::kUnrecognised;
  if (seen & kLetterDOrI) code = codes::kInt16;
  if (seen & kLetterU) code = codes::kUint16;
  if (seen & kRealLetter) code = codes::kFloat;
  // 'h' narrows an integer by two codes (and makes a real or nothing unrecognised); 'l' or 'L'
  // widens an integer by two codes and a float to a double.
  if (seen & kLetterH) code -= codes::kInt16 - codes::kInt8;
  if (seen & kLetterLOrBigL) {
    code += code == codes::kFloat ? codes::kDouble - codes::kFloat : codes::kInt32 - codes::kInt16;
  }
  return static_cast<TypeCode>(code);
}

// What `parse_spec` gives.
constexpr Spec parse(std::string_view text) {
  Spec spec;
  spec.text = text;
  spec.code = classify_spec(text);
  spec.bare = !has_percent(text);
  if (!is_known(spec.code)) return spec;
  spec.accepted = spec.bare && is_real(spec.code)
                      ? parse_bare_real(text, spec.code, spec.conversion)
                      : parse_conversion(text, spec.conversion) && fits(spec.conversion, spec.code);
  return spec;
}

}  // namespace valio::detail
