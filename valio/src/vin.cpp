#include "compose.h"
#include "console/console.h"
#include "valio/valio.h"

namespace valio {
namespace {

// The reply line: at most 39 characters are read.
constexpr std::size_t kReplyCapacity = 40;

void append_closing(console::Message& prompt, std::string_view unit) {
  if (!unit.empty()) {
    prompt.append(" ");
    prompt.append(unit);
  }
  prompt.append("] ? ");
}

// Hands on the prompt, then reads the reply to it.
void read_reply(console::Message& prompt, char (&reply)[kReplyCapacity]) {
  prompt.send();
  console::read_reply(reply, sizeof reply);
}

}  // namespace

bool VIN(std::string_view label, void* address, std::string_view spec, double default_value,
         std::string_view unit) {
  console::Message prompt(console::out());
  prompt.append(label);
  prompt.append(" [");
  TypeCode code = detail::classify_into(prompt, spec);
  if (code < 0 || !accepts(spec)) {
    prompt.append(detail::kVinError);
    return false;
  }

  char reply[kReplyCapacity];
  if (code == 1) {
    prompt.append(static_cast<const char*>(address));
    prompt.append("] ? ");
    read_reply(prompt, reply);
    scan_reply(reply, address, code);
    return true;
  }
  alignas(8) unsigned char shown_default[8];
  store_default(shown_default, code, default_value);
  detail::compose_vpr(prompt, "", shown_default, spec);
  append_closing(prompt, unit);
  read_reply(prompt, reply);
  if (!scan_reply(reply, address, code)) store_default(address, code, default_value);
  return true;
}

}  // namespace valio
