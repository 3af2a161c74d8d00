// SPDX-License-Identifier: MIT
// The standard streams' platform parts on a POSIX C library: its own stream locks and the
// unlocked calls that go with them.
#include "stdio_platform.h"

#include "line.h"

#include <stdio.h>
#include <unistd.h>

#if defined(__GLIBC__) && __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define CONSOLE_KNOWS_ONE_THREAD 1
#endif

#include <string_view>

namespace valio::console::platform {
namespace {

#if defined(__GLIBC__)
// glibc's stream buffer, through the read pointers that its own getc_unlocked macro steps in
// every program that calls it (struct _IO_FILE in <stdio.h>), so they are fixed by its ABI.
struct GlibcBufferWindow {
  static std::string_view held(FILE* stream) {
    return {stream->_IO_read_ptr,
            static_cast<std::size_t>(stream->_IO_read_end - stream->_IO_read_ptr)};
  }
  static void take(FILE* stream, std::size_t n) { stream->_IO_read_ptr += n; }
};
using BufferWindow = GlibcBufferWindow;
#else
using BufferWindow = detail::NoBufferWindow;
#endif

}  // namespace

void prepare_standard_streams() {}

void lock(FILE* stream) {
  flockfile(stream);
}
void unlock(FILE* stream) {
  funlockfile(stream);
}
// glibc clears the flag when a second thread is created and never sets it again (libstdc++
// skips its atomic reference counts on the same grounds).
bool one_thread() {
#ifdef CONSOLE_KNOWS_ONE_THREAD
  return __libc_single_threaded != 0;
#else
  return false;
#endif
}

void write_locked(const char* bytes, std::size_t n, FILE* stream) {
  fwrite_unlocked(bytes, 1, n, stream);
}
void flush_locked(FILE* stream) {
  fflush_unlocked(stream);
}
std::size_t read_line_locked(FILE* stream, char* line, std::size_t cap) {
  return detail::take_stream_line<BufferWindow>(stream, line, cap,
                                                [](FILE* s) { return getc_unlocked(s); });
}
bool error_locked(FILE* stream) {
  return ferror_unlocked(stream) != 0;
}
bool ended_locked(FILE* stream) {
  return feof_unlocked(stream) != 0;
}
void clear_error_locked(FILE* stream) {
  clearerr_unlocked(stream);
}

int write_error(int error) {
  return error;
}

int duplicate(int descriptor) {
  return ::dup(descriptor);
}
int close_descriptor(int descriptor) {
  return ::close(descriptor);
}

}  // namespace valio::console::platform
