// SPDX-License-Identifier: MIT
// The scan conversions of a reply, by the library's own code so that every platform stores the
// same value for the same reply. Each reads the front of a NUL-terminated text as the C
// library's formatted input does in the "C" locale with "%c", "%lld", "%llu", "%f" and "%lf" on
// GNU/Linux, the system whose results replies were first defined by, and is false where that
// scan converts no item.
#pragma once

namespace valio::detail {

bool scan_character(const char* text, char& value);
bool scan_signed(const char* text, long long& value);
bool scan_unsigned(const char* text, unsigned long long& value);
bool scan_real(const char* text, float& value);
bool scan_real(const char* text, double& value);

// The scan_real of a reply that is a plain decimal ("60", "-0.75", "1234.5", with no exponent and
// no comma after its integer digits), the commonest: in a few steps when short (at most 19
// digits), else by one real_from_chars of its digits; false, having stored nothing, for any other
// or one that does not convert (beyond the type's range). scan_real does not try this reading itself, so
// that a reply this declines is not read so twice: a caller tries this first.
bool scan_short_real(const char* text, float& value);
bool scan_short_real(const char* text, double& value);

}  // namespace valio::detail
