// SPDX-License-Identifier: MIT
#include "cells.h"

#include <algorithm>

namespace steamhp {

// Finds character boundaries in UTF-8 text from each byte's top two bits: 10 marks a continuation
// byte, so counting the other bytes counts characters.
bool starts_cell(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t cells_of(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), starts_cell));
}

std::size_t offset_of_cell(std::string_view text, std::size_t cells) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // seen advances just at starting bytes, so a continuation byte's offset is never returned.
    if (starts_cell(text[i]) && seen++ == cells) return i;
  }
  return text.size();
}

}  // namespace steamhp
