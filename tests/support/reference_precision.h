// SPDX-License-Identifier: MIT
// The precision search done the straightforward way, as the reference that the library's fast
// search is checked against: printf at each precision, strtod, the float rounding for singles.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "c_locale.h"

namespace testing_support {

// The least p from 0 to 9 whose "%.p<letter>" text of `value` reads back within 1e-9, else 10.
// Runs in the "C" locale whatever the program's own is.
inline int reference_precision(double value, bool single, char letter) {
  valio::detail::CLocaleScope c_locale;
  int found = 10;
  for (int p = 0; p <= 9; ++p) {
    const char format[] = {'%', '.', static_cast<char>('0' + p), letter, '\0'};
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    double back = std::strtod(text, nullptr);
    if (single) back = static_cast<float>(back);
    if (std::fabs(value - back) < 1e-9) {
      found = p;
      break;
    }
  }
  return found;
}

}  // namespace testing_support
