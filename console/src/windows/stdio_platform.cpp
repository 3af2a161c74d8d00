// SPDX-License-Identifier: MIT
// The standard streams' platform parts on Windows (msvcrt): binary mode, and the C runtime's
// stream locks, which are recursive, so its ordinary calls run under them.
#include "stdio_platform.h"

#include "line.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <cerrno>
#include <initializer_list>

namespace valio::console::platform {

void prepare_standard_streams() {
  for (int descriptor : {0, 1, 2}) _setmode(descriptor, _O_BINARY);
}

void lock(FILE* stream) {
  _lock_file(stream);
}
void unlock(FILE* stream) {
  _unlock_file(stream);
}
bool one_thread() {
  return false;
}

void write_locked(const char* bytes, std::size_t n, FILE* stream) {
  fwrite(bytes, 1, n, stream);
}
void flush_locked(FILE* stream) {
  fflush(stream);
}
std::size_t read_line_locked(FILE* stream, char* line, std::size_t cap) {
  return detail::take_stream_line(stream, line, cap, [](FILE* s) { return _getc_nolock(s); });
}
bool error_locked(FILE* stream) {
  return ferror(stream) != 0;
}
bool ended_locked(FILE* stream) {
  return feof(stream) != 0;
}
void clear_error_locked(FILE* stream) {
  clearerr(stream);
}

// The errno that a failed write reports to the user. A write to a pipe whose reader has gone
// fails with ERROR_NO_DATA (under Wine ERROR_PIPE_NOT_CONNECTED), which the runtime gives as
// EINVAL: it is a broken pipe, as elsewhere.
int write_error(int error) {
  DWORD cause = GetLastError();
  if (error == EINVAL &&
      (cause == ERROR_NO_DATA || cause == ERROR_PIPE_NOT_CONNECTED || cause == ERROR_BROKEN_PIPE))
    return EPIPE;
  return error;
}

int duplicate(int descriptor) {
  return _dup(descriptor);
}
int close_descriptor(int descriptor) {
  return _close(descriptor);
}

}  // namespace valio::console::platform
