// SPDX-License-Identifier: MIT
// Value texts: a variable formatted under its spec, literal text and digit grouping included.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bounds.h"
#include "compose.h"
#include "decimals.h"
#include "engineering.h"
#include "fixed_digits.h"
#include "grouped_integer.h"
#include "grouping.h"
#include "prec.h"
#include "real_chars.h"
#include "ten_to_the.h"
#include "valio/detail/spec_parse.h"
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

// The precision of a real conversion without one, as printf has it.
constexpr int kPrintfDefaultPrecision = 6;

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

// A finite real under a bare 'f' or 'F' spec, with the decimals the search finds, grouped as it
// is copied. False for an infinity or a NaN, writing nothing.
static_assert(kMaxSpecLength + detail::kGroupedFixedTextCapacity <= kValueTextCapacity);
bool format_grouped_real(double v, bool single, char* out, std::size_t& size) {
  if (!std::isfinite(v)) return false;
  if (!single) {
    size = detail::grouped_fixed_text(v, out);
    if (size > 0) return true;
  }
  char digits[detail::kFixedTextCapacity];
  int precision;
  const std::size_t n = detail::search_fixed_precision(v, single, digits, precision);
  const std::size_t integer_end = precision > 0 ? n - static_cast<std::size_t>(precision) - 1 : n;
  size = detail::copy_grouped(digits, n, integer_end, out);
  return true;
}

// The magnitude of `value`, taken without a branch on the sign, as signs may come in any order.
unsigned long long magnitude_of(long long value, bool& negative) {
  const auto sign_mask = static_cast<unsigned long long>(value >> 63);
  negative = sign_mask != 0;
  return (static_cast<unsigned long long>(value) ^ sign_mask) - sign_mask;
}

// A signed integer grouped at `out` (see write_grouped_integer).
std::size_t write_grouped_signed(long long value, char* out) {
  bool negative;
  const unsigned long long magnitude = magnitude_of(value, negative);
  return detail::write_grouped_integer(magnitude, negative, out);
}

// The reals that come out grouped from their own digits in one pass (see Route::own_digits).
// False for anything else, writing nothing.
bool format_grouped_number(const Spec& spec, const void* address, char* out, std::size_t& size) {
  if (!spec.route.own_digits || !detail::is_real(spec.code)) return false;
  return format_grouped_real(detail::load_real(address, spec.code), detail::is_single(spec.code),
                             out, size);
}

// An infinity or a NaN under any real conversion, written here rather than by the platform's
// printf, so that every platform gives the same text (the C library of Linux's): "inf" or "nan",
// in upper case for 'F', 'E' and 'G', after the sign (a NaN's too) or the '+' or ' ' flag, padded
// with spaces to the field width, on the right with '-'; the precision and the '#' and '0' flags
// change nothing.
std::size_t format_non_finite(const Conversion& conv, double v, char* out, std::size_t cap) {
  char body[4];
  std::size_t n = 0;
  if (std::signbit(v)) {
    body[n++] = '-';
  } else if (conv.flags & detail::kFlagPlus) {
    body[n++] = '+';
  } else if (conv.flags & detail::kFlagSpace) {
    body[n++] = ' ';
  }
  const bool upper = conv.letter >= 'A' && conv.letter <= 'Z';
  const char* word = std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
  std::memcpy(body + n, word, 3);
  n += 3;
  const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  const std::size_t pad = width > n ? width - n : 0;
  VALIO_CHECK_BOUND(n + pad <= cap);
  const bool left_aligned = (conv.flags & detail::kFlagMinus) != 0;
  std::memset(out + (left_aligned ? n : 0), ' ', pad);
  std::memcpy(out + (left_aligned ? 0 : pad), body, n);
  return n + pad;
}

// The head of a field as printf lays it out (C17 7.21.6.1): `pad` spaces unless it is left
// aligned, the sign ('\0' for none), and `zeros` zeros after the sign. Returns where the rest of
// the field goes.
char* write_field_head(char* at, std::size_t pad, bool left_aligned, char sign, std::size_t zeros) {
  if (!left_aligned) {
    std::memset(at, ' ', pad);
    at += pad;
  }
  if (sign != '\0') *at++ = sign;
  std::memset(at, '0', zeros);
  return at + zeros;
}

