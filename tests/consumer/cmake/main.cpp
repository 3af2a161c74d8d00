// SPDX-License-Identifier: MIT
// Writes the library's version, then three values through valio's typed front, the last with a
// spec of the wrong width.
#include <cstdint>
#include <cstdio>

#include "valio/console.h"
#include "valio/valio.h"
#include "valio/version.h"

int main() {
  char version[16];
  std::snprintf(version, sizeof version, "%d.%d.%d", VALIO_VERSION_MAJOR, VALIO_VERSION_MINOR,
                VALIO_VERSION_PATCH);
  valio::vpr("valio", version, "s\n");
  double total = 1234567.25;
  std::uint16_t count = 1000;
  valio::vpr("Total", total, "lf\n");
  valio::vpr("Count", count, "u\n");
  valio::vpr("Count", count, "lu\n");
  return valio::console::finish_output() == 0 ? 0 : 1;
}
