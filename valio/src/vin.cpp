// SPDX-License-Identifier: MIT
#include "compose.h"
#include "valio/console.h"
#include "valio/valio.h"

namespace valio {
namespace {

void append_closing(console::Message& prompt, std::string_view unit) {
  if (!unit.empty()) {
    prompt.append(" ");
    prompt.append(unit);
  }
  prompt.append("] ? ");
}

// Hands on the prompt, then reads the reply to it.
void read_reply(console::Message& prompt, char (&reply)[kTextCapacity]) {
  prompt.send();
  console::read_reply(reply, sizeof reply);
}

}  // namespace

bool VIN(std::string_view label, void* address, std::string_view spec, double default_value,
         std::string_view unit) {
  return VIN(label, address, parse_spec(spec), default_value, unit);
}

bool VIN(std::string_view label, void* address, const Spec& spec, double default_value,
         std::string_view unit) {
  console::Message prompt(console::out());
  prompt.append(label);
  prompt.append(" [");
  detail::report_unrecognised(prompt, spec.code);
  if (!spec.accepted) {
    prompt.append(detail::kVinError);
    return false;
  }

  char reply[kTextCapacity];
  if (spec.code == codes::kText) {
    prompt.append(static_cast<const char*>(address));
    append_closing(prompt, "");  // a text is its own default and has no unit
    read_reply(prompt, reply);
    scan_reply(reply, address, spec.code);
    return true;
  }
  alignas(double) unsigned char shown_default[sizeof(double)];  // the widest variable
  store_default(shown_default, spec.code, default_value);
  detail::compose_vpr(prompt, "", shown_default, spec);
  append_closing(prompt, unit);
  read_reply(prompt, reply);
  if (!scan_reply(reply, address, spec.code)) store_default(address, spec.code, default_value);
  return true;
}

}  // namespace valio
