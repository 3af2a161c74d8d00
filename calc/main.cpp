// steamhp: the indicated horsepower of a reciprocating steam engine, asked for on the console.
#include <unistd.h>

#include <cstring>

#include "console/console.h"
#include "console/terminal.h"
#include "dialogue.h"

namespace {

// Yellow text on green, on a cleared 80-column screen.
constexpr int kBackground = 2;
constexpr int kTextColour = 14;

void scrinit() {
  console::Screen screen(console::process_caps());
  screen.select_80_columns();
  screen.set_background(kBackground);
  screen.set_text_colour(kTextColour);
  screen.clear();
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
  console::guard_terminal_attributes();
  scrinit();
  steamhp::run_dialogue();
  console::reset_terminal_at_exit();
  int error = console::finish_output();
  return error == 0 ? 0 : report_write_error(error);
}
