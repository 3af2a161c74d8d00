// SPDX-License-Identifier: MIT
// valio's typed front: `vpr`, `VIN` and `format` on the variable itself rather than on its
// address.
//
// As in {fmt}, the variable's C++ type decides what is read and written: its width and
// signedness. The spec's conversion letter says how it is written ('d', 'i' or 'u' an integer;
// 'f', 'e' or 'g' in either case a real; 'c' a character; 's' a text), and its length modifier
// may be left out: "d" writes any integer whole, grouped, and `VIN` into an `int` under "d" reads
// an `int`. A conversion that contradicts the type is refused and nothing is read or written: a
// letter of another kind ("d" for a double, "s" for an int), 'u' for a signed integer, or a length
// modifier that names another width ("hd" for an int, "lf" for a float, "lld" for a 32-bit int).
// (In C++20 a constant spec that would be refused does not compile; see below.)
//
//   double pressure = 60;
//   valio::vpr("Steam pressure", pressure, "lf");    // Steam pressure = 60
//   int count = -1234567;
//   valio::vpr("Count", count, "d");                 // Count = -1,234,567
//   float ratio = 0.5f;
//   valio::vpr("Ratio", ratio, "lf");                // vpr ERROR  ("lf" names a double)
//
//   double stroke = 0;
//   valio::VIN("Stroke", stroke, "lf", 1.5, "in");   // Stroke [1.5 in] ? 12   stroke == 12
//   char name[40] = "abc";
//   valio::VIN("Name", name, "s", 0, "");            // Name [abc] ? xyz       name is "xyz"
//   std::int32_t strokes = 0;
//   valio::VIN("Strokes", strokes, "hd", 1000, "");  // Strokes [VIN ERROR    ("hd": a short)
//
// The variable types, and the length modifiers each takes besides none: printf's for its width,
// and the address form's 'h' for one byte and 'l' or 'L' for four, so that its specs work here
// too (docs/library.md has the whole table):
//
//   char                        'c'
//   signed char, unsigned char  'hh' 'h'   (int8_t, uint8_t; never grouped)
//   short, unsigned short       'h'        (int16_t, uint16_t)
//   int, unsigned               'l' where they are 32 bits
//   long, long long, size_t,    by their width: 'l', 'll', 'j', 'z', 't' where it matches
//   int64_t, uint64_t           (a 64-bit integer in its full range, grouped)
//   float                       none
//   double                      'l' 'L'
//   char[N], std::string        none: 's'; a std::string_view too, for `vpr` and `format` only
//
// `bool`, `long double`, enums and the wide character types are not taken: the compiler's message
// names the type. Any spec of the right kind works, bare or full ("%8.2lf", "e", "%5d").
//
// Text is a char array, a std::string or (written only) a std::string_view: `vpr` takes any array
// that holds its terminator, `VIN` only one of at least `kTextCapacity` characters (a smaller one
// does not compile), since a reply may fill that much. A std::string is written as "s" writes an
// array, up to its first NUL, a std::string_view whole; `VIN` shows a std::string's current text
// as the default and replaces it with a reply of at most 39 characters, as it fills an array.
//
// Each routine also takes the caller's stream first, as the address-and-spec ones do:
// `valio::vpr(stderr, "Total", total, "lf")`, `valio::vpr(output, ...)` with a console::Output,
// `valio::VIN(stdin, stdout, "Stroke", stroke, "lf", 1.5, "in")` or with a console::Input and a
// console::Output.
//
// A refused spec writes what an unrecognised spec writes in the address-and-spec routines: "vpr
// ERROR", or the label, " [" and "VIN ERROR" (each a line, and "cf ERROR" before it when the spec
// names no type at all), and the routine returns false; `format` gives an empty string.
//
// In C++20 a constant spec is checked at compile time instead, as {fmt} checks its format
// strings: a string literal or a const char array, a std::string_view that is const or a
// temporary (`constexpr std::string_view`, "lf"sv), a `constexpr const char*`. The compiler's
// message names the reason: `the_letter_does_not_fit_the_variable_type` with the letter and the
// variable's type, `the_spec_holds_a_second_conversion`, `the_spec_holds_a_malformed_conversion`,
// `the_spec_names_no_type` and the like. Any other spec (a std::string, a std::string_view or
// `const char*` variable, a char array) is checked when the call runs, as in C++17. A const
// std::string_view known only at run time is taken for a constant and does not compile: pass it
// as `valio::runtime(spec)`.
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
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "valio/detail/spec_parse.h"
#include "valio/valio.h"

