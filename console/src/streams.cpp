// SPDX-License-Identifier: MIT
// The process's own streams, the C library's stdout and stdin, shared with the rest of the
// program; and a caller's C streams (FileOutput, FileInput) through the same locked calls.
// Nothing here has a dynamic constructor or destructor: the state is constant-initialised and the
// two stream objects are built in static storage on first use and never destroyed, so the
// console works before main and during the destruction of other globals, and leaves nothing on
// the heap.
#include <stdio.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include "line.h"
#include "stdio_platform.h"
#include "valio/console.h"

// ThreadSanitizer does not see inside the C library, so it is told what a stream's lock orders.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CONSOLE_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) && !defined(CONSOLE_THREAD_SANITIZER)
#define CONSOLE_THREAD_SANITIZER 1
#endif
#ifdef CONSOLE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace valio::console {
namespace {

void lock_stream(FILE* stream) {
  platform::lock(stream);
#ifdef CONSOLE_THREAD_SANITIZER
  __tsan_acquire(stream);
#endif
}

void unlock_stream(FILE* stream) {
#ifdef CONSOLE_THREAD_SANITIZER
  __tsan_release(stream);
#endif
  platform::unlock(stream);
}

// A stream's lock held for one call, which releases it before it returns: skipped while the
// process has one thread, as no other can use the stream meanwhile. The call makes no thread.
class CallLock {
 public:
  explicit CallLock(FILE* stream) : stream_(platform::one_thread() ? nullptr : stream) {
    if (stream_ != nullptr) lock_stream(stream_);
  }
  ~CallLock() {
    if (stream_ != nullptr) unlock_stream(stream_);
  }
  CallLock(const CallLock&) = delete;
  CallLock& operator=(const CallLock&) = delete;

 private:
  FILE* stream_;  // the stream locked, or nullptr
};

// The errno of the first write to stdout seen failing, or 0.
std::atomic<int> first_error{0};

// What the process's standard output has been sent since its last newline; written under stdout's
// lock, read by signal handlers, which see the bytes before the length that covers them.
constexpr std::size_t kPendingCapacity = 256;
char pending_bytes[kPendingCapacity];
volatile std::sig_atomic_t pending_length = 0;

void publish_pending(std::size_t length) {
  std::atomic_signal_fence(std::memory_order_release);
  pending_length = static_cast<std::sig_atomic_t>(length);
}

void track_pending(std::string_view bytes) {
  std::size_t length = static_cast<std::size_t>(pending_length);
  if (std::size_t newline = bytes.rfind('\n'); newline != std::string_view::npos) {
    bytes.remove_prefix(newline + 1);
    length = 0;
  }
  if (bytes.size() >= kPendingCapacity) {
    bytes.remove_prefix(bytes.size() - kPendingCapacity);
    length = 0;
  }
  if (length + bytes.size() > kPendingCapacity) {
    // Keep the end of an overlong line: shift its tail down while no handler can see it.
    std::size_t drop = length + bytes.size() - kPendingCapacity;
    publish_pending(0);
    std::memmove(pending_bytes, pending_bytes + drop, length - drop);
    length -= drop;
  } else if (length != static_cast<std::size_t>(pending_length)) {
    publish_pending(length);
  }
  std::memcpy(pending_bytes + length, bytes.data(), bytes.size());
  publish_pending(length + bytes.size());
}

// A reply has been read from standard input: on a terminal its echoed Enter ended the line the
// prompt was on.
void forget_pending_line() {
  CallLock lock(stdout);
  publish_pending(0);
}

// Runs `operation` on `stream` (locked by the caller) and records in `error` the first error it
// shows, with the errno the failing write(2) left; the caller's errno is kept.
template <typename Operation>
void checked(FILE* stream, std::atomic<int>& error, Operation operation) {
  int saved_errno = errno;
  errno = 0;
  operation();
  if (platform::error_locked(stream) && error.load(std::memory_order_relaxed) == 0) {
    error.store(platform::write_error(errno != 0 ? errno : EIO), std::memory_order_relaxed);
  }
  errno = saved_errno;
}

// One locked write to `stream`, dropped once a write has failed; `also` runs under the lock.
template <typename Also>
void write_checked(FILE* stream, std::atomic<int>& error, std::string_view bytes, Also also) {
  CallLock lock(stream);
  if (error.load(std::memory_order_relaxed) == 0) {
    checked(stream, error,
            [stream, bytes] { platform::write_locked(bytes.data(), bytes.size(), stream); });
    also(bytes);
  }
}

void flush_checked(FILE* stream, std::atomic<int>& error) {
  CallLock lock(stream);
  checked(stream, error, [stream] { platform::flush_locked(stream); });
}

class StdoutStream final : public Output {
 public:
  void write(std::string_view bytes) override {
    write_checked(stdout, first_error, bytes, track_pending);
  }
  void flush() override { flush_checked(stdout, first_error); }
  int error() const override { return first_error.load(std::memory_order_relaxed); }
  void lock() override { lock_stream(stdout); }
  void unlock() override { unlock_stream(stdout); }
};

// Reads one line through the stream's own buffer, and never past the end of the line, so that
// the caller's own reads find the rest. A closed or unreadable input ends like an empty one.
std::size_t read_stream_line(FILE* stream, char* line, std::size_t cap) {
  CallLock lock(stream);
  return platform::read_line_locked(stream, line, cap);
}

bool stream_ended(FILE* stream) {
  CallLock lock(stream);
  return platform::ended_locked(stream) || platform::error_locked(stream);
}

class StdinStream final : public Input {
 public:
  std::size_t read_line(char* line, std::size_t cap) override {
    std::size_t kept = read_stream_line(stdin, line, cap);
    forget_pending_line();
    return kept;
  }
  bool ended() const override { return stream_ended(stdin); }
};

// The standard streams made ready for the program's bytes, then one of the stream objects.
template <typename Stream>
Stream* start_stream(void* storage) {
  platform::prepare_standard_streams();
  return new (storage) Stream;
}

// Built on first use (thread-safely) in storage of its own and never destroyed.
template <typename Stream>
Stream& process_stream() {
  alignas(Stream) static unsigned char storage[sizeof(Stream)];
  static Stream* const stream = start_stream<Stream>(storage);
  return *stream;
}

#ifdef VALIO_CONSOLE_REDIRECTED_ONLY
// Built for a host that always redirects (the web page), so that no C stdio is linked for the
// process's streams: unredirected, what is written goes nowhere and the input has ended.
class NoOutput final : public Output {
 public:
  void write(std::string_view) override {}
};

class NoInput final : public Input {
 public:
  std::size_t read_line(char* line, std::size_t) override {
    line[0] = '\0';
    return 0;
  }
  bool ended() const override { return true; }
};

template <typename Stream>
Stream& unredirected() {
  alignas(Stream) static unsigned char storage[sizeof(Stream)];
  static Stream* const stream = new (storage) Stream;
  return *stream;
}
Output& unredirected_output() { return unredirected<NoOutput>(); }
Input& unredirected_input() { return unredirected<NoInput>(); }
#else
Output& unredirected_output() { return process_stream<StdoutStream>(); }
Input& unredirected_input() { return process_stream<StdinStream>(); }
#endif

// nullptr: the unredirected stream, the process's own.
std::atomic<Output*> current_output{nullptr};
std::atomic<Input*> current_input{nullptr};

}  // namespace