// The tail of a field: its `pad` spaces when it is left aligned. Returns the field's end.
char* write_field_tail(char* at, std::size_t pad, bool left_aligned) {
  if (!left_aligned) return at;
  std::memset(at, ' ', pad);
  return at + pad;
}

// A conversion's field as printf lays it out (C17 7.21.6.1): `sign` ('\0' for none), `zeros`
// zeros, then `digits`; spaces to the field width before it, or after it under '-', or more
// zeros between the sign and the digits under '0' where `zero_flag_applies` (not under '-').
// Returns the length.
std::size_t write_field(const Conversion& conv, char sign, std::size_t zeros,
                        std::string_view digits, bool zero_flag_applies, char* out,
                        std::size_t cap) {
  const std::size_t body = (sign != '\0' ? 1 : 0) + zeros + digits.size();
  const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  std::size_t pad = width > body ? width - body : 0;
  const bool left_aligned = (conv.flags & detail::kFlagMinus) != 0;
  if (!left_aligned && (conv.flags & detail::kFlagZero) && zero_flag_applies) {
    zeros += pad;
    pad = 0;
  }
  VALIO_CHECK_BOUND(pad + (sign != '\0' ? 1 : 0) + zeros + digits.size() <= cap);
  char* at = write_field_head(out, pad, left_aligned, sign, zeros);
  std::memcpy(at, digits.data(), digits.size());
  at = write_field_tail(at + digits.size(), pad, left_aligned);
  return static_cast<std::size_t>(at - out);
}

// The sign printf writes before a number: '-' for a negative one, else '+' or ' ' by the flags
// where the conversion is a signed one, else none.
char sign_of(const Conversion& conv, bool negative, bool signed_conversion) {
  if (negative) return '-';
  if (!signed_conversion) return '\0';
  if (conv.flags & detail::kFlagPlus) return '+';
  return (conv.flags & detail::kFlagSpace) ? ' ' : '\0';
}

// The bytes an integer field's writers may overwrite past the field: the short one stores its
// padding 32 bytes at a time, and a grouped word is stored whole (16 bytes).
constexpr std::size_t kIntegerFieldSlack = 32;

// The longest run of digits an integer field holds, the precision's or the '0' flag's zeros
// included, and that run grouped.
constexpr std::size_t kLongestDigitRun =
    static_cast<std::size_t>(std::max(detail::kMaxFieldWidth, detail::kMaxPrecision));
constexpr detail::GroupedZeros<detail::grouped_size(kLongestDigitRun)> kGroupedZeros;

static_assert(kMaxSpecLength + 1 + detail::grouped_size(kLongestDigitRun) + kIntegerFieldSlack +
                      kMaxSpecLength <=
                  kValueTextCapacity,
              "an integer field must fit with its commas and the writer's slack");

// Rules common to both writers below: an integer under 'd', 'i' or 'u' is laid out as printf lays
// it out (C17 7.21.6.1), at least `precision` digits (none for a zero under precision 0), the '+'
// and ' ' flags for 'd' and 'i' only, the '0' flag only without a precision and '-'; '#' changes
// nothing. Of a grouped type the digits, the zeros before them included (the run), are grouped in
// threes and the width counts them before the commas go in; under the ' flag it counts the
// grouped text, and the '0' flag's zeros go ungrouped after the sign instead. The field is
//   [spaces] [sign] [ungrouped zeros] [the run: zeros, then the digits] [spaces, under '-']
// Each writer returns its length; `out` has room for it and kIntegerFieldSlack bytes more.

// `a - b`, or 0 where b is the greater, without a branch.
std::size_t minus_or_zero(std::size_t a, std::size_t b) {
  return (a - b) & (0 - static_cast<std::size_t>(a > b));
}

// The value's own digits: none for a zero under precision 0.
std::size_t own_digits(const Conversion& conv, unsigned long long magnitude) {
  return conv.precision == 0 && magnitude == 0 ? 0
                                               : detail::grouped_integer::digit_count(magnitude);
}

// Whether the '0' flag pads the field (C17 7.21.6.1: not under '-', nor with a precision).
bool zero_padded(const Conversion& conv) {
  return (conv.flags & detail::kFlagMinus) == 0 && (conv.flags & detail::kFlagZero) != 0 &&
         conv.precision < 0;
}

