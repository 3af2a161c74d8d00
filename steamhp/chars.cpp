// SPDX-License-Identifier: MIT
#include "chars.h"

namespace steamhp {

// Compares characters with ASCII ranges directly; '\t' to '\r' spans tab, newline, vertical tab,
// form feed and carriage return.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_scan_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace steamhp
