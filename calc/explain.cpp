// SPDX-License-Identifier: MIT
#include "explain.h"

#include "dialogue.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

// Numbers go through valio, grouped as the prompts show them.
std::string as_replied(double value) {
  return valio::format(&value, "lf");
}

// The four decimals of the result lines.
std::string four_decimals(double value) {
  return valio::format(&value, "%.4lf");
}

// A derived figure with the decimals it needs, but no more than the results' four.
std::string at_most_four_decimals(double value) {
  return valio::prec(&value, "lf") <= kResultDecimals ? as_replied(value) : four_decimals(value);
}

std::string circle(double diameter) {
  const std::string d = as_replied(diameter);
  return "pi/4 x " + d + " x " + d;
}

// The column the figures of each step start at.
constexpr std::size_t kStepWidth = 24;

std::string step(const std::string& name, const std::string& figures) {
  std::string line = "  " + name;
  line.resize(kStepWidth, ' ');
  return line + figures + "\n";
}

std::string horsepower_and_kilowatts(double hp) {
  return step("", "= " + four_decimals(hp) + " hp = " + four_decimals(kilowatts(hp)) + " kW");
}

std::string end_working(const std::string& name, const Engine& e, const Working& w, double area,
                        double hp) {
  return step(name, as_replied(e.steam_pressure_psi) + " x " + at_most_four_decimals(w.stroke_ft) +
                        " x " + four_decimals(area) + " x " + as_replied(e.strokes_per_minute) +
                        " / 33,000") +
         horsepower_and_kilowatts(hp);
}

std::string letters(const Engine& e, const Working& w) {
  return "  hp = P x L x A x N / 33,000 at each end of the piston, where\n"
         "    P = " +
         as_replied(e.steam_pressure_psi) +
         " psi, the mean effective pressure on the piston\n"
         "    L = " +
         as_replied(e.stroke_in) + " in / 12 = " + at_most_four_decimals(w.stroke_ft) +
         " ft, the stroke in feet\n"
         "    A = the area in sq in that the steam works on at that end\n"
         "    N = " +
         as_replied(e.strokes_per_minute) +
         ", the strokes per minute, the same at each end\n"
         "    33,000 ft-lbf per minute make one horsepower.\n"
         "  The pressure is taken as the mean effective pressure: no rule of thumb (a\n"
         "  share of the boiler pressure) is applied to it.\n";
}

std::string areas(const Engine& e, const Working& w) {
  std::string text = step("Piston area", "pi/4 x d^2 = " + circle(e.piston_diameter_in) + " = " +
                                             four_decimals(w.piston_area) + " sq in") +
                     step("", "with pi/4 = " + valio::format(&kQuarterPi, "%.14lf"));
  if (e.rod_diameter_in == 0) {
    return text + step("Rod area", "none: a rod of 0 means single acting,") +
           step("", "so the rod end gives nothing");
  }
  text +=
      step("Rod area", circle(e.rod_diameter_in) + " = " + four_decimals(w.rod_area) + " sq in");
  text += step("Annulus", four_decimals(w.piston_area) + " - " + four_decimals(w.rod_area) + " = " +
                              four_decimals(w.annulus_area) + " sq in");
  text += step("", "the area the rod end works on");
  if (w.annulus_area < 0) text += step("", "(below 0: the rod is wider than the piston)");
  return text;
}

std::string ends(const Engine& e, const Working& w) {
  std::string text = end_working("Primary (head) end", e, w, w.piston_area, w.hp.primary);
  if (e.rod_diameter_in == 0) {
    text += step("Secondary (rod) end", "none, single acting") +
            horsepower_and_kilowatts(w.hp.secondary);
  } else {
    text += end_working("Secondary (rod) end", e, w, w.annulus_area, w.hp.secondary);
  }
  return text + step("Total", four_decimals(w.hp.primary) + " + " + four_decimals(w.hp.secondary)) +
         horsepower_and_kilowatts(w.hp.total());
}

}  // namespace

std::string explanation(const Engine& engine) {
  const Working w = work_out(engine);
  return "\nHow these were found:\n" + letters(engine, w) + "\n" + areas(engine, w) +
         step("Piston speed", "L x N = " + at_most_four_decimals(w.stroke_ft) + " x " +
                                  as_replied(engine.strokes_per_minute) + " = " +
                                  at_most_four_decimals(w.piston_speed) + " ft/min") +
         "\n" + ends(engine, w) + "  1 hp = " + as_replied(kWattsPerHp) +
         " W, the mechanical horsepower (33,000 ft-lbf/min).\n";
}

}  // namespace steamhp
