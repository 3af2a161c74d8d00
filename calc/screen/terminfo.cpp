#include "screen/terminfo.h"

#include <term.h>
#include <unistd.h>

namespace steamhp::screen {
namespace {

std::string string_capability(const char* name) {
  const char* value = tigetstr(name);
  // Absent or cancelled is null; (char*)-1 would mean the name is not a string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

bool flag(const char* name) {
  return tigetflag(name) > 0;
}

}  // namespace

std::optional<TerminfoFacts> read_terminfo(const char* term) {
  int error = 0;
  // With an error pointer, setupterm reports a missing entry instead of printing and exiting;
  // it returns 0 (OK) when it found one.
  if (setupterm(term, STDOUT_FILENO, &error) != 0) return std::nullopt;
  TerminfoFacts facts;
  facts.colors = tigetnum("colors");
  facts.bce = flag("bce");
  facts.am = flag("am");
  facts.xenl = flag("xenl");
  facts.setab = string_capability("setab");
  facts.setaf = string_capability("setaf");
  facts.bold = string_capability("bold");
  facts.clear = string_capability("clear");
  facts.home = string_capability("home");
  facts.ed = string_capability("ed");
  facts.cup = string_capability("cup");
  facts.sgr0 = string_capability("sgr0");
  del_curterm(cur_term);
  return facts;
}

std::string with_parameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), first, second);
  return text ? text : std::string();
}

}  // namespace steamhp::screen
