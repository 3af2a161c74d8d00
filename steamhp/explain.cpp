// SPDX-License-Identifier: MIT
#include "explain.h"

#include "dialogue.h"
#include "valio/valio.h"

namespace steamhp {

std::string as_replied(double value) {
  return valio::format(&value, "lf");
}

std::string four_decimals(double value) {
  const double figure = as_written(value);
  return valio::format(&figure, "%.4lf");
}

std::string step(const std::string& name, const std::string& figures) {
  std::string line = "  " + name;
  line.resize(kStepWidth, ' ');
  return line + figures + "\n";
}

namespace {

// A derived figure with the decimals it needs, but no more than the results' four.
std::string at_most_four_decimals(double value) {
  return valio::prec(&value, "lf") <= kResultDecimals ? as_replied(value) : four_decimals(value);
}

// What the working needs beside the engine: the answers as given, and the settings.
struct Case {
  const Engine& answers;  // in the prompts' units
  const Prompts& prompts;
  const Settings& settings;
  Engine engine;        // in psi and inches
  double crank_answer;  // the rod end's pressure, as given
  double crank_psi;
  Working w;
};

// An answer as given, and in the unit the arithmetic takes where that is another:
// "4 bar = 58.0151 psi".
std::string answer(const Case& c, std::size_t i) {
  const Prompt& asked = c.prompts[i];
  const Prompt& used = kPrompts[i];
  std::string text = as_replied(c.answers.*asked.field);
  if (!asked.unit.empty()) text += " " + std::string(asked.unit);
  if (asked.unit != used.unit) {
    text += " = " + at_most_four_decimals(c.engine.*used.field) + " " + std::string(used.unit);
  }
  return text;
}

// A figure the arithmetic takes: as replied, or where it was converted from another unit, with
// at most four decimals.
std::string used(const Case& c, double value) {
  return c.settings.units == UnitSystem::imperial ? as_replied(value)
                                                  : at_most_four_decimals(value);
}

std::string circle(const Case& c, double diameter) {
  const std::string d = used(c, diameter);
  return "pi/4 x " + d + " x " + d;
}

std::string power_figures(double hp, const Settings& settings) {
  std::string text = "= " + four_decimals(hp) + " hp = " + four_decimals(kilowatts(hp)) + " kW";
  if (settings.power == PowerUnit::ps) {
    text += " = " + four_decimals(power_in(hp, PowerUnit::ps)) + " PS";
  }
  return step("", text);
}

std::string end_working(const std::string& name, const Case& c, double psi, double area,
                        double hp) {
  return step(name, used(c, psi) + " x " + at_most_four_decimals(c.w.stroke_ft) + " x " +
                        four_decimals(area) + " x " + as_replied(c.engine.strokes_per_minute) +
                        " / 33,000") +
         power_figures(hp, c.settings);
}

// The pressure's letter: one for both ends, or each end's own.
std::string pressure_letter(const Case& c) {
  if (c.crank_answer == c.answers.steam_pressure_psi) {
    return "    P = " + answer(c, 0) + ", the mean effective pressure on the piston\n";
  }
  Engine crank = c.answers;
  crank.steam_pressure_psi = c.crank_answer;
  const Case crank_case{crank, c.prompts, c.settings, c.engine, c.crank_answer, c.crank_psi, c.w};
  return "    P = " + answer(c, 0) + " at the head end, " + answer(crank_case, 0) +
         " at the crank end,\n        the mean effective pressures on the piston\n";
}

std::string letters(const Case& c) {
  const std::string pressure =
      c.settings.mep == MepSource::given
          ? "  The pressure is taken as the mean effective pressure: no rule of thumb (a\n"
            "  share of the boiler pressure) is applied to it.\n"
          : "  The mean effective pressure is the one found above.\n";
  return "  hp = P x L x A x N / 33,000 at each end of the piston, where\n" + pressure_letter(c) +
         "    L = " + answer(c, 1) + " / 12 = " + at_most_four_decimals(c.w.stroke_ft) +
         " ft, the stroke in feet\n"
         "    A = the area in sq in that the steam works on at that end\n"
         "    N = " +
         as_replied(c.engine.strokes_per_minute) +
         ", the working strokes at each end per minute, which are the\n"
         "        crank's revolutions per minute\n"
         "    33,000 ft-lbf per minute make one horsepower.\n" +
         pressure;
}

// The bore and the rod where they were given in another unit than inches.
std::string diameters(const Case& c) {
  if (c.prompts[3].unit == kPrompts[3].unit) return "";
  std::string text = step("Piston diameter", answer(c, 3));
  if (is_asked(c.prompts[4], c.settings)) text += step("Piston rod diameter", answer(c, 4));
  return text;
}

std::string rod_end_idle(const Case& c) {
  if (c.settings.acting == Acting::single_acting) {
    return step("Piston rod area", "none: single acting, the rod not asked for,") +
           step("", "so the rod end gives nothing");
  }
  return step("Piston rod area", "none: a rod of 0 means single acting,") +
         step("", "so the rod end gives nothing");
}

std::string areas(const Case& c) {
  const Engine& e = c.engine;
  const Working& w = c.w;
  std::string text = diameters(c) +
                     step("Piston area", "pi/4 x d^2 = " + circle(c, e.piston_diameter_in) + " = " +
                                             four_decimals(w.piston_area) + " sq in") +
                     step("", "with pi/4 = " + valio::format(&kQuarterPi, "%.14lf"));
  if (!w.rod_end_works) return text + rod_end_idle(c);
  text += step("Piston rod area",
               circle(c, e.rod_diameter_in) + " = " + four_decimals(w.rod_area) + " sq in");
  if (e.rod_diameter_in == 0) text += step("", "a rod of 0: the rod neglected, double acting");
  text += step("Annulus", four_decimals(w.piston_area) + " - " + four_decimals(w.rod_area) + " = " +
                              four_decimals(w.annulus_area) + " sq in");
  text += step("", "the area the rod end works on");
  if (w.annulus_area < 0) text += step("", "(below 0: the rod is wider than the piston)");
  return text;
}

// The piston travels the stroke twice in each revolution.
std::string piston_speed(const Case& c) {
  std::string text =
      step("Piston speed", "2 x L x N = 2 x " + at_most_four_decimals(c.w.stroke_ft) + " x " +
                               as_replied(c.engine.strokes_per_minute) + " = " +
                               at_most_four_decimals(c.w.piston_speed) + " ft/min");
  if (c.settings.units == UnitSystem::metric) {
    text += step("", "= " + at_most_four_decimals(metres_per_second(c.w.piston_speed)) + " m/s");
  }
  return text;
}

std::string ends(const Case& c) {
  const Working& w = c.w;
  std::string text = end_working("Primary (head) end", c, c.engine.steam_pressure_psi,
                                 w.piston_area, w.hp.primary);
  if (!w.rod_end_works) {
    text += step("Secondary (rod) end", "none, single acting") +
            power_figures(w.hp.secondary, c.settings);
  } else {
    text += end_working("Secondary (rod) end", c, c.crank_psi, w.annulus_area, w.hp.secondary);
  }
  return text + step("Total", four_decimals(w.hp.primary) + " + " + four_decimals(w.hp.secondary)) +
         power_figures(w.hp.total(), c.settings);
}

std::string brake(const Case& c) {
  const double efficiency = c.settings.efficiency_pct;
  if (efficiency <= 0) return "";
  return step("Brake (at the shaft)",
              four_decimals(c.w.hp.total()) + " x " + as_replied(efficiency) + " / 100") +
         power_figures(brake_power(c.w.hp.total(), efficiency), c.settings) +
         step("", "the mechanical efficiency: what friction leaves");
}

std::string constants(const Settings& settings) {
  std::string text = "  1 hp = " + valio::format(&kWattsPerHp, "%.11lf") +
                     " W, the mechanical horsepower (33,000 ft-lbf/min).\n";
  if (settings.power == PowerUnit::ps) {
    text += "  1 PS = " + as_replied(kWattsPerPs) + " W, the metric horsepower (75 kgf m/s).\n";
  }
  return text;
}

}  // namespace

std::string explanation(const Engine& answers, const Settings& settings) {
  return explanation(answers, settings, answers.steam_pressure_psi);
}

std::string explanation(const Engine& answers, const Settings& settings,
                        double crank_end_pressure) {
  const Prompts& prompts = prompts_for(settings.units);
  const Engine engine = imperial_engine(answers, prompts);
  Engine crank = answers;
  crank.steam_pressure_psi = crank_end_pressure;
  const double crank_psi = imperial_engine(crank, prompts).steam_pressure_psi;
  const Case c{answers,
               prompts,
               settings,
               engine,
               crank_end_pressure,
               crank_psi,
               work_out(engine, settings.acting, crank_psi)};
  return "\nHow these were found:\n" + letters(c) + "\n" + areas(c) + piston_speed(c) + "\n" +
         ends(c) + brake(c) + constants(settings);
}

}  // namespace steamhp
