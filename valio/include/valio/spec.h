// SPDX-License-Identifier: MIT
// valio's conversion specs: the type codes by name, and a spec taken apart once.
//
// `vpr` and `VIN` take the spec as text and parse it themselves; a caller that writes or asks for
// many values under one spec can parse it once with `parse_spec` and hand the result to the pure
// layer (`format_value`, `layout_text`) instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "valio/export.h"

namespace valio {

using TypeCode = std::int8_t;

// The type codes, named after the variable each one stands for (see valio.h); any negative code
// is an unrecognised spec.
namespace codes {
inline constexpr TypeCode kChar = 0;
inline constexpr TypeCode kText = 1;
inline constexpr TypeCode kInt8 = 2;
inline constexpr TypeCode kUint8 = 3;
inline constexpr TypeCode kInt16 = 4;
inline constexpr TypeCode kUint16 = 5;
inline constexpr TypeCode kInt32 = 6;
inline constexpr TypeCode kUint32 = 7;
inline constexpr TypeCode kFloat = 8;
inline constexpr TypeCode kDouble = 9;
inline constexpr TypeCode kUnrecognised = -1;
}  // namespace codes

// The longest spec `vpr` and `VIN` take.
inline constexpr std::size_t kMaxSpecLength = 64;

namespace detail {

enum class Length : unsigned char { none, hh, h, l, ll, L, j, z, t };

// The one conversion of a spec and the literal text round it.
struct Conversion {
  std::string_view prefix;  // literal text before the conversion, still with its "%%"
  std::string_view flags;   // any of "-+ #0"
  int width = -1;           // -1: none
  int precision = -1;       // -1: none; for a bare real, what the precision search finds
  Length length = Length::none;
  char letter = 0;
  std::string_view suffix;  // literal text after it, still with its "%%"
};

}  // namespace detail

// A conversion spec, classified and parsed. It holds views into the spec's text, which must
// outlive it. Make one with `parse_spec`: the routines that take it trust what it says.
struct Spec {
  std::string_view text;                 // the spec as given
  TypeCode code = codes::kUnrecognised;  // what `cf` gives for it
  bool bare = false;                     // no '%' in it: "lf", "d", "le\n"
  bool accepted = false;                 // `vpr` and `VIN` use it; otherwise they refuse it
  detail::Conversion conversion;         // meaningful only when accepted

  char letter() const { return conversion.letter; }
};

// Classifies and parses `spec`; writes nothing.
VALIO_API Spec parse_spec(std::string_view spec);

}  // namespace valio
