// SPDX-License-Identifier: MIT
#include "horsepower.h"

namespace steamhp {
namespace {

constexpr double kInchesPerFoot = 12;
constexpr double kFootPoundsPerMinutePerHp = 33000;

double circle_area(double diameter) {
  return (diameter * kQuarterPi) * diameter;
}

// Each product is formed left to right, as the results have always been computed.
double end_horsepower(const Engine& e, double stroke_ft, double area) {
  return (((e.steam_pressure_psi * stroke_ft) * area) * e.strokes_per_minute) /
         kFootPoundsPerMinutePerHp;
}

}  // namespace

Horsepower indicated_horsepower(const Engine& engine) {
  const double stroke_ft = engine.stroke_in / kInchesPerFoot;
  const double piston_area = circle_area(engine.piston_diameter_in);
  Horsepower hp;
  hp.primary = end_horsepower(engine, stroke_ft, piston_area);
  if (engine.rod_diameter_in != 0) {
    const double annulus_area = piston_area - circle_area(engine.rod_diameter_in);
    hp.secondary = end_horsepower(engine, stroke_ft, annulus_area);
  }
  return hp;
}

}  // namespace steamhp
