// Console streams: the one place that reads and writes the process's terminal.
//
// Everything the program and the valio library write goes through `console::out()`, and every
// reply line comes from `console::in()`. Both default to the process's standard output and input;
// a test points them at memory with `console::redirect`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// A byte sink. Writes are buffered; `flush` hands them on.
class Output {
 public:
  virtual ~Output() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() {}
  // The errno of the first failed write, or 0. After a failure later writes are dropped.
  virtual int error() const { return 0; }
};

// A byte source read line by line.
class Input {
 public:
  virtual ~Input() = default;

  // Reads one reply line into `line` (capacity `cap`, at least 1) and terminates it with a NUL.
  // The line is what was typed up to the newline, without it and without a '\r' just before it.
  // At most cap - 1 bytes are kept; the rest of a longer line is read and dropped. Once the input
  // has ended every call gives an empty line. Returns the number of bytes kept.
  std::size_t read_line(char* line, std::size_t cap);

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
class StringOutput : public Output {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// Input served from a fixed text.
class StringInput : public Input {
 public:
  explicit StringInput(std::string text) : text_(std::move(text)) {}

 protected:
  std::size_t read_some(char* buf, std::size_t n) override;

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

Output& out();
Input& in();

// Points the console at other streams; nullptr restores the process's own.
void redirect(Output* output, Input* input);

inline void write(std::string_view bytes) {
  out().write(bytes);
}
inline void write_line(std::string_view text) {
  out().write(text);
  out().write("\n");
}

// Flushes pending output (so a prompt is seen) and reads one reply line. Once output has failed
// nothing is read: the reply is empty, as at the end of input.
std::size_t read_reply(char* line, std::size_t cap);

// Hands on everything buffered for the process's standard output; returns the errno of the first
// write that failed, or 0.
int finish_output();

// The bytes written to the process's standard output since its last newline or the last reply
// read (whose Enter, echoed, ended the line on a terminal), at most the last 256: the prompt
// waiting for its reply. Safe to read from a signal handler that interrupts a read, not one that
// interrupts a write.
std::string_view pending_line();

}  // namespace console
