// Writes three values through valio's typed front, the last with a spec of the wrong width.
#include <cstdint>

#include "console/console.h"
#include "valio/valio.h"

int main() {
  double total = 1234567.25;
  std::uint16_t count = 1000;
  valio::vpr("Total", total, "lf\n");
  valio::vpr("Count", count, "u\n");
  valio::vpr("Count", count, "lu\n");
  return console::finish_output() == 0 ? 0 : 1;
}
