// SPDX-License-Identifier: MIT
// How many cells of a terminal a UTF-8 text takes: one a character, whatever its bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace steamhp {

// Whether the byte begins a character: a UTF-8 continuation byte adds to the character before
// it, in the same cell.
bool starts_cell(char byte);

std::size_t cells_of(std::string_view text);

// The byte offset of the cell `cells` cells in (the end where the text is shorter).
std::size_t offset_of_cell(std::string_view text, std::size_t cells);

}  // namespace steamhp
