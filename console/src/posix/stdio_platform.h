// SPDX-License-Identifier: MIT
// The standard streams' platform parts on a POSIX C library: its own stream locks and the
// unlocked calls that go with them.
#pragma once

#include <stdio.h>

#include <unistd.h>
#include <cstddef>

namespace valio::console::platform {

inline void prepare_standard_streams() {}

inline void lock(FILE* stream) {
  flockfile(stream);
}
inline void unlock(FILE* stream) {
  funlockfile(stream);
}

// The calls below are made with the stream locked.
inline void write_locked(const char* bytes, std::size_t n, FILE* stream) {
  fwrite_unlocked(bytes, 1, n, stream);
}
inline void flush_locked(FILE* stream) {
  fflush_unlocked(stream);
}
inline int get_locked(FILE* stream) {
  return getc_unlocked(stream);
}
inline bool error_locked(FILE* stream) {
  return ferror_unlocked(stream) != 0;
}
inline bool ended_locked(FILE* stream) {
  return feof_unlocked(stream) != 0;
}
inline void clear_error_locked(FILE* stream) {
  clearerr_unlocked(stream);
}

// The errno that a failed write reports to the user.
inline int write_error(int error) {
  return error;
}

// Descriptors, for the check of standard output at the end.
inline int duplicate(int descriptor) {
  return ::dup(descriptor);
}
inline int close_descriptor(int descriptor) {
  return ::close(descriptor);
}

}  // namespace valio::console::platform
