// SPDX-License-Identifier: MIT
// valio::console: the streams valio reads and writes through, the one place that reads and
// writes the process's terminal.
//
// Everything the program and the valio library write goes through `valio::console::out()`, and
// every reply line comes from `valio::console::in()`. By default these are the C library's own
// `stdout` and `stdin`, so console text takes its place among the caller's printf, fputs and
// std::cout output (with the standard synchronisation) in program order, with the same buffering
// (line by line on a terminal), and replies share one input buffer with the caller's fgets, scanf
// or getline: the console reads no byte beyond the reply line it takes. A test or a caller who
// wants the text elsewhere points them at other streams with `redirect` or `Redirect`.
//
// Threads: writing and reading through the console is as safe as printf and fgets are. On the
// process's streams each write and each reply line is one locked operation on the C stream (with
// glibc the lock is skipped while the process has one thread), and a `Message` (which valio uses
// for each call) reaches the stream whole. Not meant to race with
// those calls: `redirect` itself (a call already under way may still use the streams it found), and
// a redirected stream, which is called from whichever threads write, and is only as safe as it is
// itself (`StringOutput` and `StringInput` are not).
//
// Static initialisation and destruction: the process's streams are not objects with constructors
// or destructors of their own, so the console works from a global object's constructor or
// destructor; what is written then is flushed when the C library flushes `stdout` at exit.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "valio/export.h"

namespace valio::console {

// A byte sink. Writes may be buffered; `flush` hands them on.
class VALIO_API Output {
 public:
  virtual ~Output();  // out of line: the key function, so the vtable lives in the library
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() {}
  // The errno of the first failed write, or 0. After a failure later writes are dropped.
  virtual int error() const { return 0; }
  // Held across the several writes of one text too long to hand over at once, so that no other
  // thread's text lands among them. Must allow the same thread's writes while held.
  virtual void lock() {}
  virtual void unlock() {}
};

// A byte source read line by line.
class VALIO_API Input {
 public:
  virtual ~Input();  // out of line: the key function, so the vtable lives in the library

  // Reads one reply line into `line` (capacity `cap`, at least 1) and terminates it with a NUL.
  // The line is what was typed up to the newline, without it and without a '\r' just before it.
  // At most cap - 1 bytes are kept; the rest of a longer line is read and dropped. Once the input
  // has ended every call gives an empty line. Returns the number of bytes kept.
  virtual std::size_t read_line(char* line, std::size_t cap) = 0;

  // Whether the input has ended (or failed to read): what is left gives only empty lines. Becomes
  // true at the read that meets the end, which may be the one that took a last line without its
  // newline.
  virtual bool ended() const = 0;
};

// An input over a source that hands out bytes in blocks: the bytes are kept in a buffer behind
// `read_line`, so such a source is read ahead of the line. A source implements `read_some`.
class VALIO_API BufferedInput : public Input {
 public:
  std::size_t read_line(char* line, std::size_t cap) override;
  bool ended() const override { return ended_; }

 protected:
  // Fills `buf` with up to `n` bytes; 0 means the input has ended.
  virtual std::size_t read_some(char* buf, std::size_t n) = 0;

 private:
  bool next_byte(char& c);

  char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool ended_ = false;
};

// Output collected in a string, for tests and for callers that want the text.
class VALIO_API StringOutput : public Output {
 public:
  ~StringOutput() override;  // the key function
  void write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// Input served from a fixed text.
class VALIO_API StringInput : public BufferedInput {
 public:
  explicit StringInput(std::string text) : text_(std::move(text)) {}

 protected:
  std::size_t read_some(char* buf, std::size_t n) override;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// A C stream of the caller's (stderr, a file, tmpfile()) as an output: each write is one locked
// operation on the stream, as on the process's own standard output, so that texts from several
// threads stay whole. Nothing is shared with the process's output: a failed write is this
// object's `error()`, and `pending_line()` does not see the bytes. The stream stays the caller's.
class VALIO_API FileOutput final : public Output {
 public:
  explicit FileOutput(std::FILE* stream) : stream_(stream) {}
  void write(std::string_view bytes) override;
  void flush() override;
  int error() const override { return error_.load(std::memory_order_relaxed); }
  void lock() override;
  void unlock() override;

