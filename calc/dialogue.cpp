#include "dialogue.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "console/console.h"
#include "valio/valio.h"

namespace steamhp {

Engine ask_engine() {
  Engine e;
  valio::VIN("Steam pressure", e.steam_pressure_psi, "lf", 60, "psi");
  valio::VIN("Stroke", e.stroke_in, "lf", 1.5, "in");
  valio::VIN("Strokes per minute", e.strokes_per_minute, "lf", 1000, "");
  valio::VIN("Piston diameter", e.piston_diameter_in, "lf", 1.5, "in");
  console::write_line("If single acting, enter zero for the following:");
  valio::VIN("Con rod diameter for double acting engine", e.rod_diameter_in, "lf", 0.25, "in");
  return e;
}

std::size_t format_result(char* out, const char* label, double value) {
  // The same text as "%.4lf", without the locale's say in the decimal point.
  std::size_t n = std::strlen(label);
  std::memcpy(out, label, n);
  std::memcpy(out + n, " = ", 3);
  n += 3;
  char* end = std::to_chars(out + n, out + 380, value, std::chars_format::fixed, 4).ptr;
  std::memcpy(end, " hp\n", 4);
  return static_cast<std::size_t>(end + 4 - out);
}

void report(const Horsepower& hp) {
  char line[400];
  console::write("\n");
  console::write({line, format_result(line, "Primary piston end hp produced", hp.primary)});
  console::write({line, format_result(line, "Secondary piston end hp produced", hp.secondary)});
  console::write({line, format_result(line, "Total horsepower produced", hp.total())});
}

void run_dialogue() {
  console::write_line("STEAM ENGINE HORSEPOWER CALCULATION\n");
  report(indicated_horsepower(ask_engine()));
}

}  // namespace steamhp
