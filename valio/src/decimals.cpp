// SPDX-License-Identifier: MIT
#include "decimals.h"

#include <cstdint>

#include "exact_search.h"
#include "one_step.h"
#include "shortest_digits.h"

namespace valio::detail {
namespace {

// Below 2^53 every double's shortest fixed text is its shortest scientific digits with the point
// placed (std::to_chars writes it so); from 2^53 on a double is an integer, and its shortest
// fixed text is that integer exactly.
constexpr double kIntegersFitFrom = 0x1p64;

bool in_exact_search_range(double magnitude) {
  return magnitude >= kExactSearchFrom && magnitude < kExactSearchBelow;
}

}  // namespace

FixedRoute fixed_route(double value, bool single) {
  if (below_tolerance(value)) return FixedRoute::zero;
  const double magnitude = std::fabs(value);
  if (single) return FixedRoute::shortest_search;
  if (magnitude >= kExactIntegersFrom) {
    return magnitude < kIntegersFitFrom ? FixedRoute::integer : FixedRoute::huge_integer;
  }
  // An integer below 2^53: a default such as 60 or 1,000.
  if (small_integer(magnitude)) return FixedRoute::integer;
  const double gap = gap_bound(value, false);
  // The product with 10^9 lies within half a gap of the exact one, which the margin holds many
  // times over; a one-step margin keeps the product below kScaledBelow.
  if (one_step_margin(shortest_margin(gap))) return FixedRoute::scaled;
  if (lands_with_every_digit(gap)) return FixedRoute::every_digit;
  return in_exact_search_range(magnitude) ? FixedRoute::exact_search : FixedRoute::shortest_search;
}

bool fixed_number_by_route(FixedRoute route, double value, FixedNumber& number) {
  const double magnitude = std::fabs(value);
  switch (route) {
    case FixedRoute::integer:
      number = {value < 0, static_cast<std::uint64_t>(magnitude), 0, 0};
      return true;
    case FixedRoute::scaled:
      if (fixed_from_scaled(value < 0, magnitude * 1e9, shortest_margin(gap_bound(value, false)),
                            number)) {
        return true;
      }
      return in_exact_search_range(magnitude) && fixed_by_exact_search(value, number);
    case FixedRoute::every_digit: {
      const ShortestDigits digits = shortest_scientific_digits(value);
      fixed_with_every_digit(digits, digits.exponent + 1, number);
      return true;
    }
    case FixedRoute::exact_search:
      return fixed_by_exact_search(value, number);
    case FixedRoute::zero:
    case FixedRoute::huge_integer:
    case FixedRoute::shortest_search:
      break;
  }
  return false;
}

}  // namespace valio::detail