Output& out() {
  Output* o = current_output.load(std::memory_order_acquire);
  return o != nullptr ? *o : unredirected_output();
}
Input& in() {
  Input* i = current_input.load(std::memory_order_acquire);
  return i != nullptr ? *i : unredirected_input();
}

Streams redirect(Output* output, Input* input) {
  return {current_output.exchange(output, std::memory_order_acq_rel),
          current_input.exchange(input, std::memory_order_acq_rel)};
}

void FileOutput::write(std::string_view bytes) {
  write_checked(stream_, error_, bytes, [](std::string_view) {});
}
void FileOutput::flush() {
  flush_checked(stream_, error_);
}
void FileOutput::lock() {
  lock_stream(stream_);
}
void FileOutput::unlock() {
  unlock_stream(stream_);
}

std::size_t FileInput::read_line(char* line, std::size_t cap) {
  return read_stream_line(stream_, line, cap);
}
bool FileInput::ended() const {
  return stream_ended(stream_);
}

void write_line(std::string_view text) {
  Message line(out());
  line.append(text);
  line.append("\n");
}

void Message::append_beyond_buffer(std::string_view bytes) {
  hand_on();
  if (bytes.size() > sizeof buf_) return out_.write(bytes);
  std::memcpy(buf_, bytes.data(), bytes.size());
  len_ = bytes.size();
}

void Message::append_spaces(std::size_t n) {
  static constexpr char kSpaces[] =
      "                                                                ";
  for (; n > 0;) {
    std::size_t k = n < sizeof kSpaces - 1 ? n : sizeof kSpaces - 1;
    append(std::string_view(kSpaces, k));
    n -= k;
  }
}

void Message::hand_on() {
  if (!locked_) {
    out_.lock();
    locked_ = true;
  }
  if (len_ > 0) out_.write(std::string_view(buf_, len_));
  len_ = 0;
}

void Message::send() {
  if (len_ > 0) out_.write(std::string_view(buf_, len_));
  len_ = 0;
  if (locked_) {
    out_.unlock();
    locked_ = false;
  }
}

std::size_t read_reply(Output& output, Input& input, char* line, std::size_t cap) {
  output.flush();
  if (output.error() != 0) {
    // The prompt was not shown, so no reply is waited for: the dialogue runs on to its end, and
    // the write error, at once.
    line[0] = '\0';
    return 0;
  }
  return input.read_line(line, cap);
}

std::size_t read_reply(char* line, std::size_t cap) {
  return read_reply(out(), in(), line, cap);
}

int finish_output() {
  Output& stream = process_stream<StdoutStream>();
  stream.flush();
  if (int error = stream.error(); error != 0) return error;
  // No descriptor to duplicate: standard output was closed from the start and nothing was
  // written to it, which is no error.
  int duplicate = platform::duplicate(1);
  if (duplicate < 0) return 0;
  return platform::close_descriptor(duplicate) != 0 && errno != EINTR ? errno : 0;
}

std::string_view pending_line() {
  std::size_t length = static_cast<std::size_t>(pending_length);
  std::atomic_signal_fence(std::memory_order_acquire);
  return {pending_bytes, length};
}

}  // namespace valio::console