namespace valio {

namespace detail {

// The character types that are neither a `char` nor an integer here.
template <typename T>
inline constexpr bool is_wide_character =
    std::is_same_v<T, wchar_t> ||
#if defined(__cpp_char8_t)
    std::is_same_v<T, char8_t> ||
#endif
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

// The integer types, by width and signedness, whatever their name: `long` is 32 bits on some
// platforms and 64 on others, `std::size_t` as wide as the platform's addresses.
template <typename T>
constexpr TypeCode integer_code() {
  constexpr bool is_signed = std::is_signed_v<T>;
  switch (sizeof(T)) {
    case 1:
      return is_signed ? codes::kInt8 : codes::kUint8;
    case 2:
      return is_signed ? codes::kInt16 : codes::kUint16;
    case 4:
      return is_signed ? codes::kInt32 : codes::kUint32;
    case 8:
      return is_signed ? codes::kInt64 : codes::kUint64;
    default:
      return codes::kUnrecognised;
  }
}

template <typename T>
inline constexpr bool is_plain_integer = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                         !std::is_same_v<T, char> && !is_wide_character<T>;

// The types the typed front refuses with a message of their own rather than leave to the
// address-and-spec routines, as each would otherwise be read as another.
template <typename T>
inline constexpr bool is_refused_type = std::is_same_v<T, bool> || std::is_same_v<T, long double> ||
                                        std::is_enum_v<T> || is_wide_character<T>;

}  // namespace detail

// A spec checked when the call runs whatever it is, as {fmt}'s fmt::runtime: for a text that C++20
// would take for a constant but that is known only then (a const std::string_view of the user's).
struct RuntimeSpec {
  std::string_view text;
  constexpr operator std::string_view() const { return text; }  // NOLINT: on purpose
};
constexpr RuntimeSpec runtime(TextArg spec) {
  return {spec};
}

// The type code of a variable of type T for the typed front; -1 when T is not one it takes.
template <typename T>
inline constexpr TypeCode type_code = std::is_same_v<T, char>       ? codes::kChar
                                      : std::is_same_v<T, float>    ? codes::kFloat
                                      : std::is_same_v<T, double>   ? codes::kDouble
                                      : detail::is_plain_integer<T> ? detail::integer_code<T>()
                                                                    : codes::kUnrecognised;

namespace detail {

// What the typed front takes as a variable of type V: its code, where its bytes are and how many
// (a text's terminator is looked for only inside them).
template <typename V, typename = void>
struct Variable {
  static constexpr TypeCode code = codes::kUnrecognised;
};

template <typename T>
struct Variable<T, std::enable_if_t<(type_code<T> >= 0)>> {
  static constexpr TypeCode code = type_code<T>;
  static const void* address(const T& v) { return &v; }
  static std::size_t size(const T&) { return sizeof(T); }
};

template <std::size_t N>
struct Variable<char[N]> {
  static constexpr TypeCode code = codes::kText;
  static const void* address(const char (&text)[N]) { return text; }
  static std::size_t size(const char (&)[N]) { return N; }
};

template <>
struct Variable<std::string> {
  static constexpr TypeCode code = codes::kText;
  static const void* address(const std::string& text) { return text.c_str(); }
  static std::size_t size(const std::string& text) { return text.size() + 1; }
};

// Written whole, NULs and all, as a view has no terminator.
template <>
struct Variable<std::string_view> {
  static constexpr TypeCode code = codes::kText;
};

// A refused type stops the compiler with a message that names it.
template <typename T>
struct Variable<T, std::enable_if_t<is_refused_type<T>>> {
  static_assert(!std::is_same_v<T, bool>,
                "valio takes no bool variable: write it as a text, or convert it to an integer");
  static_assert(!std::is_same_v<T, long double>,
                "valio takes no long double variable: convert it to a double");
  static_assert(!std::is_enum_v<T>,
                "valio takes no enum variable: convert it to its underlying integer type");
  static_assert(!is_wide_character<T>,
                "valio takes no wchar_t, char8_t, char16_t or char32_t variable: only char");
  static constexpr TypeCode code = codes::kUnrecognised;
};

template <typename V>
using if_typed = std::enable_if_t<(Variable<V>::code >= 0)>;

// P, the argument of a forwarding reference, without reference and cv: an array stays an array.
template <typename P>
using bare_t = std::remove_cv_t<std::remove_reference_t<P>>;

// A pointer carries no size (see above): `vpr` refuses a char*, `VIN` any char pointer and a text
// array too small for a reply, whether the spec is a text or parsed.
template <typename P, typename B = bare_t<P>>
inline constexpr bool vin_refuses = std::is_same_v<B, char*> || std::is_same_v<B, const char*> ||
                                    (std::is_array_v<B> &&
                                     std::is_same_v<std::remove_extent_t<B>, char> &&
                                     std::extent_v<B> < kTextCapacity);

template <typename P>
using if_vpr_refuses = std::enable_if_t<std::is_same_v<bare_t<P>, char*>>;
template <typename P>
using if_vin_refuses = std::enable_if_t<vin_refuses<P>>;

// A VIN text variable holds a reply: arrays of at least kTextCapacity, and std::string.
template <typename V>
using if_vin_typed = std::enable_if_t<(Variable<V>::code >= 0) && !vin_refuses<V> &&
                                      !std::is_same_v<V, std::string_view>>;

// C++20's consteval; clang has it in full from 12 on, but announces it only from 17.
#if __cplusplus >= 202002L && \
    (defined(__cpp_consteval) || (defined(__clang__) && __clang_major__ >= 12))
#define VALIO_DETAIL_CHECKED_SPECS 1

// Named in the compiler's message when a constant spec would be refused, one for each reason.
void the_spec_names_no_type();
void the_spec_is_longer_than_64_characters();
void the_spec_holds_no_conversion();
void the_spec_holds_a_malformed_conversion();
void the_field_width_is_beyond_512();
void the_precision_is_beyond_512();
void the_spec_holds_a_second_conversion();
void the_spec_is_a_null_pointer();
void the_conversion_letter_does_not_take_its_length_modifier();
// ... and with the letter that contradicts the variable, and the variable's type.
template <char Letter, typename VariableType>
void the_letter_does_not_fit_the_variable_type();

template <typename V, char... Letters>
consteval void refuse_letter(char letter, std::integer_sequence<char, Letters...>) {
  ((letter == Letters ? the_letter_does_not_fit_the_variable_type<Letters, V>() : void()), ...);
}

template <typename V>
consteval void refuse(const Spec& spec) {
  switch (spec.refusal) {
    case Refusal::none:
    case Refusal::text_not_terminated:  // known only when the call runs
      return;
    case Refusal::unrecognised:
      return the_spec_names_no_type();
    case Refusal::too_long:
      return the_spec_is_longer_than_64_characters();
    case Refusal::no_conversion:
      return the_spec_holds_no_conversion();
    case Refusal::malformed_conversion:
      return the_spec_holds_a_malformed_conversion();
    case Refusal::width_beyond_limit:
      return the_field_width_is_beyond_512();
    case Refusal::precision_beyond_limit:
      return the_precision_is_beyond_512();
    case Refusal::second_conversion:
      return the_spec_holds_a_second_conversion();
    case Refusal::null_pointer:
      return the_spec_is_a_null_pointer();
    case Refusal::letter_does_not_fit:
      return the_conversion_letter_does_not_take_its_length_modifier();
    case Refusal::variable_does_not_fit:
      return refuse_letter<V>(misfit_letter(spec.conversion, Variable<V>::code),
                              std::integer_sequence<char, 'c', 's', 'd', 'i', 'u', 'e', 'E', 'f',
                                                    'F', 'g', 'G', 'h', 'l', 'L', 'j', 'z', 't'>());
  }
}

// The bare specs that most calls give: a conversion letter, with or without a length modifier,
// with or without a newline after it ("lf", "d", "hhu", "le\n"). Each that fits a type code is
// parsed at compile time into a constant of its own, kCommonSpec, to which a call under it
// refers. A Spec that is a member of the call's argument is built on the stack at every call
// instead, a store for each field (g++ clears all 184 bytes first): as much as a fifth of
// writing a double under "lf".
inline constexpr std::string_view kCommonLengths[] = {"", "hh", "h", "l", "ll", "L", "j", "z", "t"};
inline constexpr std::string_view kCommonLetters = "cdiueEfFgGs";
inline constexpr std::size_t kCommonTexts = std::size(kCommonLengths) * kCommonLetters.size() * 2;

struct CommonText {
  char text[4] = {};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {text, size}; }
};

// The common text of `index`: its length modifier, its letter, its newline (odd indices).
constexpr CommonText common_text(std::size_t index) {
  CommonText common;
  auto add = [&common](char c) { common.text[common.size++] = c; };
  for (char c : kCommonLengths[index / (kCommonLetters.size() * 2)]) add(c);
  add(kCommonLetters[index / 2 % kCommonLetters.size()]);
  if (index % 2 == 1) add('\n');
  return common;
}

// The indices of the common texts a variable of `Code` takes, in order.
template <TypeCode Code>
struct CommonTextsFor {
  std::size_t index[kCommonTexts] = {};
  std::size_t count = 0;
  consteval CommonTextsFor() {
    for (std::size_t i = 0; i < kCommonTexts; ++i) {
      if (parse_for_variable(common_text(i).view(), Code).accepted()) index[count++] = i;
    }
  }
};
template <TypeCode Code>
inline constexpr CommonTextsFor<Code> kCommonTextsFor{};

// The K-th common spec of a variable of `Code`, parsed; only those a call refers to are emitted.
template <TypeCode Code, std::size_t K>
inline constexpr Spec kCommonSpec =
    parse_for_variable(common_text(kCommonTextsFor<Code>.index[K]).view(), Code);

template <TypeCode Code, std::size_t... K>
consteval const Spec* common_spec(std::string_view text, std::index_sequence<K...>) {
  const Spec* found = nullptr;
  ((found = found == nullptr && common_text(kCommonTextsFor<Code>.index[K]).view() == text
                ? &kCommonSpec<Code, K>
                : found),
   ...);
  return found;
}

// The constant parsed from `text` for a variable of `Code` when it is a common spec, else null.
template <TypeCode Code>
consteval const Spec* common_spec(std::string_view text) {
  if (text.size() > sizeof(CommonText::text)) return nullptr;
  return common_spec<Code>(text, std::make_index_sequence<kCommonTextsFor<Code>.count>());
}

// A constant spec for a variable of type V, checked at compile time as the routine would check
// it when the call runs: a spec that would be refused does not compile, the compiler's message
// naming the reason. Specs known only at run time take the other overloads (is_constant_spec).
template <typename V>
class CheckedSpec {
 public:
  template <std::size_t N>
  consteval CheckedSpec(const char (&text)[N]) : CheckedSpec(std::string_view(text, N - 1)) {}
  consteval CheckedSpec(const char* text) : CheckedSpec(std::string_view(text)) {}
  consteval CheckedSpec(std::string_view text)
      : text_(text), common_(common_spec<Variable<V>::code>(text)) {
    const Spec parsed = parse_for_variable(text, Variable<V>::code);
    refuse<V>(parsed);
    if (common_ == nullptr) std::construct_at(&own_.fields, parsed, text);
  }

