// SPDX-License-Identifier: MIT
/* The floor for a whole run of the calculator: the same dialogue written with printf and read
   with fgets and sscanf, without screen control, grouping or the precision search. Timed beside
   the real program by whole_run.sh. */
#include <stdio.h>

#include "quarter_pi.h"

static double ask(const char* label, const char* shown_default, double default_value) {
  char reply[40];
  double v;
  printf("%s [%s] ? ", label, shown_default);
  fflush(stdout);
  if (fgets(reply, sizeof reply, stdin) == NULL || sscanf(reply, "%lf", &v) != 1) {
    v = default_value;
  }
  return v;
}

static double circle_area(double diameter) {
  return (diameter * STEAMHP_QUARTER_PI) * diameter;
}

static double end_hp(double pressure, double stroke_ft, double area, double strokes) {
  return (((pressure * stroke_ft) * area) * strokes) / 33000;
}

int main(void) {
  double pressure, stroke_in, strokes, piston, rod, stroke_ft, area, primary, secondary = 0;
  printf("STEAM ENGINE HORSEPOWER CALCULATION\n\n");
  pressure = ask("Steam pressure", "60 psi", 60);
  stroke_in = ask("Stroke", "1.5 in", 1.5);
  strokes = ask("Strokes per minute", "1,000", 1000);
  piston = ask("Piston diameter", "1.5 in", 1.5);
  printf("If single acting, enter zero for the following:\n");
  rod = ask("Con rod diameter for double acting engine", "0.25 in", 0.25);
  stroke_ft = stroke_in / 12;
  area = circle_area(piston);
  primary = end_hp(pressure, stroke_ft, area, strokes);
  if (rod != 0) secondary = end_hp(pressure, stroke_ft, area - circle_area(rod), strokes);
  printf("\nPrimary piston end hp produced = %.4f hp\n", primary);
  printf("Secondary piston end hp produced = %.4f hp\n", secondary);
  printf("Total horsepower produced = %.4f hp\n", primary + secondary);
  return 0;
}
