#include "console/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"

namespace console {
namespace {

// Set once colours have been sent, read by the signal handlers.
volatile std::sig_atomic_t attributes_changed = 0;

// The last background and text colour sequences sent, so that a program continued after a stop
// can put its colours back. A length is set only after its bytes, as a handler may read them.
struct SentColour {
  char bytes[16];
  volatile std::sig_atomic_t length;
};
SentColour sent_colours[2];

void write_now(const char* bytes, std::size_t length) {
  // Only async-signal-safe calls here: the handlers use this too.
  ssize_t ignored = ::write(STDOUT_FILENO, bytes, length);
  (void)ignored;
}

void write_reset_now() {
  write_now(kResetAttributes.data(), kResetAttributes.size());
}

void remember_colour(int sgr_base, std::string_view sequence) {
  SentColour& sent = sent_colours[sgr_base == 40 ? 0 : 1];
  sent.length = 0;
  std::memcpy(sent.bytes, sequence.data(), sequence.size());
  sent.length = static_cast<std::sig_atomic_t>(sequence.size());
}

extern "C" void reset_and_die(int sig) {
  if (attributes_changed) write_reset_now();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// A stop (Ctrl-Z) hands the terminal back to the shell: in its own colours while the program is
// stopped, in the program's again once it is continued.
extern "C" void reset_and_stop(int sig) {
  int saved_errno = errno;
  if (attributes_changed) write_reset_now();
  std::signal(sig, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(sig);
  // Continued.
  std::signal(sig, reset_and_stop);
  if (attributes_changed) {
    for (const SentColour& sent : sent_colours) write_now(sent.bytes, sent.length);
  }
  errno = saved_errno;
}

bool ignored_at_start(int sig) {
  struct sigaction current;
  return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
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
  std::string_view sequence(buf, sgr(buf, sgr_base, pc_index));
  remember_colour(sgr_base, sequence);
  attributes_changed = 1;
  coloured_ = true;
  write(sequence);
}

void Screen::clear() {
  if (caps_.control) write(kClearHome);
}

void guard_terminal_attributes() {
  // A signal ignored from the start (nohup, a background job) stays ignored.
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    if (!ignored_at_start(sig)) std::signal(sig, reset_and_die);
  }
  if (!ignored_at_start(SIGTSTP)) std::signal(SIGTSTP, reset_and_stop);
}

void reset_terminal_at_exit() {
  if (attributes_changed) write(kResetAttributes);
}

}  // namespace console
