// SPDX-License-Identifier: MIT
// Runs the C library's number conversions in the "C" locale, whatever the program has set, so
// the decimal point is always '.'.
#pragma once

#include <locale.h>
#include <clocale>

namespace valio::detail {

class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(c_locale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t previous_;
};

}  // namespace valio::detail