  constexpr TextArg text() const { return text_; }
  // The spec parsed here when it is a common one, a constant; null for any other, which the call
  // builds (`build`). Either way the call parses nothing. Its Route is this header's, which
  // SONAME 2 fixes with Spec's layout.
  constexpr const Spec* common() const { return common_; }
  // Writes a spec that is not common into `to`: the fields parsed here, the literal text taken
  // from the spec's text; the bytes of each literal past its size are left as they are.
  constexpr void build(Spec& to) const { own_.fields.build(text_.view(), to); }

 private:
  // What a spec that is not common needs when the call runs, a few stores of constants: its
  // literal text is where it was found in the spec's text, "%%" and all.
  struct OwnFields {
    constexpr OwnFields(const Spec& parsed, std::string_view text)
        : code(parsed.code),
          bare(parsed.bare),
          holds_newline(parsed.holds_newline),
          conversion(parsed.conversion),
          route(parsed.route) {
      std::size_t end = 0;
      for (std::size_t n = 0; n < parsed.before.size; ++n) end += text[end] == '%' ? 2u : 1u;
      before_length = static_cast<unsigned char>(end);
      std::size_t start = text.size();
      for (std::size_t n = 0; n < parsed.after.size; ++n) start -= text[start - 1] == '%' ? 2u : 1u;
      after_from = static_cast<unsigned char>(start);
    }
    constexpr void build(std::string_view text, Spec& to) const {
      to.code = code;
      to.bare = bare;
      to.holds_newline = holds_newline;
      to.refusal = Refusal::none;
      to.conversion = conversion;
      to.before.size = 0;
      copy_literal(text.substr(0, before_length), to.before);
      to.after.size = 0;
      copy_literal(text.substr(after_from), to.after);
      to.route = route;
      for (unsigned char& byte : to.route_room) byte = 0;
    }

