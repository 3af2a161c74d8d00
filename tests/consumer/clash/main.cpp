// SPDX-License-Identifier: MIT
// Writes through the program's own console and through valio side by side: a value to standard
// output, one to standard error, and one asked for with a reply from standard input.
#include "console/console.h"
#include "valio/console.h"
#include "valio/valio.h"

int main() {
  console::write("own console\n");
  double pressure = 1234.5;
  valio::vpr("Pressure", pressure, "lf ft.\n");
  valio::vpr(stderr, "To stderr", pressure, "%.2lf\n");
  valio::console::StringOutput captured;
  valio::vpr(captured, "Captured", pressure, "lf");
  console::write(captured.text() + "\n");
  const bool ended = valio::VIN("Stroke", pressure, "lf", 1.5, "in").ended();
  valio::vpr("\nStroke", pressure, "lf\n");
  console::write(ended ? "input ended\n" : "reply read\n");
  return valio::console::finish_output() == 0 ? 0 : 1;
}
