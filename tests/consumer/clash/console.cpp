// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <cstdio>

namespace console {

void Output::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

Output& out() {
  // Built on the first call, so it is ready even for a caller running during static
  // initialisation.
  static Output output;
  return output;
}

void write(std::string_view text) {
  out().write(text);
}

}  // namespace console
