// SPDX-License-Identifier: MIT
// Indicated horsepower of a reciprocating steam engine: P * L * A * N / 33000 at each piston end.
#pragma once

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

// π/4 as the calculation has always used it, rounded to 14 decimals.
inline constexpr double kQuarterPi = 0.78539816339745;

Horsepower indicated_horsepower(const Engine& engine);

}  // namespace steamhp
