// SPDX-License-Identifier: MIT
#include "options.h"

#include <cstdio>
#include <string_view>

namespace steamhp {
namespace {

// Set by the build from the project's version.
constexpr std::string_view kVersion = STEAMHP_VERSION;

// What follows the name and version, in the words GNU programs use.
constexpr std::string_view kCopyright = R"(Copyright (C) 2026 the steamhp authors
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";

constexpr std::string_view kUsage = R"(Usage: steamhp [OPTION]...
Ask for the steam pressure, stroke, strokes per minute, piston diameter and
rod diameter of a reciprocating steam engine, and print the indicated
horsepower produced at each end of the piston and in total.

Replies are read from standard input, one line each. An empty reply, one that
does not begin with a number, or the end of the input takes the default shown
in brackets. A rod diameter of 0 describes a single-acting engine.

  -h, --help     display this help and exit
      --version  output version information and exit

Example, with the five replies on a pipe:
  printf '100\n12\n200\n8\n2\n' | steamhp

Environment:
  TERM      the type of the terminal, whose terminfo entry decides the colours
            and screen control sent; none when TERM is unset, empty, dumb or
            has no entry
  NO_COLOR  when set and not empty, no colours are sent
Output that is not a terminal gets no control sequences: piped output is plain.

Exit status:
  0  the results were written, or this help, or the version
  1  standard output could not be written
  2  the command line was not understood
)";

struct LongOption {
  std::string_view name;
  Action action;
};
// Their names differ in the first letter, so no prefix of one is a prefix of the other.
constexpr LongOption kLongOptions[] = {{"help", Action::help}, {"version", Action::version}};
constexpr char kHelpLetter = 'h';

CommandLine answer(Action action) {
  if (action == Action::help) return {action, std::string(kUsage), "", 0};
  return {action, "steamhp " + std::string(kVersion) + "\n" + std::string(kCopyright), "", 0};
}

CommandLine usage_error(const std::string& message) {
  return {Action::usage_error, "",
          "steamhp: " + message + "\nTry 'steamhp --help' for more information.\n",
          kStatusUsageError};
}

// An argument as a message quotes it: control bytes as octal escapes, so an escape sequence
// passed as an argument is shown rather than acted on by the terminal.
std::string shown(std::string_view arg) {
  std::string text;
  for (char c : arg) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text;
}

// "--name" or "--name=value", the name given in full or as any prefix of it.
CommandLine long_option(std::string_view arg) {
  const std::string_view body = arg.substr(2);
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  for (const LongOption& option : kLongOptions) {
    if (name.empty() || option.name.substr(0, name.size()) != name) continue;
    if (equals != std::string_view::npos) {
      return usage_error("option '--" + std::string(option.name) + "' doesn't allow an argument");
    }
    return answer(option.action);
  }
  return usage_error("unrecognized option '" + shown(arg) + "'");
}

// "-xyz", each letter an option of its own: the first one decides, as every option does.
CommandLine short_options(std::string_view arg) {
  const char letter = arg[1];
  if (letter == kHelpLetter) return answer(Action::help);
  return usage_error("invalid option -- '" + shown(std::string_view(&letter, 1)) + "'");
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const argv[]) {
  bool options_ended = false;
  const char* first_operand = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--") {
      options_ended = true;
    } else if (option && arg[1] == '-') {
      return long_option(arg);
    } else if (option) {
      return short_options(arg);
    } else if (first_operand == nullptr) {
      first_operand = argv[i];
    }
  }
  if (first_operand != nullptr) {
    return usage_error("extra operand '" + shown(first_operand) + "'");
  }
  return {};
}

}  // namespace steamhp