// The field widths and precisions short_integer_field takes: its run, zeros included, is one
// grouped 32-bit word at most (kFullWidth bytes) and its padding one 32-byte store.
bool fits_short_integer_field(const Conversion& conv) {
  constexpr int kWordDigits = 10;
  return (conv.flags & detail::kFlagGroup) == 0 && conv.precision <= kWordDigits &&
         conv.width <= (zero_padded(conv) ? kWordDigits : static_cast<int>(kIntegerFieldSlack));
}

// A grouped 32-bit magnitude under a spec fits_short_integer_field takes, without a branch on the
// value: the run is the tail of the word's grouped text, whose leading zeros are the run's zeros.
std::size_t short_integer_field(const Conversion& conv, std::uint32_t magnitude, char sign,
                                char* out) {
  const std::size_t sign_size = sign != '\0' ? 1 : 0;
  const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  const std::size_t room = minus_or_zero(width, sign_size);  // what the run may fill
  const std::size_t digits = own_digits(conv, magnitude);
  // The sign is stored whether or not there is one: without, the run goes over it.
  if (zero_padded(conv)) {  // no precision, and the run fills the field
    const std::size_t run_bytes = detail::grouped_size(std::max(digits, room));
    out[0] = sign;
    detail::grouped_integer::store_grouped_word(magnitude, run_bytes, out + sign_size);
    return sign_size + run_bytes;
  }
  const std::size_t precision = conv.precision > 0 ? static_cast<std::size_t>(conv.precision) : 0;
  const std::size_t run = std::max(precision, digits);
  const std::size_t pad = minus_or_zero(room, run);
  const std::size_t run_bytes = detail::grouped_size(run);
  if ((conv.flags & detail::kFlagMinus) != 0) {
    out[0] = sign;
    detail::grouped_integer::store_grouped_word(magnitude, run_bytes, out + sign_size);
    std::memset(out + sign_size + run_bytes, ' ', kIntegerFieldSlack);
  } else {
    std::memset(out, ' ', kIntegerFieldSlack);
    out[pad] = sign;
    detail::grouped_integer::store_grouped_word(magnitude, run_bytes, out + pad + sign_size);
  }
  return pad + sign_size + run_bytes;
}

// Any integer field, each part written with its own length: the zeros of a long run copied
// grouped, then the value's own digits over their end. Out of line, so that the short fields'
// way has little to set up.
[[gnu::noinline]] std::size_t integer_field(const Conversion& conv, unsigned long long magnitude,
                                            char sign, bool grouped, char* out) {
  const std::size_t sign_size = sign != '\0' ? 1 : 0;
  const std::size_t digits = own_digits(conv, magnitude);
  const std::size_t precision = conv.precision > 0 ? static_cast<std::size_t>(conv.precision) : 0;
  const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  const bool grouped_width = (conv.flags & detail::kFlagGroup) != 0 && grouped;
  auto run_size = [grouped](std::size_t n) { return grouped ? detail::grouped_size(n) : n; };
  std::size_t run = std::max(precision, digits);
  std::size_t pad = minus_or_zero(width, sign_size + (grouped_width ? run_size(run) : run));
  std::size_t ungrouped_zeros = 0;
  if (zero_padded(conv)) {
    if ((conv.flags & detail::kFlagGroup) != 0) {
      ungrouped_zeros = pad;
    } else {
      run += pad;
    }
    pad = 0;
  }
  const std::size_t run_bytes = run_size(run);
  const bool left_aligned = (conv.flags & detail::kFlagMinus) != 0;
  char* at = write_field_head(out, pad, left_aligned, sign, ungrouped_zeros);
  if (grouped) {
    std::memcpy(at, kGroupedZeros.end() - run_bytes, run_bytes);
    at += run_bytes;
    if (digits > 0) {
      detail::write_grouped_digits(magnitude, digits, at - detail::grouped_size(digits));
    }
  } else {
    std::memset(at, '0', run_bytes);
    at += run_bytes;
    if (digits > 0) std::to_chars(at - digits, at, magnitude);
  }
  at = write_field_tail(at, pad, left_aligned);
  return static_cast<std::size_t>(at - out);
}

