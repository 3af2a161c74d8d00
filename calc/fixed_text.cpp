// SPDX-License-Identifier: MIT
#include "fixed_text.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace steamhp {

std::string_view fixed_text(FixedText& text, double value, int decimals) {
  char* const begin = text.data;
  char* const end = text.data + sizeof text.data;
#if STEAMHP_REAL_CHARCONV
  // <charconv> writes the same text as printf, without the locale's say in the decimal point.
  std::to_chars_result r = std::to_chars(begin, end, value, std::chars_format::fixed, decimals);
  text.size = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - begin) : 0;
#else
  // A standard library without floating-point <charconv> (emscripten's libc++): printf itself,
  // in the "C" locale that the program never leaves.
  int n = std::snprintf(begin, static_cast<std::size_t>(end - begin), "%.*f", decimals, value);
  text.size = n >= 0 && n < end - begin ? static_cast<std::size_t>(n) : 0;
#endif
  if (text.size == 0) return "?";
  return text.view();
}

}  // namespace steamhp
