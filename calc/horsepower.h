// SPDX-License-Identifier: MIT
// Indicated horsepower of a reciprocating steam engine: P * L * A * N / 33000 at each piston end.
#pragma once

#include "quarter_pi.h"

namespace steamhp {

// The dialogue's prompts hold the defaults (default_engine() in dialogue.h).
struct Engine {
  double steam_pressure_psi = 0;
  double stroke_in = 0;
  double strokes_per_minute = 0;
  double piston_diameter_in = 0;
  double rod_diameter_in = 0;  // 0: single acting
};

struct Horsepower {
  double primary = 0;    // head end
  double secondary = 0;  // rod end; 0 for a single-acting engine
  double total() const { return primary + secondary; }
};

inline constexpr double kQuarterPi = STEAMHP_QUARTER_PI;

// The mechanical (imperial) horsepower, 33,000 ft-lbf per minute, in watts.
inline constexpr double kWattsPerHp = 745.699872;

inline double kilowatts(double hp) {
  return hp * kWattsPerHp / 1000;
}

// The quantities the results are found from, for showing the working.
struct Working {
  double stroke_ft = 0;
  double piston_area = 0;   // sq in
  double rod_area = 0;      // sq in; 0 for a single-acting engine
  double annulus_area = 0;  // sq in, what the rod end works on; 0 for a single-acting engine
  double piston_speed = 0;  // ft/min: the stroke in feet times the strokes per minute
  Horsepower hp;
};

Working work_out(const Engine& engine);

Horsepower indicated_horsepower(const Engine& engine);

}  // namespace steamhp
