// SPDX-License-Identifier: MIT
// The standard streams' platform parts: the C library's stream locks, the calls made under them,
// and the descriptors behind the streams. One source per platform: posix/stdio_platform.cpp (the
// web page's C library, emscripten's, is a POSIX one) and windows/stdio_platform.cpp (msvcrt).
#pragma once

#include <cstddef>
#include <cstdio>

namespace valio::console::platform {

// Makes the standard streams carry the program's bytes as they are (Windows' text mode would
// write "\r\n" for '\n' and take a 0x1A byte in the input for its end).
void prepare_standard_streams();

void lock(std::FILE* stream);
void unlock(std::FILE* stream);
// Whether the process has one thread only, so that no other can be using a stream: a lock taken
// for one call and released before it returns may then be skipped. False where it is not known.
bool one_thread();

// The calls below are made with the stream locked.
void write_locked(const char* bytes, std::size_t n, std::FILE* stream);
void flush_locked(std::FILE* stream);
// One reply line by detail::take_stream_line's rules, through the stream's own buffer.
std::size_t read_line_locked(std::FILE* stream, char* line, std::size_t cap);
bool error_locked(std::FILE* stream);
bool ended_locked(std::FILE* stream);
void clear_error_locked(std::FILE* stream);

// The errno that a failed write with errno `error` reports to the user.
int write_error(int error);

// Descriptors, for the check of standard output at the end.
int duplicate(int descriptor);
int close_descriptor(int descriptor);

}  // namespace valio::console::platform
