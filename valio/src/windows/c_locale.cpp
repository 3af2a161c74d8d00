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
  outermost_ = true;
  previous_mode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  if (previous_mode_ == -1) AcquireSRWLockExclusive(&process_locale);
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  if (numeric == nullptr || std::strcmp(numeric, "C") == 0) return;
  std::size_t length = std::strlen(numeric);
  if (length >= sizeof previous_) return;  // no locale name is this long
  std::memcpy(previous_, numeric, length + 1);
  switched_ = std::setlocale(LC_NUMERIC, "C") != nullptr;
}

CLocaleScope::~CLocaleScope() {
  --depth;
  if (!outermost_) return;
  if (switched_) std::setlocale(LC_NUMERIC, previous_);
  if (previous_mode_ == -1) {
    ReleaseSRWLockExclusive(&process_locale);
  } else {
    _configthreadlocale(previous_mode_);
  }
}

}  // namespace valio::detail
