// SPDX-License-Identifier: MIT
// A buffer bound that the code relies on, checked in every build, not only where assert is on:
// broken, it stops the program at once with a message instead of writing past the buffer.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace valio::detail {

[[noreturn]] inline void bound_broken(const char* check, const char* file, int line) {
  std::fprintf(stderr, "valio: buffer bound broken at %s:%d: %s\n", file, line, check);
  std::abort();
}

}  // namespace valio::detail

#define VALIO_CHECK_BOUND(condition)  \
  ((condition) ? static_cast<void>(0) \
               : ::valio::detail::bound_broken(#condition, __FILE__, __LINE__))
