// SPDX-License-Identifier: MIT
// Tests on the characters of the user's replies and files, the same in every locale.
#pragma once

namespace steamhp {

bool is_digit(char c);

// A space or a tab: what may stand around a number or a unit on a reply line or in a CSV field.
bool is_blank(char c);

// White space as the reply's scan skips it before a number (isspace in the "C" locale).
bool is_scan_space(char c);

// An ASCII letter in lower case; any other character as it is.
char lower(char c);

}  // namespace steamhp
