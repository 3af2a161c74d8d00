// SPDX-License-Identifier: MIT
// steamhp: the indicated horsepower of a reciprocating steam engine, asked for on the console.
#include <unistd.h>

#include <cstring>

#include "valio/console.h"
#include "dialogue.h"
#include "options.h"
#include "screen/screen.h"

namespace {

// Yellow text on green, on a cleared 80-column screen.
constexpr steamhp::screen::ScreenColours kColours = {2, 14};

void scrinit() {
  namespace screen = steamhp::screen;
  screen::Environment environment = screen::process_environment();
  screen::ScreenPlan plan = screen::plan_for(environment, kColours);
  screen::guard_terminal(plan, environment.is_terminal);
  screen::set_up_screen(plan);
}

void write_to_stderr(std::string_view text) {
  ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

int report_write_error(int error) {
  const char* reason = std::strerror(error);
  const std::string_view parts[] = {"steamhp: write error: ", reason, "\n"};
  for (std::string_view part : parts) write_to_stderr(part);
  return steamhp::kStatusWriteError;
}

// Hands on what is left of standard output; a failed write turns `status` into the write error.
int finish(int status) {
  int error = valio::console::finish_output();
  return error == 0 ? status : report_write_error(error);
}

// Help, the version or a usage error: plain text, and no screen control. The console's streams
// start first, which readies the standard streams for the program's bytes (binary mode on
// Windows), standard error's too.
int answer(const steamhp::CommandLine& command) {
  valio::console::write(command.out);
  write_to_stderr(command.err);
  return finish(command.status);
}

}  // namespace

int main(int argc, char* argv[]) {
  const steamhp::CommandLine command = steamhp::parse_command_line(argc, argv);
  if (command.action != steamhp::Action::dialogue) return answer(command);
  scrinit();
  steamhp::run_dialogue();
  steamhp::screen::reset_terminal_at_exit();
  return finish(0);
}
