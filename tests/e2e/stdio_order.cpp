// SPDX-License-Identifier: MIT
// A library user whose output mixes valio with printf, std::cout and fputs, and who then waits
// for a line on standard input that may never come.
#include <cstdio>
#include <iostream>

#include "valio/valio.h"

int main() {
  double x = 2.5;
  valio::vpr("A", x, "lf\n");
  std::printf("B\n");
  std::cout << "C\n";
  std::fputs("D\n", stdout);
  valio::vpr("E", x, "lf\n");
  std::cout << "F" << std::endl;
  valio::vpr("Waiting", x, "lf\n");
  char line[16];
  if (std::fgets(line, sizeof line, stdin) != nullptr) std::printf("read %s", line);
}
