// SPDX-License-Identifier: MIT
// The program's own console: the names valio's streams once had, in a folder of the same name.
#pragma once

#include <string_view>

namespace console {

class Output {
 public:
  void write(std::string_view text);
};

Output& out();
void write(std::string_view text);

}  // namespace console
