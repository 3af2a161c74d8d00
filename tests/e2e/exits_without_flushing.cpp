// SPDX-License-Identifier: MIT
// A library user that returns from main without flushing the console.
#include "valio/valio.h"

int main() {
  double total = 2.5;
  valio::vpr("Total", total, "lf\n");
}
