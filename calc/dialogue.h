// The calculator's dialogue on the console: title, five prompts, three result lines.
#pragma once

#include <cstddef>

#include "horsepower.h"

namespace steamhp {

// Asks for the engine through the console, defaults shown in brackets.
Engine ask_engine();

// Writes the three result lines, each preceded as the report has it.
void report(const Horsepower& hp);

// Title, questions and report; the screen set-up is the caller's.
void run_dialogue();

// "<label> = <value with four decimals> hp\n" into `out` (at least 400 bytes); returns the length.
std::size_t format_result(char* out, const char* label, double value);

}  // namespace steamhp
