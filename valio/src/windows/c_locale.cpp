// SPDX-License-Identifier: MIT
#include "c_locale.h"

#include <windows.h>

#include <clocale>
#include <cstring>

namespace valio::detail {
namespace {

// Held by the scope that has switched the process's locale (msvcrt.dll).
SRWLOCK process_locale = SRWLOCK_INIT;

// Scopes open on this thread: only the outermost one switches.
thread_local int depth = 0;

}  // namespace

CLocaleScope::CLocaleScope() {
  if (depth++ > 0) return;
  previous_.outermost = true;
  previous_.mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  if (previous_.mode == -1) AcquireSRWLockExclusive(&process_locale);
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  if (numeric == nullptr || std::strcmp(numeric, "C") == 0) return;
  std::size_t length = std::strlen(numeric);
  if (length >= sizeof previous_.name) return;  // no locale name is this long
  std::memcpy(previous_.name, numeric, length + 1);
  previous_.switched = std::setlocale(LC_NUMERIC, "C") != nullptr;
}

CLocaleScope::~CLocaleScope() {
  --depth;
  if (!previous_.outermost) return;
  if (previous_.switched) std::setlocale(LC_NUMERIC, previous_.name);
  if (previous_.mode == -1) {
    ReleaseSRWLockExclusive(&process_locale);
  } else {
    _configthreadlocale(previous_.mode);
  }
}

}  // namespace valio::detail