    TypeCode code;
    bool bare;
    bool holds_newline;
    Conversion conversion;
    Route route;
    unsigned char before_length;  // in the spec's text
    unsigned char after_from;
  };
  // Left unset (so never stored) when a common spec serves.
  union Own {
    constexpr Own() : unset() {}
    char unset;
    OwnFields fields;
  };

  TextArg text_;
  const Spec* common_;
  Own own_;
};

// Room for a Spec that a call builds: left uninitialised, since a Spec built in an object of its
// own would be cleared first, its two literals' 128 bytes included, at every call. Its storage,
// of unsigned char, holds the Spec as any such storage may.
class SpecRoom {
 public:
  SpecRoom() {}  // NOLINT(modernize-use-equals-default): uninitialised on purpose
  Spec& spec() { return *std::launder(reinterpret_cast<Spec*>(bytes_)); }

 private:
  alignas(Spec) unsigned char bytes_[sizeof(Spec)];
};

// The parameter that takes a constant spec, which leaves V to the variable.
template <typename V>
using SpecFor = CheckedSpec<std::type_identity_t<V>>;

// The specs taken to be constants, checked at compile time: a string literal or any const char
// array, a std::string_view that is const or a temporary ("lf"sv), a `const char* const`. Any
// other text (a std::string, a std::string_view variable, a char array, a `const char*`
// variable) is checked when the call runs.
template <typename S, typename B = std::remove_reference_t<S>>
inline constexpr bool is_constant_spec =
    (std::is_array_v<B> && std::is_const_v<B>) ||
    (std::is_same_v<std::remove_const_t<B>, std::string_view> &&
     (std::is_const_v<B> || !std::is_lvalue_reference_v<S>)) ||
    std::is_same_v<B, const char* const>;
#else
template <typename S>
inline constexpr bool is_constant_spec = false;
#endif

// A spec checked when the call runs.
template <typename S>
using if_run_time_spec =
    std::enable_if_t<std::is_convertible_v<S, std::string_view> && !is_constant_spec<S>>;

// The text of a spec checked when the call runs; a char array's up to its first NUL or its end.
template <std::size_t N>
std::string_view spec_text(const char (&text)[N]) {
  std::size_t n = 0;
  while (n < N && text[n] != '\0') ++n;
  return {text, n};
}
inline TextArg spec_text(TextArg text) {
  return text;
}

// Whether a variable of `code`, of `size` bytes at `address`, is a text without its terminator.
inline bool lacks_terminator(TypeCode code, std::size_t size, const void* address) {
  return code == codes::kText && std::memchr(address, 0, size) == nullptr;
}

// `spec`, parsed for a variable of `code`, refused when the variable is a text array without its
// terminator (of `size` bytes at `address`).
inline Spec with_terminator_checked(Spec spec, TypeCode code, std::size_t size,
                                    const void* address) {
  if (spec.accepted() && lacks_terminator(code, size, address)) {
    spec.refusal = Refusal::text_not_terminated;
  }
  return spec;
}

// The routines under the typed front.
VALIO_API bool vpr_variable(console::Output& stream, TypeCode code, std::size_t size, TextArg label,
                            const void* address, TextArg spec);
VALIO_API bool vpr_view(console::Output& stream, TextArg label, std::string_view text,
                        TextArg spec);
VALIO_API VinResult vin_variable(console::Input& input, console::Output& output, TypeCode code,
                                 std::size_t size, TextArg label, void* address, TextArg spec,
                                 double default_value, TextArg unit);
VALIO_API VinResult vin_string(console::Input& input, console::Output& output, TextArg label,
                               std::string& text, TextArg spec);
VALIO_API std::string format_variable(TypeCode code, std::size_t size, const void* address,
                                      TextArg spec);
VALIO_API std::string format_view(std::string_view text, TextArg spec);

template <typename V>
bool write_variable(console::Output& stream, TextArg label, const V& variable, TextArg spec) {
  if constexpr (std::is_same_v<V, std::string_view>) {
    return vpr_view(stream, label, variable, spec);
  } else {
    using Var = Variable<V>;
    return vpr_variable(stream, Var::code, Var::size(variable), label, Var::address(variable),
                        spec);
  }
}

template <typename V>
std::string format_of(const V& variable, TextArg spec) {
  if constexpr (std::is_same_v<V, std::string_view>) {
    return format_view(variable, spec);
  } else {
    using Var = Variable<V>;
    return format_variable(Var::code, Var::size(variable), Var::address(variable), spec);
  }
}

template <typename V>
VinResult ask_variable(console::Input& input, console::Output& output, TextArg label, V& variable,
                       TextArg spec, double default_value, TextArg unit) {
  if constexpr (std::is_same_v<V, std::string>) {
    return vin_string(input, output, label, variable, spec);
  } else {
    using Var = Variable<V>;
    return vin_variable(input, output, Var::code, Var::size(variable), label, &variable, spec,
                        default_value, unit);
  }
}

#if defined(VALIO_DETAIL_CHECKED_SPECS)
// Calls `call` with the spec parsed at compile time for a variable of type V: a common spec's
// constant as it is, any other spec built in a SpecRoom. A text array's terminator is checked
// when the call runs; one without it is refused on a copy.
template <typename V, typename Call>
auto with_parsed_spec(const V& variable, const CheckedSpec<V>& spec, Call call) {
  using Var = Variable<V>;
  const bool unterminated =
      lacks_terminator(Var::code, Var::size(variable), Var::address(variable));
  if (spec.common() != nullptr && !unterminated) return call(*spec.common());
  SpecRoom room;
  Spec& built = room.spec();
  if (spec.common() != nullptr) {
    built = *spec.common();
  } else {
    spec.build(built);
  }
  if (unterminated) built.refusal = Refusal::text_not_terminated;  // accepted, since it compiled
  return call(static_cast<const Spec&>(built));
}

// The same for a spec parsed at compile time: a std::string_view's or std::string's is taken as
// its text, the other variables' as it was parsed.
template <typename V>
bool write_variable(console::Output& stream, TextArg label, const V& variable,
                    const CheckedSpec<V>& spec) {
  if constexpr (std::is_same_v<V, std::string_view>) {
    return vpr_view(stream, label, variable, spec.text());
  } else {
    return with_parsed_spec(variable, spec, [&](const Spec& parsed) {
      return valio::vpr(stream, label, Variable<V>::address(variable), parsed);
    });
  }
}

template <typename V>
std::string format_of(const V& variable, const CheckedSpec<V>& spec) {
  if constexpr (std::is_same_v<V, std::string_view>) {
    return format_view(variable, spec.text());
  } else {
    return with_parsed_spec(variable, spec, [&](const Spec& parsed) {
      return valio::format(Variable<V>::address(variable), parsed);
    });
  }
}

template <typename V>
VinResult ask_variable(console::Input& input, console::Output& output, TextArg label, V& variable,
                       const CheckedSpec<V>& spec, double default_value, TextArg unit) {
  if constexpr (std::is_same_v<V, std::string>) {
    return vin_string(input, output, label, variable, spec.text());
  } else {
    return with_parsed_spec(variable, spec, [&](const Spec& parsed) {
      return valio::VIN(input, output, label, &variable, parsed, default_value, unit);
    });
  }
}
#endif

}  // namespace detail

