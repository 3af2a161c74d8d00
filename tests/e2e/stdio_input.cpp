// SPDX-License-Identifier: MIT
// A library user who reads standard input both through VIN and through stdio and iostreams.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "valio/valio.h"

int main() {
  std::int16_t first = 0, second = 0, third = 0;
  char line[64] = "(none)\n";
  std::string word = "(none)";
  valio::VIN("First", first, "d", 1, "");
  if (std::fgets(line, sizeof line, stdin) == nullptr) std::printf("(fgets found nothing)");
  valio::VIN("Second", second, "d", 1, "");
  std::getline(std::cin, word);
  valio::VIN("Third", third, "d", 1, "");
  std::printf("\n%d|%s%d|%s|%d\n", first, line, second, word.c_str(), third);
}
