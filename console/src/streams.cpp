// The process's own streams, on the file descriptors 0 and 1 without stdio or iostreams.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/console.h"

namespace console {
namespace {

// What the process's standard output has been given since its last newline: the tail of the line
// being written, for a program that must show it again (after a stop, say).
class PendingLine {
 public:
  void add(std::string_view bytes) {
    std::size_t newline = bytes.rfind('\n');
    if (newline != std::string_view::npos) {
      length_ = 0;
      bytes.remove_prefix(newline + 1);
    }
    if (bytes.size() >= sizeof bytes_) bytes.remove_prefix(bytes.size() - sizeof bytes_);
    std::size_t keep = std::min(static_cast<std::size_t>(length_), sizeof bytes_ - bytes.size());
    std::memmove(bytes_, bytes_ + length_ - keep, keep);
    std::memcpy(bytes_ + keep, bytes.data(), bytes.size());
    length_ = static_cast<std::sig_atomic_t>(keep + bytes.size());
  }
  std::string_view text() const { return {bytes_, static_cast<std::size_t>(length_)}; }
  void end_line() { length_ = 0; }

 private:
  char bytes_[256];
  volatile std::sig_atomic_t length_ = 0;
};

PendingLine pending;

class FdOutput final : public Output {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  // A program that returns from main without finishing its output still has it written.
  ~FdOutput() override { flush(); }

  void write(std::string_view bytes) override {
    pending.add(bytes);
    if (bytes.size() > sizeof buf_ - len_) flush();
    if (bytes.size() > sizeof buf_) {
      write_all(bytes.data(), bytes.size());
      return;
    }
    std::memcpy(buf_ + len_, bytes.data(), bytes.size());
    len_ += bytes.size();
  }

  void flush() override {
    write_all(buf_, len_);
    len_ = 0;
  }

  int error() const override { return error_; }

 private:
  void write_all(const char* p, std::size_t n) {
    while (n > 0 && error_ == 0) {
      ssize_t k = ::write(fd_, p, n);
      if (k < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      p += k;
      n -= static_cast<std::size_t>(k);
    }
  }

  int fd_;
  int error_ = 0;
  char buf_[4096];
  std::size_t len_ = 0;
};

class FdInput final : public Input {
 public:
  explicit FdInput(int fd) : fd_(fd) {}

 protected:
  std::size_t read_some(char* buf, std::size_t n) override {
    for (;;) {
      ssize_t k = ::read(fd_, buf, n);
      if (k >= 0) return static_cast<std::size_t>(k);
      if (errno != EINTR) return 0;  // a closed or unreadable input ends like an empty one
    }
  }

 private:
  int fd_;
};

FdOutput process_output(STDOUT_FILENO);
FdInput process_input(STDIN_FILENO);
Output* current_output = &process_output;
Input* current_input = &process_input;

}  // namespace

Output& out() {
  return *current_output;
}
Input& in() {
  return *current_input;
}

void redirect(Output* output, Input* input) {
  current_output = output ? output : &process_output;
  current_input = input ? input : &process_input;
}

std::size_t read_reply(char* line, std::size_t cap) {
  out().flush();
  if (out().error() != 0) {
    // The prompt was not shown, so no reply is waited for: the dialogue runs on to its end, and
    // the write error, at once.
    line[0] = '\0';
    return 0;
  }
  std::size_t kept = in().read_line(line, cap);
  // On a terminal the echo of the reply's Enter has ended the line.
  pending.end_line();
  return kept;
}

int finish_output() {
  process_output.flush();
  return process_output.error();
}

std::string_view pending_line() {
  return pending.text();
}

}  // namespace console
