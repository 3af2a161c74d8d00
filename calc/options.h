// SPDX-License-Identifier: MIT
// The command line: what the arguments ask for, worked out without touching the process, so that
// main can answer --help, --version or a bad argument before any screen control or prompt.
#pragma once

#include <string>

namespace steamhp {

enum class Action {
  dialogue,     // no arguments: the calculation as usual
  help,         // the usage text on standard output, status 0
  version,      // the name and version on standard output, status 0
  usage_error,  // a message on standard error, status 2
};

// Exit statuses beside 0; the dialogue's write error is 1 as well.
constexpr int kStatusWriteError = 1;
constexpr int kStatusUsageError = 2;

struct CommandLine {
  Action action = Action::dialogue;
  std::string out;  // for standard output
  std::string err;  // for standard error
  int status = 0;   // the exit status once the texts are written
};

// Reads the arguments as GNU getopt_long would for a program with the options -h/--help and
// --version: long options may be shortened to any prefix, options are found among operands, "--"
// ends them, and the first option that decides anything wins. An operand, when no option
// decided, is an error: the program takes none.
CommandLine parse_command_line(int argc, const char* const argv[]);

}  // namespace steamhp
