// SPDX-License-Identifier: MIT
// The calculator's dialogue on the console: title, five prompts, three result lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "horsepower.h"

namespace steamhp {

inline constexpr std::string_view kTitle = "STEAM ENGINE HORSEPOWER CALCULATION";

// One question: its label, the engine's field the reply goes into, the default and unit shown in
// its brackets, and a line written before it (empty: none). Every field is a double ("lf").
struct Prompt {
  std::string_view label;
  double Engine::*field;
  double default_value;
  std::string_view unit;
  std::string_view line_before;
};

inline constexpr std::string_view kAnswerSpec = "lf";

// The questions, in the order asked.
inline constexpr Prompt kPrompts[] = {
    {"Steam pressure", &Engine::steam_pressure_psi, 60, "psi", ""},
    {"Stroke", &Engine::stroke_in, 1.5, "in", ""},
    {"Strokes per minute", &Engine::strokes_per_minute, 1000, "", ""},
    {"Piston diameter", &Engine::piston_diameter_in, 1.5, "in", ""},
    {"Con rod diameter for double acting engine", &Engine::rod_diameter_in, 0.25, "in",
     "If single acting, enter zero for the following:"},
};

// The result lines' labels, and their values' decimals.
inline constexpr std::string_view kPrimaryLabel = "Primary piston end hp produced";
inline constexpr std::string_view kSecondaryLabel = "Secondary piston end hp produced";
inline constexpr std::string_view kTotalLabel = "Total horsepower produced";
inline constexpr int kResultDecimals = 4;

// The engine every prompt's default describes.
Engine default_engine();

// Asks for the engine through the console, defaults shown in brackets.
Engine ask_engine();

// Writes "<label> = <value with four decimals> hp\n", the value as "%.4lf" writes it in the "C"
// locale.
void write_result(std::string_view label, double value);

// Writes the three result lines, after an empty line.
void report(const Horsepower& hp);

// Title, questions and report; the screen set-up is the caller's. Returns the engine asked for.
Engine run_dialogue();

}  // namespace steamhp
