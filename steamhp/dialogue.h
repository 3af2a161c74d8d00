// SPDX-License-Identifier: MIT
// The calculator's dialogue on the console: title, five prompts, three result lines.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "horsepower.h"
#include "units.h"

namespace steamhp {

inline constexpr std::string_view kTitle = "STEAM ENGINE HORSEPOWER CALCULATION";

// One question: its label, the engine's field the reply goes into, the default and unit shown in
// its brackets (a unit's word in units.h, or empty for a count), a line written before it
// (empty: none), and the name of its column in CSV. Every field is a double ("lf").
struct Prompt {
  std::string_view label;
  double Engine::*field;
  double default_value;
  std::string_view unit;
  std::string_view line_before;
  std::string_view column;
};

inline constexpr std::string_view kAnswerSpec = "lf";

using Prompts = std::array<Prompt, 5>;

inline constexpr std::string_view kRodLabel = "Con rod diameter for double acting engine";
inline constexpr std::string_view kRodByItsSize = "If single acting, enter zero for the following:";

// The questions, in the order asked, in the units the arithmetic works in.
inline constexpr Prompts kPrompts = {{
    {"Steam pressure", &Engine::steam_pressure_psi, 60, "psi", "", "pressure_psi"},
    {"Stroke", &Engine::stroke_in, 1.5, "in", "", "stroke_in"},
    {"Strokes per minute", &Engine::strokes_per_minute, 1000, "", "", "strokes_per_min"},
    {"Piston diameter", &Engine::piston_diameter_in, 1.5, "in", "", "piston_in"},
    {kRodLabel, &Engine::rod_diameter_in, 0.25, "in", kRodByItsSize, "rod_in"},
}};

// The same questions in bar and millimetres; their answers go into the engine's fields as they
// are, and imperial_engine turns them into the units of kPrompts.
inline constexpr Prompts kMetricPrompts = {{
    {"Steam pressure", &Engine::steam_pressure_psi, 4, "bar", "", "pressure_bar"},
    {"Stroke", &Engine::stroke_in, 40, "mm", "", "stroke_mm"},
    {"Strokes per minute", &Engine::strokes_per_minute, 1000, "", "", "strokes_per_min"},
    {"Piston diameter", &Engine::piston_diameter_in, 40, "mm", "", "piston_mm"},
    {kRodLabel, &Engine::rod_diameter_in, 6, "mm", kRodByItsSize, "rod_mm"},
}};

// What the line before the rod's prompt says when a rod of 0 stands for a rod neglected.
inline constexpr std::string_view kRodNeglected =
    "To neglect the rod (both ends work), enter zero for the following:";

enum class UnitSystem { imperial, metric };

// Where the mean effective pressure comes from: given as the steam pressure, each end's indicator
// card, the supply pressure and the cut-off, or a share of the boiler pressure.
enum class MepSource { given, cards, cutoff, boiler };

// What the command line chose beside the defaults: how the ends work, the units asked in, the
// unit of the results, a brake power line at a mechanical efficiency (0: none), where the mean
// effective pressure comes from, the number of cylinders, and a locomotive's driving wheels for
// its tractive effort (0: none), in the units asked.
struct Settings {
  Acting acting = Acting::by_rod;
  UnitSystem units = UnitSystem::imperial;
  PowerUnit power = PowerUnit::hp;
  double efficiency_pct = 0;
  MepSource mep = MepSource::given;
  double boiler_share_pct = 85;
  int cylinders = 1;
  double driver = 0;
};

const Prompts& prompts_for(UnitSystem units);

// Whether the prompt is asked under these settings (the rod's is not for a single-acting engine).
bool is_asked(const Prompt& prompt, const Settings& settings);

// The answers to `prompts`, each in its prompt's unit, in the units of kPrompts.
Engine imperial_engine(const Engine& answers, const Prompts& prompts);

// The result lines' labels, and their values' decimals.
inline constexpr std::string_view kPrimaryLabel = "Primary piston end hp produced";
inline constexpr std::string_view kSecondaryLabel = "Secondary piston end hp produced";
inline constexpr std::string_view kTotalLabel = "Total horsepower produced";
inline constexpr int kResultDecimals = 4;

// The engine every prompt's default describes, in the prompts' units.
Engine default_engine(UnitSystem units = UnitSystem::imperial);

// Asks for the engine through the console, defaults shown in brackets; a reply that names a unit
// of its prompt's quantity after its number ('7 bar', '300mm') is converted into the prompt's.
// The answers are in the prompts' units; a prompt not asked gives 0.
Engine ask_engine(const Settings& settings = {});

// A result as it is written: `value`, but a NaN without its sign bit, so that it reads "nan".
// Arithmetic on NaNs leaves the sign of the NaN it gives to the order the compiler puts the
// operands in and to the machine (IEEE 754 does not specify it), so the sign would make the same
// engine read "-nan" in one build and "nan" in another.
double as_written(double value);

// Writes "<label> = <value with four decimals> <unit>\n", as_written(value) as "%.4lf" writes
// it in the "C" locale; no space and unit for an empty unit.
void write_result(std::string_view label, double value, std::string_view unit = "hp");

// A result line's label in the power unit chosen: "Primary piston end kW produced"; in hp the
// label as it is.
std::string result_label(std::string_view hp_label, PowerUnit power);

// "Brake hp at 85 % mechanical efficiency", in the power unit and at the efficiency chosen.
std::string brake_label(const Settings& settings);

// Writes the three result lines, after an empty line, in the power unit chosen, and the brake
// power line after them when an efficiency is given.
void report(const Horsepower& hp, const Settings& settings = {});

// Title, questions and report; the screen set-up is the caller's. Returns the engine asked for,
// in the prompts' units.
Engine run_dialogue(const Settings& settings = {});

}  // namespace steamhp
