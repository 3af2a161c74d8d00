// SPDX-License-Identifier: MIT
#include "c_locale.h"

#include <locale.h>

#include <clocale>

namespace valio::detail {
namespace {

locale_t c_locale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

// A locale_t is a pointer: it is kept as one.
CLocaleScope::CLocaleScope() {
  previous_.locale = uselocale(c_locale());
}

CLocaleScope::~CLocaleScope() {
  uselocale(static_cast<locale_t>(previous_.locale));
}

}  // namespace valio::detail
