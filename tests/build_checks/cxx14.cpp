// SPDX-License-Identifier: MIT
// Compiled, not run, as C++14: valio's headers must stop with an #error that names C++17.
#include "valio/valio.h"

int main() {}
