// steamhp: the indicated horsepower of a reciprocating steam engine, asked for on the console.
#include <unistd.h>

#include <cstring>

#include "console/console.h"
#include "dialogue.h"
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

int report_write_error(int error) {
  const char* reason = std::strerror(error);
  const std::string_view parts[] = {"steamhp: write error: ", reason, "\n"};
  for (std::string_view part : parts) {
    ssize_t ignored = ::write(STDERR_FILENO, part.data(), part.size());
    (void)ignored;
  }
  return 1;
}

}  // namespace

int main() {
  scrinit();
  steamhp::run_dialogue();
  steamhp::screen::reset_terminal_at_exit();
  int error = console::finish_output();
  return error == 0 ? 0 : report_write_error(error);
}