// Specs known only at run time.

template <typename V, typename S, typename = detail::if_typed<V>,
          typename = detail::if_run_time_spec<S>>
bool vpr(console::Output& stream, TextArg label, const V& variable, S&& spec) {
  return detail::write_variable(stream, label, variable, detail::spec_text(spec));
}

template <typename V, typename S, typename = detail::if_typed<V>,
          typename = detail::if_run_time_spec<S>>
bool vpr(std::FILE* stream, TextArg label, const V& variable, S&& spec) {
  console::FileOutput output(stream);
  return detail::write_variable(output, label, variable, detail::spec_text(spec));
}

template <typename V, typename S, typename = detail::if_typed<V>,
          typename = detail::if_run_time_spec<S>>
bool vpr(TextArg label, const V& variable, S&& spec) {
  return detail::write_variable(console::out(), label, variable, detail::spec_text(spec));
}

template <typename V, typename S, typename = detail::if_typed<V>,
          typename = detail::if_run_time_spec<S>>
std::string format(const V& variable, S&& spec) {
  return detail::format_of(variable, detail::spec_text(spec));
}

template <typename V, typename S, typename = detail::if_vin_typed<V>,
          typename = detail::if_run_time_spec<S>>
VinResult VIN(console::Input& input, console::Output& output, TextArg label, V& variable, S&& spec,
              double default_value, TextArg unit) {
  return detail::ask_variable(input, output, label, variable, detail::spec_text(spec),
                              default_value, unit);
}

