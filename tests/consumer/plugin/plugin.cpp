// SPDX-License-Identifier: MIT
// A plugin that writes through valio, which it carries inside itself.
#include "valio/console.h"
#include "valio/valio.h"

extern "C" __attribute__((visibility("default"))) int plugin_run() {
  double pressure = 0;
  valio::VIN("Steam pressure", pressure, "lf", 60, "psi");
  valio::vpr("Pressure", pressure, "%.1lf\n");
  return valio::console::finish_output();
}
