// SPDX-License-Identifier: MIT
// How the scan reads a number: first it takes the longest run of characters that can still begin
// a number, one character at a time and without looking back ("1e" and "2.5e+" are taken whole,
// and "0x" followed by no hexadecimal digit or point ends the scan with no item); then the number
// is read from the front of that run as strtod or strtoll would read it, so the dangling "e" or
// "e+" is left over and "1" or "2.5" stands. "inf", "infinity" and "nan" are matched letter by
// letter, with no n-char sequence after "nan". Reals are correctly rounded to their own type, by
// real_from_chars, from a short canonical text of their digits.
#include "scan.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

#include "integer_powers.h"
#include "real_chars.h"
#include "text_buffer.h"
#include "valio/detail/chars.h"

namespace valio::detail {
namespace {

// An optional sign at `p`, stepped over.
bool take_sign(const char*& p) {
  if (*p != '+' && *p != '-') return false;
  return *p++ == '-';
}

// The decimal digits at `p` as a magnitude, saturated at the largest unsigned long long; false
// when there is no digit.
bool take_magnitude(const char*& p, unsigned long long& magnitude, bool& overflow) {
  constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();
  const char* begin = p;
  magnitude = 0;
  overflow = false;
  for (; is_digit(*p); ++p) {
    unsigned digit = static_cast<unsigned>(*p - '0');
    if (magnitude > (kMax - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
  }
  return p != begin;
}

// The run of characters the scan takes for a real, after its sign: [begin, end).
struct RealRun {
  const char* begin;
  const char* end;
  bool hex;
};

// Takes characters while they can continue a number: digits (hexadecimal ones after "0x" until
// the exponent), one point before the exponent, the exponent letter after a digit, and a sign
// just after the exponent letter. False when the run is empty or is a bare "0x".
bool take_real_run(const char* p, RealRun& run) {
  run.begin = p;
  run.hex = false;
  bool digit = false;
  bool point = false;
  bool exponent = false;
  if (*p == '0') {
    ++p;
    if (lower(*p) == 'x') {
      run.hex = true;
      ++p;
    } else {
      digit = true;
    }
  }
  const char exponent_letter = run.hex ? 'p' : 'e';
  for (;; ++p) {
    char c = *p;
    if (is_digit(c) || (run.hex && !exponent && is_hex_digit(c))) {
      digit = true;
    } else if (exponent && lower(p[-1]) == exponent_letter && (c == '+' || c == '-')) {
      // the exponent's sign
    } else if (digit && !exponent && lower(c) == exponent_letter) {
      exponent = point = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  run.end = p;
  const std::ptrdiff_t size = run.end - run.begin;
  return size > 0 && !(run.hex && size == 2);
}

// The magnitude, whose sign bit is clear, negated when `negative`: by setting the sign bit from
// it rather than choosing, as signs come in no order a branch could learn.
template <typename Real>
Real with_sign(Real magnitude, bool negative) {
  using Bits = std::conditional_t<sizeof(Real) == 8, std::uint64_t, std::uint32_t>;
  Bits bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  bits |= static_cast<Bits>(negative) << (8 * sizeof(Bits) - 1);
  std::memcpy(&magnitude, &bits, sizeof bits);
  return magnitude;
}

// Matches the letters of `word` at `p` whatever their case, stepping over them.
bool take_word(const char*& p, const char* word) {
  for (; *word != '\0'; ++word, ++p) {
    if (lower(*p) != *word) return false;
  }
  return true;
}

// "inf", "infinity" or "nan" at `p`, which begins with 'i' or 'n': true and the value when the
// word is whole; a word begun and not finished ends the scan with no item.
template <typename Real>
bool take_special(const char* p, Real& value) {
  if (lower(*p) == 'n') {
    value = std::numeric_limits<Real>::quiet_NaN();
    return take_word(p, "nan");
  }
  value = std::numeric_limits<Real>::infinity();
  if (!take_word(p, "inf")) return false;
  return lower(*p) != 'i' || take_word(p, "inity");
}

// A number's digits in the short form that real_from_chars reads: the significant digits, at
// most kKept of them, a last '1' standing for any non-zero digit dropped after them (it decides a
// rounding that would otherwise look like a tie), and the power of the base that the digits as
// an integer are scaled by. Exponents beyond kExponentLimit go as far as it, where every real is
// already zero or infinite.
constexpr int kKept = 800;
constexpr long kExponentLimit = 100000;

struct Canonical {
  TextBuffer<kKept + 24> text;
  int digits = 0;  // of the text, before its exponent
  long scale = 0;  // in decimal or binary digits' worth, as the exponent letter says
  bool zero = true;
};

void append_exponent(Canonical& c, char letter, long exponent) {
  c.text.push_back(letter);
  if (exponent < 0) {
    c.text.push_back('-');
    exponent = -exponent;
  }
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + exponent % 10);
    exponent /= 10;
  } while (exponent != 0);
  while (n > 0) c.text.push_back(digits[--n]);
}

// The exponent after the exponent letter at `p`, when digits follow it (with a sign or not);
// 0 otherwise, as strtod leaves a dangling exponent letter unread.
long read_exponent(const char* p, const char* end) {
  if (p == end) return 0;
  ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || !is_digit(*p)) return 0;
  long exponent = 0;
  for (; p != end && is_digit(*p); ++p) {
    if (exponent < kExponentLimit) exponent = exponent * 10 + (*p - '0');
  }
  return negative ? -exponent : exponent;
}

// The mantissa of a decimal or hexadecimal run, `begin` after any "0x". False when it has no
// digit, as strtod reads nothing from "." or "+.e1".
bool canonical_form(const char* begin, const char* end, bool hex, Canonical& c) {
  const int digit_bits = hex ? 4 : 1;  // what one digit moves the scale by
  bool any_digit = false;
  bool dropped = false;
  bool after_point = false;
  const char* p = begin;
  for (; p != end; ++p) {
    if (*p == '.') {
      after_point = true;
      continue;
    }
    if (!(hex ? is_hex_digit(*p) : is_digit(*p))) break;
    any_digit = true;
    const bool zero = *p == '0';
    if (c.zero && zero) {
      if (after_point) c.scale -= digit_bits;
      continue;
    }
    c.zero = false;
    if (c.text.size() < static_cast<std::size_t>(kKept)) {
      c.text.push_back(*p);
      if (after_point) c.scale -= digit_bits;
    } else {
      dropped = dropped || !zero;
      if (!after_point) c.scale += digit_bits;
    }
  }
  if (!any_digit) return false;
  if (dropped) {
    c.text.push_back('1');
    c.scale -= digit_bits;
  }
  long exponent = read_exponent(p, end);
  c.scale += exponent;
  if (c.scale > kExponentLimit) c.scale = kExponentLimit;
  if (c.scale < -kExponentLimit) c.scale = -kExponentLimit;
  c.digits = static_cast<int>(c.text.size());
  append_exponent(c, hex ? 'p' : 'e', c.scale);
  return true;
}

// Whether the canonical digits, read as a fraction below 1 and scaled, are at least 1: a real
// out of range is then infinite, otherwise zero.
bool at_least_one(const Canonical& c, bool hex) {
  return c.scale + static_cast<long>(c.digits) * (hex ? 4 : 1) > 0;
}

// Where a decimal number is short, one division gives it correctly rounded: its digits as an
// integer and a power of ten are both exact in Real, and IEEE division rounds the exact
// quotient (Clinger's fast path: W. D. Clinger, "How to Read Floating Point Numbers Accurately",
// PLDI 1990). For a double that is up to 2^53 and 10^22 (though no more than 19 digits are read),
// for a float 2^24 and 10^10. The quotient must be rounded once, to Real itself: where doubles
// are worked in a wider type (FLT_EVAL_METHOD 2, the x87 unit of i386), the division rounds to
// 64 bits and then to 53, which can miss by one unit, so doubles take the long way there, as
// double-conversion's fast path does (strtod.cc). A float's quotient survives any wider type of
// 50 bits or more, as rounding twice is harmless when the first keeps 2p + 2 bits (Figueroa,
// "When is double rounding innocuous?", 1995).
template <typename Real>
struct ShortDecimalLimits;

template <>
struct ShortDecimalLimits<double> {
  static constexpr bool kDivides = FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1;
  static constexpr std::uint64_t kMostDigitsValue = std::uint64_t{1} << 53;
  static constexpr int kMostDecimals = 22;
};

template <>
struct ShortDecimalLimits<float> {
  static constexpr bool kDivides = FLT_EVAL_METHOD >= 0;
  static constexpr std::uint64_t kMostDigitsValue = std::uint64_t{1} << 24;
  static constexpr int kMostDecimals = 10;
};

// The value of a digit character, or above 9 for any other.
unsigned digit_value(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// The digits at `p` read as an integer, modulo 2^64, and stepped over: two a step, as a pair
// costs one multiplication of the whole and the second character is there to look at (the text
// goes on at least to its NUL after a digit). The scan steps a copy of `p`: the characters read
// could alias the caller's pointer, which would be stored at every step.
std::uint64_t take_digits(const char*& p) {
  const char* q = p;
  std::uint64_t digits = 0;
  for (;;) {
    const unsigned first = digit_value(q[0]);
    if (first > 9) break;
    const unsigned second = digit_value(q[1]);
    if (second > 9) {
      ++q;
      digits = digits * 10 + first;
      break;
    }
    digits = digits * 100 + (first * 10 + second);
    q += 2;
  }
  p = q;
  return digits;
}

constexpr int kMostShortDigits = 19;  // an integer of 19 digits fits 64 bits

// Whether a number's digits may go on after `c` in a way the short reading does not follow: an
// exponent, the 'x' of "0x", or the comma of a grouped number ('1,500'), which the caller's
// ungrouping takes first.
bool continues_past_short_digits(char c) {
  const char letter = lower(c);
  return letter == 'e' || letter == 'x' || c == ',';
}

// A plain decimal, digits with a point among them or not, read whole by real_from_chars: the
// same reading as the long way's, which stops where the decimal does. False when it does not
// convert.
template <typename Real>
bool read_plain_decimal(const char* begin, const char* end, Real& value) {
  const std::from_chars_result r =
      real_from_chars(begin, end, value, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == end;
}

// A number of the form "ddd", "ddd.ddd" or ".ddd" at `p`, read as real_from_chars would read it
// (it stops at the same character). False, having read nothing, for any other text or one that
// may go on (continues_past_short_digits). The integer digits and the decimals are read apart, as
// two short chains rather than one long one; one too long for one conversion or one exact
// division to give it is read whole by real_from_chars, without being looked at again.
template <typename Real>
bool take_short_decimal(const char* p, Real& value) {
  using Limits = ShortDecimalLimits<Real>;
  const char* integer_begin = p;
  const std::uint64_t integer = take_digits(p);
  const int integer_digits = static_cast<int>(p - integer_begin);
  std::uint64_t fraction = 0;
  int decimals = 0;
  if (*p == '.') {
    const char* fraction_begin = ++p;
    fraction = take_digits(p);
    decimals = static_cast<int>(p - fraction_begin);
  }
  if (integer_digits + decimals == 0 || continues_past_short_digits(*p)) return false;
  if (integer_digits > kMostShortDigits || decimals > kMostShortDigits) {
    return read_plain_decimal(integer_begin, p, value);
  }
  // Every decimal a zero (none can wrap to zero within 19): the integer alone, which converts to
  // Real correctly rounded whatever its size.
  if (fraction == 0) {
    value = static_cast<Real>(integer);
    return true;
  }
  if (!Limits::kDivides || integer_digits + decimals > kMostShortDigits ||
      decimals > Limits::kMostDecimals) {
    return read_plain_decimal(integer_begin, p, value);
  }
  const std::uint64_t digits = integer * integer_ten_to_the(decimals) + fraction;
  if (digits > Limits::kMostDigitsValue) return read_plain_decimal(integer_begin, p, value);
  // 10^decimals converts exactly too: 5^19 is below 2^53, and a float's 5^10 below 2^24.
  value = static_cast<Real>(digits) / static_cast<Real>(integer_ten_to_the(decimals));
  return true;
}

template <typename Real>
bool scan_short_real_number(const char* text, Real& value) {
  const char* p = skip_scan_space(text);
  const bool negative = take_sign(p);
  Real magnitude;
  if (!take_short_decimal(p, magnitude)) return false;
  value = with_sign(magnitude, negative);
  return true;
}

template <typename Real>
bool scan_real_number(const char* text, Real& value) {
  const char* p = skip_scan_space(text);
  const bool negative = take_sign(p);
  Real magnitude;
  if (lower(*p) == 'i' || lower(*p) == 'n') {
    if (!take_special(p, magnitude)) return false;
  } else {
    // A decimal number reads as real_from_chars reads it: it stops where the run below would,
    // and leaves a dangling exponent letter unread as the run's reading does. Only a hexadecimal
    // one, one beyond the type's range, or none at all goes the long way.
    // (from_chars would take a second sign, which the scan does not.)
    const bool hex = p[0] == '0' && lower(p[1]) == 'x';
    if (!hex && *p != '-' &&
        real_from_chars(p, p + std::strlen(p), magnitude, std::chars_format::general).ec ==
            std::errc()) {
      value = with_sign(magnitude, negative);
      return true;
    }
    RealRun run;
    if (!take_real_run(p, run)) return false;
    Canonical c;
    const char* digits = run.hex ? run.begin + 2 : run.begin;
    if (!canonical_form(digits, run.end, run.hex, c)) {
      // "0x." reads as the 0 before the x, a run without a digit as nothing.
      if (!run.hex) return false;
      magnitude = 0;
    } else if (c.zero) {
      magnitude = 0;
    } else {
      std::from_chars_result r =
          real_from_chars(c.text.data(), c.text.data() + c.text.size(), magnitude,
                          run.hex ? std::chars_format::hex : std::chars_format::general);
      if (r.ec == std::errc::result_out_of_range) {
        magnitude = at_least_one(c, run.hex) ? std::numeric_limits<Real>::infinity() : Real(0);
      }
    }
  }
  value = with_sign(magnitude, negative);
  return true;
}

}  // namespace

bool scan_character(const char* text, char& value) {
  if (*text == '\0') return false;
  value = *text;
  return true;
}

// strtoll's reading: beyond the range it gives the nearer end.
bool scan_signed(const char* text, long long& value) {
  const char* p = skip_scan_space(text);
  const bool negative = take_sign(p);
  unsigned long long magnitude;
  bool overflow;
  if (!take_magnitude(p, magnitude, overflow)) return false;
  constexpr unsigned long long kMaxMagnitude = std::numeric_limits<long long>::max();
  if (negative) {
    value = overflow || magnitude > kMaxMagnitude ? std::numeric_limits<long long>::min()
                                                  : -static_cast<long long>(magnitude);
  } else {
    value = overflow || magnitude > kMaxMagnitude ? std::numeric_limits<long long>::max()
                                                  : static_cast<long long>(magnitude);
  }
  return true;
}

// strtoull's reading: a minus sign negates modulo 2^64, a magnitude beyond the range gives the
// largest value whatever the sign.
bool scan_unsigned(const char* text, unsigned long long& value) {
  const char* p = skip_scan_space(text);
  const bool negative = take_sign(p);
  unsigned long long magnitude;
  bool overflow;
  if (!take_magnitude(p, magnitude, overflow)) return false;
  if (overflow) {
    value = std::numeric_limits<unsigned long long>::max();
  } else {
    value = negative ? 0 - magnitude : magnitude;
  }
  return true;
}

bool scan_short_real(const char* text, float& value) {
  return scan_short_real_number(text, value);
}

bool scan_short_real(const char* text, double& value) {
  return scan_short_real_number(text, value);
}

bool scan_real(const char* text, float& value) {
  return scan_real_number(text, value);
}

bool scan_real(const char* text, double& value) {
  return scan_real_number(text, value);
}

}  // namespace valio::detail
