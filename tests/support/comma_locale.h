// SPDX-License-Identifier: MIT
// Switches the program's locale to one whose decimal point is ',', to show that the library's
// conversions ignore the program's locale.
#pragma once

#include <clocale>

namespace testing_support {

// Sets such a locale for everything (LC_ALL); false when the machine has none. The names are
// glibc's, then Windows'.
inline bool use_decimal_comma_locale() {
  for (const char* name :
       {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "German_Germany.1252"}) {
    if (std::setlocale(LC_ALL, name)) return true;
  }
  return false;
}

}  // namespace testing_support