 private:
  std::FILE* stream_;
  std::atomic<int> error_{0};
};

// A C stream of the caller's as an input, read through the stream's own buffer and never past the
// end of the line, so that the caller's own reads of the stream find the rest.
class VALIO_API FileInput final : public Input {
 public:
  explicit FileInput(std::FILE* stream) : stream_(stream) {}
  std::size_t read_line(char* line, std::size_t cap) override;
  bool ended() const override;

 private:
  std::FILE* stream_;
};

// The streams valio writes to and reads from when the caller names none: the process's standard
// output and input, or what `redirect` put in their place.
VALIO_API Output& out();
VALIO_API Input& in();

// Points the console at other streams; nullptr stands for the process's own. Returns the streams
// used before (nullptr for the process's own), so they can be put back. This is process-wide: it
// changes `out()` and `in()` for every thread, so it suits a whole program (a web page's terminal,
// a test run's capture). A thread or a library that wants its text elsewhere hands the stream to
// the stream-first forms instead (`valio::vpr(stderr, ...)`, `valio::vpr(output, ...)`).
struct Streams {
  Output* output;
  Input* input;
};
VALIO_API Streams redirect(Output* output, Input* input);

// Points the console at other streams for the life of the object, then back at the earlier ones;
// process-wide, as `redirect` is.
class Redirect {
 public:
  Redirect(Output* output, Input* input) : previous_(redirect(output, input)) {}
  ~Redirect() { redirect(previous_.output, previous_.input); }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  Streams previous_;
};

inline void write(std::string_view bytes) {
  out().write(bytes);
}
VALIO_API void write_line(std::string_view text);

namespace detail {

// A message's pieces (a label, a unit, a value) and a reply line are mostly short: up to 32 bytes
// are copied here as a head and a tail that overlap, without a call; longer ones by memcpy. No
// byte outside [from, from + n) is read.
inline void copy_short(char* to, const char* from, std::size_t n) {
  if (n >= 16 && n <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8 && n < 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0 && n < 4) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  } else {
    std::memcpy(to, from, n);
  }
}

}  // namespace detail

// The text of one call, gathered in a fixed buffer and handed to an output in one write when
// sent, so that it stays whole among other threads' writes. A text longer than the buffer goes in
// several writes with the output locked across them. Sent at the latest when destroyed.
class VALIO_API Message {
 public:
  static constexpr std::size_t kCapacity = 512;  // what one write hands on at most

  explicit Message(Output& output) : out_(output) {}
  ~Message() {
    if (len_ > 0 || locked_) send();
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  void append(std::string_view bytes) {
    if (bytes.size() > sizeof buf_ - len_) return append_beyond_buffer(bytes);
    detail::copy_short(buf_ + len_, bytes.data(), bytes.size());
    len_ += bytes.size();
  }
  void append_spaces(std::size_t n);
  // Hands on what is gathered and releases the output; the message can be used again after it.
  void send();

 private:
  void append_beyond_buffer(std::string_view bytes);
  void hand_on();

  Output& out_;
  bool locked_ = false;
  std::size_t len_ = 0;
  char buf_[kCapacity];
};

// Flushes `output` (so a prompt is seen) and reads one reply line from `input`. Once the output
// has failed nothing is read: the reply is empty, as at the end of input.
VALIO_API std::size_t read_reply(Output& output, Input& input, char* line, std::size_t cap);
// The same on `out()` and `in()`.
VALIO_API std::size_t read_reply(char* line, std::size_t cap);

// Checks the process's standard output as a careful program does before it exits: flushes it,
// looks at its error indicator and closes a duplicate of its descriptor (where a delayed error
// such as a full disk on a network file system shows). Returns the errno of the first write
// that failed, or 0. `stdout` stays open, so later writes (a global destructor's) still work.
VALIO_API int finish_output();

// The bytes written through the console to the process's standard output since its last newline
// or the last reply read (whose Enter, echoed, ended the line on a terminal), at most the last 256
// of them: while a reply is awaited, the prompt as the terminal shows it.
// Safe to call from a signal handler, to write the prompt again with write(2) when a stopped
// program is continued: the bytes live in static storage and their length is published after
// them. Output written around the console (the caller's own printf) is not included.
VALIO_API std::string_view pending_line();

}  // namespace valio::console