template <typename V, typename S, typename = detail::if_vin_typed<V>,
          typename = detail::if_run_time_spec<S>>
VinResult VIN(std::FILE* input, std::FILE* output, TextArg label, V& variable, S&& spec,
              double default_value, TextArg unit) {
  console::FileInput in(input);
  console::FileOutput out(output);
  return detail::ask_variable(in, out, label, variable, detail::spec_text(spec), default_value,
                              unit);
}

template <typename V, typename S, typename = detail::if_vin_typed<V>,
          typename = detail::if_run_time_spec<S>>
VinResult VIN(TextArg label, V& variable, S&& spec, double default_value, TextArg unit) {
  return detail::ask_variable(console::in(), console::out(), label, variable,
                              detail::spec_text(spec), default_value, unit);
}

#if defined(VALIO_DETAIL_CHECKED_SPECS)
// Constant specs, checked at compile time.

template <typename V, typename = detail::if_typed<V>>
bool vpr(console::Output& stream, TextArg label, const V& variable,
         const detail::SpecFor<V>& spec) {
  return detail::write_variable(stream, label, variable, spec);
}

template <typename V, typename = detail::if_typed<V>>
bool vpr(std::FILE* stream, TextArg label, const V& variable, const detail::SpecFor<V>& spec) {
  console::FileOutput output(stream);
  return detail::write_variable(output, label, variable, spec);
}

