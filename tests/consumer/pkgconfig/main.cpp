// SPDX-License-Identifier: MIT
// Asks for one value and writes it back through valio's address-and-spec routines.
#include "valio/console.h"
#include "valio/valio.h"

int main() {
  double pressure = 0;
  valio::VIN("Steam pressure", &pressure, "lf", 60, "psi");
  valio::vpr("Pressure", &pressure, "%.1lf\n");
  return valio::console::finish_output() == 0 ? 0 : 1;
}