// The field of an integer of a `grouped` type or not, by the writer that takes it.
std::size_t write_integer_field(const Conversion& conv, unsigned long long magnitude, bool negative,
                                bool grouped, char* out) {
  // The sign chosen without a branch on the value's, as signs may come in any order.
  const unsigned positive_sign =
      static_cast<unsigned char>(sign_of(conv, false, conv.letter != 'u'));
  const char sign = static_cast<char>(positive_sign ^ ((positive_sign ^ '-') & (0u - negative)));
  if (grouped && magnitude <= 0xffffffffu && fits_short_integer_field(conv)) {
    return short_integer_field(conv, static_cast<std::uint32_t>(magnitude), sign, out);
  }
  return integer_field(conv, magnitude, sign, grouped, out);
}

// A finite real under 'f' or 'F', or 'g' or 'G' without '#', with its flags, width and precision
// (6 without one), as printf writes it: <charconv> gives the digits of the exact value rounded
// to the precision, and its general form is printf's 'g' (C++17 [charconv.to.chars]), with a
// lower-case 'e' where an exponent is written, which the engineering form replaces. Under '#' a
// fixed text keeps its point even with no decimals. Returns the length, or 0 when <charconv>
// could not write the digits (they are then the C library's).
std::size_t write_real_conversion(const Conversion& conv, double v, std::chars_format form,
                                  char* out, std::size_t cap) {
  const int precision = conv.precision >= 0 ? conv.precision : kPrintfDefaultPrecision;
  char digits[kValueTextCapacity];
  const std::to_chars_result r =
      detail::real_to_chars(digits, digits + sizeof digits - 1, v, form, precision);
  if (r.ec != std::errc()) return 0;
  std::size_t size = static_cast<std::size_t>(r.ptr - digits);
  if (precision == 0 && (conv.flags & detail::kFlagHash)) digits[size++] = '.';
  const bool negative = digits[0] == '-';  // a negative zero's too, as printf has it
  const std::string_view magnitude(digits + (negative ? 1 : 0), size - (negative ? 1 : 0));
  return write_field(conv, sign_of(conv, negative, true), 0, magnitude, true, out, cap);
}

// A run of `zeros` zeros and then `digits`, grouped in threes together, at `out`; returns the end.
char* write_grouped_run(std::size_t zeros, std::string_view digits, char* out) {
  const std::size_t run = zeros + digits.size();
  for (std::size_t i = 0; i < run; ++i) {
    if (i > 0 && (run - i) % 3 == 0) *out++ = ',';
    *out++ = i < zeros ? '0' : digits[i - zeros];
  }
  return out;
}

