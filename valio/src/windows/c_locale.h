// SPDX-License-Identifier: MIT
// Runs the C runtime's number conversions in the "C" locale, whatever the program has set, so
// the decimal point is always '.'. Nothing changes while numbers are in "C" already.
#pragma once

namespace valio::detail {

// Where the C runtime keeps a locale per thread (the UCRT), this thread alone switches to "C"
// for numbers. msvcrt.dll has no such locale, so there the process's own is switched for the
// scope and back, one scope at a time: other threads' conversions of their own that run
// meanwhile see "C" too.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  char previous_[256];     // the numeric locale's name, to set again
  int previous_mode_ = 0;  // the thread's locale mode before, or -1: msvcrt.dll's
  bool outermost_ = false;
  bool switched_ = false;
};

}  // namespace valio::detail
