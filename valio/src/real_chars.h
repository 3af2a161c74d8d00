// Text to and from reals, the same bytes on every platform. Where the standard library has
// floating-point <charconv> these are its functions; elsewhere (the build decides, see
// VALIO_REAL_CHARCONV) an exact replacement built on the C library's correctly rounded printf and
// strtod in the "C" locale, which writes and reads the same texts, only more slowly.
#pragma once

#include <charconv>

namespace valio::detail {

// Shortest round-trip text of `value` in `form` (fixed or scientific), as std::to_chars.
std::to_chars_result real_to_chars(char* first, char* last, double value, std::chars_format form);
std::to_chars_result real_to_chars(char* first, char* last, float value, std::chars_format form);

// "%.pf" (fixed) or "%.pe" (scientific) of `value`, as std::to_chars with a precision.
std::to_chars_result real_to_chars(char* first, char* last, double value, std::chars_format form,
                                   int precision);

// The real that the text at `first` spells, correctly rounded, as std::from_chars: `form` is
// general for decimal text ("1.5e3"), hex for hexadecimal digits without "0x" ("1.8p1"). A result
// beyond the type's range gives result_out_of_range and leaves `value` as it was.
std::from_chars_result real_from_chars(const char* first, const char* last, double& value,
                                       std::chars_format form);
std::from_chars_result real_from_chars(const char* first, const char* last, float& value,
                                       std::chars_format form);

}  // namespace valio::detail