// A finite real under 'f' or 'F' with its flags, width and precision (6 without one), laid out
// as printf lays it out and grouped as it is written, in one pass:
//   [spaces] [sign] [ungrouped zeros] [the run: zeros, then the integer digits] [point, decimals]
//   [spaces under '-']
// The width counts the text before the commas go in, and the '0' flag's zeros join the run and
// are grouped with it; under the ' flag the width counts the grouped text and the zeros go
// ungrouped after the sign. Under '#' the point stays with no decimals. The digits are the exact
// integer kernel's (exact_fixed) where it takes the value, else <charconv>'s with the precision;
// both round the exact value as printf does. Returns the length; `out` has `cap` bytes.
std::size_t write_fixed_conversion(const Conversion& conv, double v, char* out, std::size_t cap) {
  const int precision = conv.precision >= 0 ? conv.precision : kPrintfDefaultPrecision;
  const std::size_t decimals = static_cast<std::size_t>(precision);
  detail::FixedNumber exact;
  const bool is_exact = detail::exact_fixed(v, precision, exact);
  char text[kValueTextCapacity];  // <charconv>'s text, where the kernel does not take the value
  std::size_t text_size = 0;
  bool negative = false;
  std::size_t integer_digits = 0;
  if (is_exact) {
    negative = exact.negative;
    integer_digits = detail::grouped_integer::digit_count(exact.integer);
  } else {
    const std::to_chars_result r =
        detail::real_to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return 0;
    text_size = static_cast<std::size_t>(r.ptr - text);
    negative = text[0] == '-';
    integer_digits = text_size - (negative ? 1 : 0) - (decimals > 0 ? 1 + decimals : 0);
  }
  const bool point = decimals > 0 || (conv.flags & detail::kFlagHash) != 0;
  const std::size_t tail = (point ? 1 : 0) + decimals;
  const char sign = sign_of(conv, negative, true);
  const std::size_t sign_size = sign != '\0' ? 1 : 0;
  const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  const bool left_aligned = (conv.flags & detail::kFlagMinus) != 0;
  const bool zero_padded = !left_aligned && (conv.flags & detail::kFlagZero) != 0;
  auto grouped_size = [](std::size_t n) { return n + (n > 0 ? (n - 1) / 3 : 0); };
  std::size_t pad = 0;
  std::size_t run_zeros = 0;
  std::size_t ungrouped_zeros = 0;
  if ((conv.flags & detail::kFlagGroup) == 0) {
    const std::size_t size = sign_size + integer_digits + tail;
    pad = width > size ? width - size : 0;
    if (zero_padded) run_zeros = pad, pad = 0;
  } else {
    const std::size_t size = sign_size + grouped_size(integer_digits) + tail;
    pad = width > size ? width - size : 0;
    if (zero_padded) ungrouped_zeros = pad, pad = 0;
  }
  // write_grouped_integer may store up to kGroupedIntegerCapacity bytes from where it starts.
  VALIO_CHECK_BOUND(pad + sign_size + ungrouped_zeros + grouped_size(run_zeros + integer_digits) +
                        tail + detail::kGroupedIntegerCapacity <=
                    cap);
  char* at = write_field_head(out, pad, left_aligned, sign, ungrouped_zeros);
  if (is_exact) {
    if (run_zeros == 0) {
      at += detail::write_grouped_integer(exact.integer, false, at);
    } else {
      char digits[detail::kGroupedIntegerCapacity];
      const char* end = std::to_chars(digits, digits + sizeof digits, exact.integer).ptr;
      at = write_grouped_run(run_zeros, {digits, static_cast<std::size_t>(end - digits)}, at);
    }
    if (point) *at++ = '.';
    detail::write_decimal_digits(exact.decimal_units, precision, at);
    at += decimals;
  } else {
    if (point && decimals == 0) text[text_size++] = '.';
    const std::size_t first = negative ? 1 : 0;
    if (run_zeros == 0) {
      at += detail::copy_grouped(text + first, text_size - first, integer_digits, at);
    } else {
      at = write_grouped_run(run_zeros, {text + first, integer_digits}, at);
      std::memcpy(at, text + first + integer_digits, tail);
      at += tail;
    }
  }
  at = write_field_tail(at, pad, left_aligned);
  return static_cast<std::size_t>(at - out);
}

// The significant digits P of a 'g' or 'G' conversion: its precision, 6 without one, 1 for 0.
int significant_digits(const Conversion& conv) {
  return conv.precision < 0 ? kPrintfDefaultPrecision : conv.precision == 0 ? 1 : conv.precision;
}

// A finite real under 'g' or 'G' with '#', as C17 7.21.6.1 defines it: with P significant digits
// (6 without a precision, 1 for 0) and X the exponent of the 'e' form with P - 1 decimals, that
// 'e' form where X < -4 or X >= P, else 'f' with P - 1 - X decimals; '#' keeps the point and the
// trailing zeros. An exponent is later replaced by the engineering form. Returns the length, or 0
// where <charconv> could not write the digits.
std::size_t write_general_with_hash(const Conversion& conv, double v, char* out, std::size_t cap) {
  const int p = significant_digits(conv);
  char scientific[kValueTextCapacity];
  const std::to_chars_result r = detail::real_to_chars(scientific, scientific + sizeof scientific,
                                                       v, std::chars_format::scientific, p - 1);
  if (r.ec != std::errc()) return 0;
  const char* e = std::find(scientific, r.ptr, 'e');
  if (e == r.ptr) return 0;
  int x = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, x);  // from_chars takes no '+'
  const bool exponent = x < -4 || x >= p;
  Conversion as = conv;
  as.precision = exponent ? p - 1 : p - 1 - x;
  return write_real_conversion(
      as, v, exponent ? std::chars_format::scientific : std::chars_format::fixed, out, cap);
}

