// SPDX-License-Identifier: MIT
// The precision search worked exactly from a double's bits, in 128-bit integers (docs/decimals.md,
// F5).
#pragma once

#include "fixed_number.h"

namespace valio::detail {

// The least magnitude and the bound the exact search takes: every step fits 128 bits there.
inline constexpr double kExactSearchFrom = 0x1p-11;
inline constexpr double kExactSearchBelow = 0x1p33;

// The plain search itself (the least precision p up to 9 whose "%.pf" text reads back within the
// tolerance), worked exactly in integers from the double's own bits, and the number rounded to
// it: for a double from kExactSearchFrom to below kExactSearchBelow in magnitude (every build
// checks). False when no precision up to 9 lands.
bool fixed_by_exact_search(double value, FixedNumber& out);

}  // namespace valio::detail
