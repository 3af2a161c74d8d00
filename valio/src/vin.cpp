// SPDX-License-Identifier: MIT
#include "compose.h"
#include "valio/console.h"
#include "valio/detail/chars.h"
#include "valio/valio.h"

namespace valio {
namespace {

// Opens the prompt, 'label [', or writes the refusal lines; false when the spec is refused.
bool open_prompt(console::Message& prompt, std::string_view label, const Spec& spec) {
  prompt.append(label);
  prompt.append(" [");
  detail::report_unrecognised(prompt, spec.code);
  if (spec.accepted()) return true;
  prompt.append(detail::kVinError);
  return false;
}

void append_closing(console::Message& prompt, std::string_view unit) {
  if (!unit.empty()) {
    prompt.append(" ");
    prompt.append(unit);
  }
  prompt.append("] ? ");
}

// Hands on the prompt, then reads the reply to it. False when there was no reply line at all:
// the input had ended or failed, or the output had failed, so that nothing was asked.
bool read_reply(console::Input& input, console::Output& output, console::Message& prompt,
                char (&reply)[kTextCapacity]) {
  prompt.send();
  std::size_t kept = console::read_reply(output, input, reply, sizeof reply);
  return kept > 0 || (output.error() == 0 && !input.ended());
}

bool only_white_space(const char* reply) {
  return *detail::skip_scan_space(reply) == '\0';
}

// What a call did, from whether a reply line came and whether it was stored.
Outcome outcome_of(bool line, bool stored, const char* reply) {
  if (stored) return Outcome::reply;
  if (!line) return Outcome::ended;
  return only_white_space(reply) ? Outcome::empty : Outcome::unreadable;
}

// A text's prompt, `current` its default, and the reply into `reply`, which the caller stores
// when the outcome is `reply`: any reply but an empty one.
Outcome ask_text(console::Input& input, console::Output& output, console::Message& prompt,
                 std::string_view current, char (&reply)[kTextCapacity]) {
  prompt.append(current);
  append_closing(prompt, "");  // a text is its own default and has no unit
  bool line = read_reply(input, output, prompt, reply);
  if (reply[0] != '\0') return Outcome::reply;
  return line ? Outcome::empty : Outcome::ended;
}

}  // namespace

VinResult VIN(std::string_view label, void* address, std::string_view spec, double default_value,
              std::string_view unit) {
  return VIN(console::in(), console::out(), label, address, parse_spec(spec), default_value, unit);
}

VinResult VIN(std::string_view label, void* address, const Spec& spec, double default_value,
              std::string_view unit) {
  return VIN(console::in(), console::out(), label, address, spec, default_value, unit);
}

VinResult VIN(console::Input& input, console::Output& output, std::string_view label, void* address,
              std::string_view spec, double default_value, std::string_view unit) {
  return VIN(input, output, label, address, parse_spec(spec), default_value, unit);
}

VinResult VIN(console::Input& input, console::Output& output, std::string_view label, void* address,
              const Spec& spec, double default_value, std::string_view unit) {
  console::Message prompt(output);
  if (!open_prompt(prompt, label, spec)) return {Outcome::refused};

  char reply[kTextCapacity];
  if (spec.code == codes::kText) {
    Outcome outcome = ask_text(input, output, prompt, static_cast<const char*>(address), reply);
    if (outcome == Outcome::reply) scan_reply(reply, address, spec.code);
    return {outcome};
  }
  alignas(double) unsigned char shown_default[sizeof(double)];  // the widest variable
  store_default(shown_default, spec.code, default_value);
  detail::compose_vpr(prompt, "", shown_default, spec);
  append_closing(prompt, unit);
  bool line = read_reply(input, output, prompt, reply);
  bool stored = scan_reply(reply, address, spec.code);
  if (!stored) store_default(address, spec.code, default_value);
  return {outcome_of(line, stored, reply)};
}

namespace detail {

VinResult vin_string(console::Input& input, console::Output& output, std::string_view label,
                     std::string& text, const Spec& spec) {
  console::Message prompt(output);
  if (!open_prompt(prompt, label, spec)) return {Outcome::refused};
  char reply[kTextCapacity];
  Outcome outcome = ask_text(input, output, prompt, text, reply);
  if (outcome == Outcome::reply) text = reply;
  return {outcome};
}

}  // namespace detail

}  // namespace valio