// Formats the conversion alone into `out`; returns its length.
std::size_t format_conversion(const Conversion& conv, const void* address, TypeCode code, char* out,
                              std::size_t cap) {
  if (detail::is_real(code)) {
    const double v = detail::load_real(address, code);
    if (!std::isfinite(v)) return format_non_finite(conv, v, out, cap);
    switch (conv.letter) {
      case 'f':
      case 'F':
        return write_real_conversion(conv, v, std::chars_format::fixed, out, cap);
      case 'g':
      case 'G':
        return (conv.flags & detail::kFlagHash) != 0
                   ? write_general_with_hash(conv, v, out, cap)
                   : write_real_conversion(conv, v, std::chars_format::general, out, cap);
      default:  // 'e' and 'E'
        return write_real_conversion(conv, v, std::chars_format::scientific, out, cap);
    }
  }
  if (conv.letter == 'c') {
    // The byte alone, padded with spaces to the width: the flags other than '-' and the
    // precision change nothing (as the C library of Linux has it; '0' is undefined for 'c').
    const char c = static_cast<char>(detail::load_integer(address, code));
    return write_field(conv, '\0', 0, {&c, 1}, false, out, cap);
  }
  return 0;  // integers have their own writer, format_integer_value
}

// A bare real under 'e', 'E', 'g' or 'G', or not finite, with the decimals the precision search
// finds (format_grouped_number writes a finite one under 'f').
std::size_t format_bare_real(const Spec& spec, const void* address, char* out, std::size_t cap) {
  const TypeCode code = spec.code;
  double v = detail::load_real(address, code);
  Conversion searched = spec.conversion;
  searched.precision = detail::search_precision(v, detail::is_single(code), searched.letter);
  return format_conversion(searched, address, code, out, cap);
}

static_assert(kMaxSpecLength + detail::kEngineeringCapacity <= kValueTextCapacity);

// When the real formatted at text[at, at + size) carries an exponent, or `known_exponent` says it
// would, puts its engineering form there instead and its size in `size`. True when it did.
bool to_engineering(double value, bool single, bool known_exponent, char* text, std::size_t at,
                    std::size_t& size) {
  if (!known_exponent && !detail::holds_exponent({text + at, size})) return false;
  const std::size_t n = detail::write_engineering_form(value, single, text + at);
  if (n == 0) return false;
  size = n;
  return true;
}

// Pads text[0, size), written without the field width, to it: under the ' flag the width counts
// the grouped text. With '-' spaces follow it; with '0' zeros go between the sign (or the '+' or
// ' ' flag's character) and the digits, not grouped themselves, so the field is exactly the width
// ("%'012ld" gives '0001,234,567'); otherwise spaces lead. `zeros` is false where the '0' flag
// does not apply (a character, an infinity or a NaN, an integer with a precision). `text` has
// room for the width.
std::size_t pad_grouped_field(char* text, std::size_t size, const Conversion& conv, bool zeros) {
  const std::size_t width = static_cast<std::size_t>(conv.width);
  if (size >= width) return size;
  const std::size_t pad = width - size;
  if (conv.flags & detail::kFlagMinus) {
    std::memset(text + size, ' ', pad);
    return width;
  }
  zeros = zeros && (conv.flags & detail::kFlagZero) != 0;
  const std::size_t sign = zeros && size > 0 && detail::contains("-+ ", text[0]) ? 1 : 0;
  std::memmove(text + sign + pad, text + sign, size - sign);
  std::memset(text + sign, zeros ? '0' : ' ', pad);
  return width;
}

// Whether printf's 'g' of the finite `v` under `conv`'s own precision surely writes an exponent,
// which the engineering form would replace: it does where the exponent X of v rounded to P
// significant digits is below -4 or at least P (C17 7.21.6.1). Rounding only raises the magnitude,
// so |v| >= 10^P (exact up to 10^22) is enough for the second; below 9e-5 no rounding reaches
// 10^-4. False where unsure.
bool general_writes_exponent(const Conversion& conv, double v) {
  constexpr int kExactPowers = 22;
  const int p = significant_digits(conv);
  const double magnitude = std::fabs(v);
  return (p <= kExactPowers && magnitude >= detail::ten_to_the(p)) ||
         (magnitude != 0 && magnitude < 9e-5);
}

// Copies a spec's literal text to out[at, ...), which has room for it; returns the new end.
std::size_t append_literal(std::string_view literal, char* out, std::size_t at) {
  if (literal.empty()) return at;  // the common case, without a call
  std::memcpy(out + at, literal.data(), literal.size());
  return at + literal.size();
}

}  // namespace

bool accepts(TextArg spec) {
  return parse_spec(spec).accepted();
}

bool format_value(const void* address, TextArg spec, ValueText& text) {
  return format_value(address, parse_spec(spec), text);
}

