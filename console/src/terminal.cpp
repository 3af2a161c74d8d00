#include "console/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"

namespace console {
namespace {

// Set once colours have been sent, read by the signal handler.
volatile std::sig_atomic_t attributes_changed = 0;

void write_reset_now() {
  // Only async-signal-safe calls here: the handler uses this too.
  ssize_t ignored = ::write(STDOUT_FILENO, kResetAttributes.data(), kResetAttributes.size());
  (void)ignored;
}

extern "C" void reset_and_die(int sig) {
  if (attributes_changed) write_reset_now();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

std::size_t sgr(char* buf, int base, int pc_index) {
  AnsiColour c = ansi_colour(pc_index);
  int n = std::snprintf(buf, 16, "\x1b[%dm", base + (c.bright ? 60 : 0) + c.number);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

TerminalCaps decide_caps(bool is_terminal, const char* term, const char* no_color) {
  TerminalCaps caps;
  caps.control = is_terminal && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
  caps.colour = caps.control && (no_color == nullptr || *no_color == '\0');
  return caps;
}

TerminalCaps process_caps() {
  return decide_caps(::isatty(STDOUT_FILENO) == 1, std::getenv("TERM"), std::getenv("NO_COLOR"));
}

AnsiColour ansi_colour(int pc_index) {
  int low = pc_index & 7;
  int swapped = (low & 2) | ((low & 1) << 2) | ((low & 4) >> 2);
  return {swapped, (pc_index & 8) != 0};
}

std::size_t sgr_background(char* buf, int pc_index) {
  return sgr(buf, 40, pc_index);
}
std::size_t sgr_foreground(char* buf, int pc_index) {
  return sgr(buf, 30, pc_index);
}

void Screen::select_80_columns() {
  if (caps_.control) write(kColumns80);
}

void Screen::set_background(int pc_index) {
  send_colour(40, pc_index);
}
void Screen::set_text_colour(int pc_index) {
  send_colour(30, pc_index);
}

void Screen::send_colour(int sgr_base, int pc_index) {
  if (!caps_.colour) return;
  char buf[16];
  attributes_changed = 1;
  coloured_ = true;
  write(std::string_view(buf, sgr(buf, sgr_base, pc_index)));
}

void Screen::clear() {
  if (caps_.control) write(kClearHome);
}

void guard_terminal_attributes() {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    // A signal ignored from the start (nohup, a background job) stays ignored.
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    std::signal(sig, reset_and_die);
  }
}

void reset_terminal_at_exit() {
  if (attributes_changed) write(kResetAttributes);
}

}  // namespace console
