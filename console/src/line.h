// SPDX-License-Identifier: MIT
// The rules of a reply line, over any source of bytes.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "stdio_platform.h"
#include "valio/console.h"

namespace valio::console::detail {

// A reply line as its bytes come, one by one or in runs: at most cap - 1 of them kept in `line`,
// NUL-terminated when finished, without a '\r' that ends it.
class LineTaker {
 public:
  // `cap` is at least 1 by the Input contract; 0 keeps nothing rather than wrapping around.
  LineTaker(char* line, std::size_t cap) : line_(line), room_(cap > 0 ? cap - 1 : 0) {}

  void keep(char c) {
    if (kept_ < room_) {
      line_[kept_++] = c;
    } else {
      cut_ = true;
    }
  }
  void keep(const char* bytes, std::size_t n) {
    if (n > room_ - kept_) {
      n = room_ - kept_;
      cut_ = true;
    }
    copy_short(line_ + kept_, bytes, n);
    kept_ += n;
  }
  // Terminates the line and returns the number of bytes kept.
  std::size_t finish() {
    if (!cut_ && kept_ > 0 && line_[kept_ - 1] == '\r') --kept_;
    line_[kept_] = '\0';
    return kept_;
  }

 private:
  char* line_;
  std::size_t room_;
  std::size_t kept_ = 0;
  bool cut_ = false;  // whether bytes were dropped, so a trailing '\r' is not among the kept ones
};

// Takes bytes from `next_byte` (a bool(char&) that is false at the end of input) up to and
// including the newline, keeping at most cap - 1 of them in `line`, NUL-terminated, without the
// newline and without a '\r' just before it. Returns the number of bytes kept.
template <typename NextByte>
std::size_t take_line(NextByte&& next_byte, char* line, std::size_t cap) {
  LineTaker taker(line, cap);
  char c;
  while (next_byte(c) && c != '\n') taker.keep(c);
  return taker.finish();
}

// The bytes a stream's buffer holds, for a C library whose buffer is not open to the caller:
// none, so every byte comes through the platform's getc.
struct NoBufferWindow {
  static std::string_view held(std::FILE*) { return {}; }
  static void take(std::FILE*, std::size_t) {}
};

// The caller's errno, kept from the first read that may change it and put back when the line is
// taken: a failed read is the end of the input, and its errno (EBADF, EIO) not the caller's. A
// line taken from the stream's buffer alone touches errno not at all.
class CallerErrno {
 public:
  CallerErrno() = default;
  CallerErrno(const CallerErrno&) = delete;
  CallerErrno& operator=(const CallerErrno&) = delete;
  ~CallerErrno() {
    if (kept_) errno = errno_;
  }
  void keep() {
    if (!kept_) errno_ = errno, kept_ = true;
  }

 private:
  int errno_ = 0;
  bool kept_ = false;
};

// A line of `stream`, locked by the caller, by take_line's rules, never read past its newline.
// `get` is the platform's getc for a locked stream, inlined into the loop; where `Window` opens
// the stream's buffer (held: the bytes it holds, take: steps over them, as getc would), the bytes
// already buffered are searched for the newline and copied in one run, as fgets does. The
// end-of-input flag is looked at once, before the line: no byte is taken after the end is met
// (the end of a terminal's input stays the end), and it is not set while bytes come. A signal
// that interrupts the read is not the end of input.
template <typename Window = NoBufferWindow, typename Get>
std::size_t take_stream_line(std::FILE* stream, char* line, std::size_t cap, Get get) {
  LineTaker taker(line, cap);
  CallerErrno caller_errno;
  bool ended = platform::ended_locked(stream);
  while (!ended) {
    if (std::string_view held = Window::held(stream); !held.empty()) {
      const void* newline = std::memchr(held.data(), '\n', held.size());
      const std::size_t n =
          newline != nullptr
              ? static_cast<std::size_t>(static_cast<const char*>(newline) - held.data())
              : held.size();
      taker.keep(held.data(), n);
      if (newline == nullptr) {
        Window::take(stream, n);
        continue;
      }
      Window::take(stream, n + 1);
      break;
    }
    // The buffer is empty: getc fills it, or meets the end of input or an error.
    caller_errno.keep();
    int b = get(stream);
    if (b != EOF) {
      if (b == '\n') break;
      taker.keep(static_cast<char>(b));
      continue;
    }
    ended = !platform::error_locked(stream) || errno != EINTR;
    if (!ended) platform::clear_error_locked(stream);
  }
  return taker.finish();
}

}  // namespace valio::console::detail