namespace {

// An integer under 'd', 'i' or 'u', whatever its flags, width and precision, with the literal text
// round it copied as it stands.
std::size_t format_integer_value(const void* address, const Spec& spec, char* out) {
  const Conversion& conv = spec.conversion;
  const std::int64_t v = detail::load_integer(address, spec.code);
  bool negative = false;
  const unsigned long long magnitude =
      conv.letter == 'u' ? as_unsigned_modifier(v, conv.length)
                         : magnitude_of(as_signed_modifier(v, conv.length), negative);
  std::size_t n = append_literal(spec.prefix(), out, 0);
  n +=
      write_integer_field(conv, magnitude, negative, detail::type_info(spec.code).grouped, out + n);
  return append_literal(spec.suffix(), out, n);
}

// Every value but those format_value writes itself: kept out of line, so that their way has
// little to set up.
[[gnu::noinline]] bool format_other_value(const void* address, const Spec& spec, ValueText& text) {
  if (!spec.accepted() || spec.code == codes::kText) return false;
  const TypeCode code = spec.code;
  const Conversion& conv = spec.conversion;
  std::size_t n = append_literal(spec.prefix(), text.data, 0);
  std::size_t formatted;
  if (format_grouped_number(spec, address, text.data + n, formatted)) {
    n += formatted;
    n = append_literal(spec.suffix(), text.data, n);
    text.size = n;
    return true;
  }
  if (detail::is_real(code) && (conv.letter == 'f' || conv.letter == 'F') &&
      std::isfinite(detail::load_real(address, code))) {
    n += write_fixed_conversion(conv, detail::load_real(address, code), text.data + n,
                                sizeof text.data - n);
    text.size = append_literal(spec.suffix(), text.data, n);
    return true;
  }
  // A finite real under 'e' or 'E' always writes an exponent, so its text would only be replaced
  // by the engineering form, whatever its flags, width and precision: it need not be formatted
  // first.
  const bool exponent_letter = conv.letter == 'e' || conv.letter == 'E';
  const bool general_letter = conv.letter == 'g' || conv.letter == 'G';
  const bool skip = spec.route.may_exponent && std::isfinite(detail::load_real(address, code)) &&
                    (spec.route.always_exponent || exponent_letter ||
                     (general_letter && !spec.route.searched &&
                      general_writes_exponent(conv, detail::load_real(address, code))));
  // Under the ' flag the width is applied once the text is grouped.
  const bool pad_after = (conv.flags & detail::kFlagGroup) != 0 && conv.width > 0;
  Conversion unpadded = conv;
  if (pad_after) unpadded.width = -1;
  formatted = skip ? 0
              : spec.route.searched
                  ? format_bare_real(spec, address, text.data + n, sizeof text.data - n)
                  : format_conversion(unpadded, address, code, text.data + n, sizeof text.data - n);
  // An engineering mantissa has at most three integer digits: nothing to group.
  const bool engineering = spec.route.may_exponent &&
                           to_engineering(detail::load_real(address, code), detail::is_single(code),
                                          skip, text.data, n, formatted);
  // Only the conversion's own text is grouped: the literal text round it is copied as it stands,
  // so a point or digits there cannot move the count ("No.%ld" gives 'No.1,234,567').
  if (!engineering && detail::type_info(code).grouped) {
    formatted = detail::group_digits(text.data + n, formatted, sizeof text.data - n);
  }
  if (pad_after && !engineering) {
    const bool zeros = detail::is_real(code) && std::isfinite(detail::load_real(address, code));
    formatted = pad_grouped_field(text.data + n, formatted, conv, zeros);
  }
  n += formatted;
  n = append_literal(spec.suffix(), text.data, n);
  text.size = n;
  return true;
}

// A double under a bare 'f' with no literal text ("lf"), whose integers (a prompt's default) are
// written at once (decimals.h, F2').
bool bare_fixed_double(const Spec& spec) {
  return spec.route.own_digits && spec.route.searched && spec.code == codes::kDouble &&
         spec.before.size == 0 && spec.after.size == 0 && spec.accepted();
}

}  // namespace

