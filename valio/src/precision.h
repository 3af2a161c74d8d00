#pragma once

namespace valio::detail {

// The decimals `prec` chooses for `value` formatted with the real conversion `letter`; `single`
// reads the text back at single precision (the value itself is then a float).
int search_precision(double value, bool single, char letter);

}  // namespace valio::detail
