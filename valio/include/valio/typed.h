// SPDX-License-Identifier: MIT
// valio's typed front: `vpr` and `VIN` on the variable itself rather than on its address.
//
// The variable's C++ type is then known, and the spec must name that type: a spec whose type code
// (`classify`) differs from the variable's, in width or in kind, is refused and nothing is read
// or written. So the one way the address-and-spec routines go wrong, a spec naming a wider type
// than the variable, cannot happen here.
//
//   double pressure = 60;
//   valio::vpr("Steam pressure", pressure, "lf");    // Steam pressure = 60
//   std::int16_t count = -1234;
//   valio::vpr("Count", count, "d");                 // Count = -1,234
//   float ratio = 0.5f;
//   valio::vpr("Ratio", ratio, "lf");                // vpr ERROR  ("lf" names a double)
//
//   double stroke = 0;
//   valio::VIN("Stroke", stroke, "lf", 1.5, "in");   // Stroke [1.5 in] ? 12   stroke == 12
//   char name[40] = "abc";
//   valio::VIN("Name", name, "s", 0, "");            // Name [abc] ? xyz       name is "xyz"
//   std::int32_t strokes = 0;
//   valio::VIN("Strokes", strokes, "d", 1000, "");   // Strokes [VIN ERROR    ("d": int16_t)
//
// Each variable type with its type code and a bare spec of that code:
//
//   char     0  "c"      int8_t  2  "hd"     int16_t  4  "d"      int32_t  6  "ld"
//   char[N]  1  "s"      uint8_t 3  "hu"     uint16_t 5  "u"      uint32_t 7  "lu"
//   float    8  "f"      double  9  "lf"
//
// Any spec of the right code works, bare or full ("%8.2lf", "e", "%5d"). Text is a char array:
// `vpr` takes any that holds its terminator, `VIN` only one of at least `kTextCapacity` characters
// (a smaller one does not compile), since a reply may fill that much.
//
// A refused spec writes what an unrecognised spec writes in the address-and-spec routines: "vpr
// ERROR", or the label, " [" and "VIN ERROR" (each a line, and "cf ERROR" before it when the spec
// names no type at all), and the routine returns false; `format` gives an empty string.
//
// A `char*` does not compile, nor a `const char*` for `VIN`: a pointer carries no size, so the
// room for a reply cannot be checked, and a `char*` may as well be a character's address as a
// text's. Pass the array itself, or, to take the address-and-spec routine on purpose, convert the
// pointer: `static_cast<void*>(p)`. `vpr` and `format` take a `const char*` as a zero-terminated
// text, read up to its terminator as printf's "%s" reads it. Any other pointer, and an array of
// anything but char, which decays to one, selects the address-and-spec routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "valio/valio.h"

namespace valio {

// The type code of a variable of type T for the typed front; -1 when T is not one it takes.
template <typename T>
inline constexpr TypeCode type_code = std::is_same_v<T, char>            ? codes::kChar
                                      : std::is_same_v<T, std::int8_t>   ? codes::kInt8
                                      : std::is_same_v<T, std::uint8_t>  ? codes::kUint8
                                      : std::is_same_v<T, std::int16_t>  ? codes::kInt16
                                      : std::is_same_v<T, std::uint16_t> ? codes::kUint16
                                      : std::is_same_v<T, std::int32_t>  ? codes::kInt32
                                      : std::is_same_v<T, std::uint32_t> ? codes::kUint32
                                      : std::is_same_v<T, float>         ? codes::kFloat
                                      : std::is_same_v<T, double>        ? codes::kDouble
                                                                         : codes::kUnrecognised;

namespace detail {

template <typename T>
using if_typed = std::enable_if_t<(type_code<T> >= 0)>;

// P, the argument of a forwarding reference, without reference and cv: an array stays an array.
template <typename P>
using bare_t = std::remove_cv_t<std::remove_reference_t<P>>;

template <typename P>
using if_char_pointer = std::enable_if_t<std::is_same_v<bare_t<P>, char*>>;

template <typename P>
using if_any_char_pointer =
    std::enable_if_t<std::is_same_v<bare_t<P>, char*> || std::is_same_v<bare_t<P>, const char*>>;

// The routines under the typed front: `size` is the variable's size in bytes, so that a text
// variable's terminator is looked for only inside it.
VALIO_API bool vpr_variable(TypeCode code, std::size_t size, std::string_view label,
                            const void* address, std::string_view spec);
VALIO_API bool vin_variable(TypeCode code, std::size_t size, std::string_view label, void* address,
                            std::string_view spec, double default_value, std::string_view unit);
VALIO_API std::string format_variable(TypeCode code, std::size_t size, const void* address,
                                      std::string_view spec);

}  // namespace detail

template <typename T, typename = detail::if_typed<T>>
bool vpr(std::string_view label, const T& variable, std::string_view spec) {
  return detail::vpr_variable(type_code<T>, sizeof variable, label, &variable, spec);
}

template <std::size_t N>
bool vpr(std::string_view label, const char (&text)[N], std::string_view spec) {
  return detail::vpr_variable(codes::kText, N, label, text, spec);
}

// A pointer carries no size (see above); refused whether the spec is a text or parsed.
template <typename P, typename AnySpec, typename = detail::if_char_pointer<P>>
bool vpr(std::string_view label, P&& text, const AnySpec& spec) = delete;

template <typename T, typename = detail::if_typed<T>>
std::string format(const T& variable, std::string_view spec) {
  return detail::format_variable(type_code<T>, sizeof variable, &variable, spec);
}

template <std::size_t N>
std::string format(const char (&text)[N], std::string_view spec) {
  return detail::format_variable(codes::kText, N, text, spec);
}

// A pointer carries no size (see above).
template <typename P, typename AnySpec, typename = detail::if_char_pointer<P>>
std::string format(P&& text, const AnySpec& spec) = delete;

template <typename T, typename = detail::if_typed<T>>
bool VIN(std::string_view label, T& variable, std::string_view spec, double default_value,
         std::string_view unit) {
  return detail::vin_variable(type_code<T>, sizeof variable, label, &variable, spec, default_value,
                              unit);
}

template <std::size_t N, std::enable_if_t<(N >= kTextCapacity), int> = 0>
bool VIN(std::string_view label, char (&text)[N], std::string_view spec, double default_value,
         std::string_view unit) {
  return detail::vin_variable(codes::kText, N, label, text, spec, default_value, unit);
}

// A reply may be longer than a text variable under kTextCapacity characters can hold.
template <std::size_t N, std::enable_if_t<(N < kTextCapacity), int> = 0>
bool VIN(std::string_view label, char (&text)[N], std::string_view spec, double default_value,
         std::string_view unit) = delete;

// A pointer carries no size (see above); refused whether the spec is a text or parsed.
template <typename P, typename AnySpec, typename = detail::if_any_char_pointer<P>>
bool VIN(std::string_view label, P&& text, const AnySpec& spec, double default_value,
         std::string_view unit) = delete;

}  // namespace valio
