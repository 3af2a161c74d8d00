// SPDX-License-Identifier: MIT
// The engineering form of a real: a mantissa from 1 to below 1000 with automatic decimals, a
// space, 'E' and an exponent that is a multiple of 3 ('12.345 E3', '-1.5 E-3', '0 E0').
#pragma once

#include <cstddef>
#include <string_view>

#include "text_buffer.h"

namespace valio::detail {

using EngineeringText = TextBuffer<48>;  // a mantissa of kFixedNumberCapacity and " E-324"

// Whether a formatted real carries an exponent letter, and so is written in engineering form.
bool holds_exponent(std::string_view formatted);

// Writes the engineering form of `value` (a float when `single`, whose arithmetic then runs at
// single precision). False, writing nothing, when the value is not finite.
bool engineering_form(double value, bool single, EngineeringText& text);

}  // namespace valio::detail