// The three commonest texts, a grouped integer, an integral double under "lf" and a real in
// engineering form, each under a spec of that alone, are written here with the least around them;
// every other goes out of line.
bool format_value(const void* address, const Spec& spec, ValueText& text) {
  if (address == nullptr) return false;
  if (spec.route.grouped_integer && spec.accepted()) {
    // The value as loaded is the value printf would write (see Route::grouped_integer), but for
    // a 64-bit unsigned one, loaded as its bits.
    const std::int64_t v = detail::load_integer(address, spec.code);
    text.size = spec.code == codes::kUint64
                    ? detail::write_grouped_integer(static_cast<std::uint64_t>(v), false, text.data)
                    : write_grouped_signed(v, text.data);
    return true;
  }
  if (bare_fixed_double(spec)) {
    const double v = detail::load_real(address, codes::kDouble);
    const double magnitude = std::fabs(v);
    // Below the tolerance is F0's, which keeps a zero's sign.
    if (!detail::below_tolerance(v) && detail::small_integer(magnitude)) {
      text.size = magnitude < 1000
                      ? detail::grouped_integer::write_one_group(
                            static_cast<std::uint32_t>(magnitude), v < 0, text.data)
                      : detail::write_grouped_integer(static_cast<std::uint64_t>(magnitude),
                                                      v < 0, text.data);
      return true;
    }
  }
  if (spec.route.engineering_only && spec.accepted()) {
    const std::size_t n = detail::write_engineering_form(detail::load_real(address, spec.code),
                                                         detail::is_single(spec.code), text.data);
    if (n > 0) {  // finite
      text.size = n;
      return true;
    }
  }
  if (spec.accepted() && detail::type_info(spec.code).kind == detail::Kind::integer) {
    text.size = format_integer_value(address, spec, text.data);
    return true;
  }
  return format_other_value(address, spec, text);
}

std::string_view format_fixed(double value, int decimals, ValueText& text) {
  Conversion conv;
  conv.letter = 'f';
  conv.precision = std::clamp(decimals, 0, detail::kMaxPrecision);
  detail::FixedNumber exact;
  if (detail::exact_fixed(value, conv.precision, exact)) {
    text.size = detail::write_fixed_number(exact, text.data);
  } else if (!std::isfinite(value)) {
    text.size = format_non_finite(conv, value, text.data, sizeof text.data);
  } else {
    char* end = detail::real_to_chars(text.data, text.data + sizeof text.data, value,
                                      std::chars_format::fixed, conv.precision)
                    .ptr;
    text.size = static_cast<std::size_t>(end - text.data);
  }
  return text.view();
}

bool layout_text(const char* address, TextArg spec, TextLayout& layout) {
  return layout_text(address, parse_spec(spec), layout);
}

// A layout's buffers hold any literal a spec holds.
static_assert(sizeof(TextLayout::prefix_buf) >= sizeof(detail::Literal::text) &&
              sizeof(TextLayout::suffix_buf) >= sizeof(detail::Literal::text));

namespace {

// A text's layout under an accepted 's' spec: at most `precision` bytes of it, padded with spaces
// to the field width, on the right under '-'.
void lay_out_text(std::string_view text, const Spec& spec, TextLayout& layout) {
  const Conversion& conv = spec.conversion;
  layout.prefix = {layout.prefix_buf, append_literal(spec.prefix(), layout.prefix_buf, 0)};
  layout.suffix = {layout.suffix_buf, append_literal(spec.suffix(), layout.suffix_buf, 0)};
  const std::size_t size = conv.precision >= 0
                               ? std::min(text.size(), static_cast<std::size_t>(conv.precision))
                               : text.size();
  layout.body = {text.data(), size};
  const std::size_t width = conv.width > 0 ? static_cast<std::size_t>(conv.width) : 0;
  const std::size_t pad = minus_or_zero(width, size);
  const bool left_aligned = (conv.flags & detail::kFlagMinus) != 0;
  layout.left_pad = left_aligned ? 0 : pad;
  layout.right_pad = left_aligned ? pad : 0;
}

}  // namespace

bool layout_text(const char* address, const Spec& spec, TextLayout& layout) {
  if (address == nullptr || !spec.accepted() || spec.code != codes::kText) return false;
  // With a precision, like printf, nothing past it is read.
  const int precision = spec.conversion.precision;
  lay_out_text({address, precision >= 0 ? strnlen(address, static_cast<std::size_t>(precision))
                                        : std::strlen(address)},
               spec, layout);
  return true;
}

bool detail::layout_view(std::string_view text, const Spec& spec, TextLayout& layout) {
  if (!spec.accepted() || spec.code != codes::kText) return false;
  lay_out_text(text, spec, layout);
  return true;
}

}  // namespace valio
