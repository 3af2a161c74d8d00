// Runs a program as a child process with given standard input, collecting its output and status.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunOptions {
  std::string input;                // written to the child's standard input, which then closes
  bool stdin_closed = false;        // the child starts with file descriptor 0 closed
  bool stdout_to_dev_full = false;  // standard output is /dev/full
  std::vector<std::string> env;     // extra NAME=value entries on top of a minimal environment
  int timeout_ms = 10000;           // the child is killed after this
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // as a shell reports it: the exit code, or 128 + the signal
  bool timed_out = false;
};

RunResult run(const std::string& program, const RunOptions& options);

}  // namespace e2e
