// SPDX-License-Identifier: MIT
// Value texts: a variable formatted under its spec, literal text and digit grouping included.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "c_locale.h"
#include "engineering.h"
#include "grouping.h"
#include "precision.h"
#include "real_chars.h"
#include "spec.h"
#include "valio/detail/type_table.h"
#include "valio/valio.h"
#include "variable.h"

namespace valio {
namespace {

using detail::Conversion;
using detail::Length;

// The longest text a conversion can give: a field width, or every integer digit of the largest
// double with a sign, a point and the largest precision, with a comma for every three characters
// before the point; then the literal text.
constexpr std::size_t kLongestConversion = 1 + 309 + 1 + detail::kMaxPrecision;
static_assert(kLongestConversion >= detail::kMaxFieldWidth, "");
static_assert(kLongestConversion + kLongestConversion / 3 + kMaxSpecLength < kValueTextCapacity,
              "a value text must fit with its commas");

// The integer as printf would see it after converting it to the type the length modifier names.
long long as_signed_modifier(std::int64_t v, Length length) {
  switch (length) {
    case Length::hh:
      return static_cast<signed char>(v);
    case Length::h:
      return static_cast<short>(v);
    case Length::none:
      return static_cast<int>(v);
    case Length::l:
      return static_cast<long>(v);
    case Length::j:
      return static_cast<std::intmax_t>(v);
    case Length::z:
      return static_cast<std::make_signed_t<std::size_t>>(v);
    case Length::t:
      return static_cast<std::ptrdiff_t>(v);
    default:
      return static_cast<long long>(v);
  }
}

unsigned long long as_unsigned_modifier(std::int64_t v, Length length) {
  switch (length) {
    case Length::hh:
      return static_cast<unsigned char>(v);
    case Length::h:
      return static_cast<unsigned short>(v);
    case Length::none:
      return static_cast<unsigned>(v);
    case Length::l:
      return static_cast<unsigned long>(v);
    case Length::j:
      return static_cast<std::uintmax_t>(v);
    case Length::z:
      return static_cast<std::size_t>(v);
    case Length::t:
      return static_cast<std::make_unsigned_t<std::ptrdiff_t>>(v);
    default:
      return static_cast<unsigned long long>(v);
  }
}

// Conversions with neither flags nor width, and for integers no precision, are written by
// <charconv>: the same text as printf's, without the locale and at a fraction of the cost. That
// covers finite reals under 'f' and 'e' and every integer; false for anything else.
bool format_plain(const Conversion& conv, const void* address, TypeCode code, char* out,
                  std::size_t cap, std::size_t& size) {
  if (!conv.flags.empty() || conv.width >= 0) return false;
  std::to_chars_result r;
  if (detail::is_real(code)) {
    double v = detail::load_real(address, code);
    char letter = static_cast<char>(conv.letter | 0x20);  // lower case
    if ((letter != 'f' && letter != 'e') || !std::isfinite(v)) return false;
    constexpr int kPrintfDefaultPrecision = 6;
    int precision = conv.precision >= 0 ? conv.precision : kPrintfDefaultPrecision;
    r = detail::real_to_chars(
        out, out + cap, v, letter == 'f' ? std::chars_format::fixed : std::chars_format::scientific,
        precision);
    if (conv.letter == 'E' && r.ec == std::errc()) *std::find(out, r.ptr, 'e') = 'E';
  } else if (conv.letter == 'c' || conv.precision >= 0) {
    return false;
  } else if (conv.letter == 'u') {
    r = std::to_chars(out, out + cap,
                      as_unsigned_modifier(detail::load_integer(address, code), conv.length));
  } else {
    r = std::to_chars(out, out + cap,
                      as_signed_modifier(detail::load_integer(address, code), conv.length));
  }
  if (r.ec != std::errc()) return false;
  size = static_cast<std::size_t>(r.ptr - out);
  return true;
}

// Formats the conversion alone into `out`; returns its length.
std::size_t format_conversion(const Conversion& conv, const void* address, TypeCode code, char* out,
                              std::size_t cap) {
  std::size_t plain_size;
  if (format_plain(conv, address, code, out, cap, plain_size)) return plain_size;
  detail::ConversionFormat format;
  int n;
  detail::CLocaleScope c_locale;
  if (detail::is_real(code)) {
    double v = detail::load_real(address, code);
    if (conv.length == Length::L) {
      detail::conversion_format(conv, "L", format);
      n = std::snprintf(out, cap, format.text, static_cast<long double>(v));
    } else {
      detail::conversion_format(conv, "", format);
      n = std::snprintf(out, cap, format.text, v);
    }
  } else if (conv.letter == 'c') {
    detail::conversion_format(conv, "", format);
    n = std::snprintf(out, cap, format.text, static_cast<int>(detail::load_integer(address, code)));
  } else if (conv.letter == 'u') {
    detail::conversion_format(conv, "ll", format);
    n = std::snprintf(out, cap, format.text,
                      as_unsigned_modifier(detail::load_integer(address, code), conv.length));
  } else {
    detail::conversion_format(conv, "ll", format);
    n = std::snprintf(out, cap, format.text,
                      as_signed_modifier(detail::load_integer(address, code), conv.length));
  }
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// A bare real, with the decimals the precision search finds. For a finite value under 'f' the
// search hands over the text as well.
std::size_t format_bare_real(const Conversion& conv, const void* address, TypeCode code, char* out,
                             std::size_t cap) {
  double v = detail::load_real(address, code);
  if ((conv.letter == 'f' || conv.letter == 'F') && std::isfinite(v) &&
      cap >= detail::kFixedTextCapacity) {
    int precision;
    return detail::search_fixed_precision(v, detail::is_single(code), out, cap, precision);
  }
  Conversion searched = conv;
  searched.precision = detail::search_precision(v, detail::is_single(code), conv.letter);
  return format_conversion(searched, address, code, out, cap);
}

// The 'f' conversions never write an exponent, so their texts need no looking at.
bool may_carry_exponent(char letter) {
  return letter != 'f' && letter != 'F';
}

// A real under a bare spec, whose decimals the precision search chooses.
bool is_bare_real(const Spec& spec) {
  return spec.bare && detail::is_real(spec.code);
}

// A finite real under a bare 'e' or 'E' always writes an exponent, so its text would only be
// replaced by the engineering form: it need not be formatted first.
bool skips_to_engineering(const Spec& spec, const void* address) {
  return is_bare_real(spec) && (spec.letter() == 'e' || spec.letter() == 'E') &&
         std::isfinite(detail::load_real(address, spec.code));
}

// When the real formatted at text[at, at + size) carries an exponent, or `known_exponent` says it
// would, puts its engineering form there instead and sets `last_digit` to the mantissa's last
// digit (counted from `at`), which grouping counts from. Returns the size of what is at `at` now.
std::size_t to_engineering(double value, bool single, bool known_exponent, char* text,
                           std::size_t at, std::size_t size, std::size_t& last_digit) {
  detail::EngineeringText engineering;
  if (!known_exponent && !detail::holds_exponent({text + at, size})) return size;
  if (!detail::engineering_form(value, single, engineering)) return size;
  std::memcpy(text + at, engineering.data, engineering.size);
  last_digit = engineering.mantissa_last_digit;
  return engineering.size;
}

}  // namespace

bool accepts(std::string_view spec) {
  return parse_spec(spec).accepted;
}

bool format_value(const void* address, std::string_view spec, ValueText& text) {
  return format_value(address, parse_spec(spec), text);
}

bool format_value(const void* address, const Spec& spec, ValueText& text) {
  if (!spec.accepted || spec.code == codes::kText) return false;
  const TypeCode code = spec.code;
  const Conversion& conv = spec.conversion;
  std::size_t n = detail::unescape(conv.prefix, text.data);
  std::size_t last_digit = detail::kLastDigit;
  const bool skip = skips_to_engineering(spec, address);
  std::size_t formatted =
      skip ? 0
      : is_bare_real(spec)
          ? format_bare_real(conv, address, code, text.data + n, sizeof text.data - n)
          : format_conversion(conv, address, code, text.data + n, sizeof text.data - n);
  if (detail::is_real(code) && may_carry_exponent(conv.letter)) {
    formatted = to_engineering(detail::load_real(address, code), detail::is_single(code), skip,
                               text.data, n, formatted, last_digit);
  }
  // Only the conversion's own text is grouped: the literal text round it is copied as it stands,
  // so a point or digits there cannot move the count ("No.%ld" gives 'No.1,234,567').
  if (detail::type_info(code).grouped) {
    formatted = detail::group_digits(text.data + n, formatted, sizeof text.data - n, last_digit);
  }
  n += formatted;
  n += detail::unescape(conv.suffix, text.data + n, sizeof text.data - n);
  text.size = n;
  return true;
}

bool layout_text(const char* address, std::string_view spec, TextLayout& layout) {
  return layout_text(address, parse_spec(spec), layout);
}

bool layout_text(const char* address, const Spec& spec, TextLayout& layout) {
  if (!spec.accepted || spec.code != codes::kText) return false;
  const Conversion& conv = spec.conversion;
  layout.prefix = {layout.prefix_buf, detail::unescape(conv.prefix, layout.prefix_buf)};
  layout.suffix = {layout.suffix_buf, detail::unescape(conv.suffix, layout.suffix_buf)};
  // With a precision, like printf, nothing past it is read.
  std::string_view body(address, conv.precision >= 0
                                     ? strnlen(address, static_cast<std::size_t>(conv.precision))
                                     : std::strlen(address));
  layout.body = body;
  std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  std::size_t pad = width > body.size() ? width - body.size() : 0;
  bool left_aligned = detail::contains(conv.flags, '-');
  layout.left_pad = left_aligned ? 0 : pad;
  layout.right_pad = left_aligned ? pad : 0;
  return true;
}

}  // namespace valio
