// SPDX-License-Identifier: MIT
// How the decimals of a double under a bare 'f' are found: the routes, each with the one
// precondition that lets it answer as the precision search would, and the one function that
// chooses among them. The algorithms are apart: one_step.h, exact_search.h, and the shortest
// search in prec.cpp. Each route's precondition and margin, and why the margin is enough:
// docs/decimals.md.
#pragma once

#include <cmath>
#include <cstdint>

#include "fixed_number.h"

namespace valio::detail {

// How near a text must read back to the value for its precision to do: the search's one rule.
inline constexpr double kTolerance = 1e-9;

// The most decimals a text the search finds landing has; beyond, the search answers 10.
inline constexpr int kNinthPlace = 9;

// A bound on the gaps between the reals round `value` (floats when `single`): the gap is between
// half of it and it.
inline double gap_bound(double value, bool single) {
  return std::fabs(value) * (single ? 0x1p-23 : 0x1p-52);
}

// How far the value may lie from its shortest text, and the text's roundings from the value's,
// with room.
inline double shortest_margin(double gap) {
  return 4 * gap + 1e-15;
}

// Where the gaps pass four times the tolerance, no rounding to fewer digits than the shortest
// text's lands, and every precision that keeps them all does.
inline bool lands_with_every_digit(double gap) {
  return gap / 4 >= kTolerance;
}

// "%.0f" of a value below the tolerance, '0' or '-0', reads back as zero, within the tolerance of
// it: such a value needs no digits looked at.
inline bool below_tolerance(double value) {
  return std::fabs(value) < kTolerance;
}

// F2': a magnitude that is an integer below 2^53 is its own text, with no decimals: it converts
// to 64 bits and back unchanged. False for an infinity or a NaN.
inline constexpr double kExactIntegersFrom = 0x1p53;
inline bool small_integer(double magnitude) {
  return magnitude < kExactIntegersFrom &&
         static_cast<double>(static_cast<std::int64_t>(magnitude)) == magnitude;
}

// The routes, in the order their preconditions are tried (docs/decimals.md, F0 to F6).
enum class FixedRoute {
  zero,             // F0 |v| below the tolerance: "0" or "-0"
  huge_integer,     // F1 a double from 2^64: its shortest fixed text, an integer
  integer,          // F2 a double from 2^53 below 2^64, F2' an integer below 2^53: no decimals
  scaled,           // F3 a double whose margin is a one-step margin: the one step on v × 10^9
  every_digit,      // F4 a double whose gaps pass four times the tolerance: its shortest digits
  exact_search,     // F5 a double in the exact search's range: the search in integers
  shortest_search,  // F6 any other finite real, and every float: the search on its shortest text
};

// The route for a finite `value` (a float when `single`).
FixedRoute fixed_route(double value, bool single);

// The number the route F2 to F5 finds for a finite double, rounded to its decimals; a scaled
// route that leaves the choice undecided goes on to the exact search where that applies. False,
// with nothing to trust in `number`, when the shortest search must answer (and for F0, F1).
bool fixed_number_by_route(FixedRoute route, double value, FixedNumber& number);

}  // namespace valio::detail