template <typename V, typename = detail::if_typed<V>>
bool vpr(TextArg label, const V& variable, const detail::SpecFor<V>& spec) {
  return detail::write_variable(console::out(), label, variable, spec);
}

template <typename V, typename = detail::if_typed<V>>
std::string format(const V& variable, const detail::SpecFor<V>& spec) {
  return detail::format_of(variable, spec);
}

template <typename V, typename = detail::if_vin_typed<V>>
VinResult VIN(console::Input& input, console::Output& output, TextArg label, V& variable,
              const detail::SpecFor<V>& spec, double default_value, TextArg unit) {
  return detail::ask_variable(input, output, label, variable, spec, default_value, unit);
}

template <typename V, typename = detail::if_vin_typed<V>>
VinResult VIN(std::FILE* input, std::FILE* output, TextArg label, V& variable,
              const detail::SpecFor<V>& spec, double default_value, TextArg unit) {
  console::FileInput in(input);
  console::FileOutput out(output);
  return detail::ask_variable(in, out, label, variable, spec, default_value, unit);
}

template <typename V, typename = detail::if_vin_typed<V>>
VinResult VIN(TextArg label, V& variable, const detail::SpecFor<V>& spec, double default_value,
              TextArg unit) {
  return detail::ask_variable(console::in(), console::out(), label, variable, spec, default_value,
                              unit);
}
#endif

template <typename P, typename AnySpec, typename = detail::if_vpr_refuses<P>>
bool vpr(TextArg label, P&& text, const AnySpec& spec) = delete;
template <typename P, typename AnySpec, typename = detail::if_vpr_refuses<P>>
bool vpr(console::Output& stream, TextArg label, P&& text, const AnySpec& spec) = delete;
template <typename P, typename AnySpec, typename = detail::if_vpr_refuses<P>>
bool vpr(std::FILE* stream, TextArg label, P&& text, const AnySpec& spec) = delete;

template <typename P, typename AnySpec, typename = detail::if_vpr_refuses<P>>
std::string format(P&& text, const AnySpec& spec) = delete;

template <typename P, typename AnySpec, typename = detail::if_vin_refuses<P>>
VinResult VIN(TextArg label, P&& text, const AnySpec& spec, double default_value,
              TextArg unit) = delete;
template <typename P, typename AnySpec, typename = detail::if_vin_refuses<P>>
VinResult VIN(console::Input& input, console::Output& output, TextArg label, P&& text,
              const AnySpec& spec, double default_value, TextArg unit) = delete;
template <typename P, typename AnySpec, typename = detail::if_vin_refuses<P>>
VinResult VIN(std::FILE* input, std::FILE* output, TextArg label, P&& text, const AnySpec& spec,
              double default_value, TextArg unit) = delete;

}  // namespace valio

#undef VALIO_DETAIL_CHECKED_SPECS
