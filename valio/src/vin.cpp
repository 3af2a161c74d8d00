// SPDX-License-Identifier: MIT
#include "compose.h"
#include "reply.h"
#include "valio/console.h"
#include "valio/detail/chars.h"
#include "valio/valio.h"

namespace valio {
namespace {

// A null label or spec pointer is refused with nothing written.
bool refused_silently(TextArg label, const Spec& spec) {
  return label.null() || spec.refusal == Refusal::null_pointer;
}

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

// A reply line as VIN reads it: at most kTextCapacity - 1 characters are kept, and one more is
// read to tell whether the line was longer.
struct Reply {
  char text[kTextCapacity + 1];
  bool line = false;       // a reply line came: the input had not ended and the prompt was shown
  bool truncated = false;  // the line was longer than the characters kept
  bool unwritten = false;  // the prompt could not be written, so nothing was read
};

// Hands on the prompt, then reads the reply to it.
void read_reply(console::Input& input, console::Output& output, console::Message& prompt,
                Reply& reply) {
  prompt.send();
  std::size_t kept = console::read_reply(output, input, reply.text, sizeof reply.text);
  // A line that came was read after the prompt was written.
  reply.unwritten = kept == 0 && output.error() != 0;
  reply.line = kept > 0 || (!reply.unwritten && !input.ended());
  if (kept == kTextCapacity) {
    reply.truncated = true;
    reply.text[kTextCapacity - 1] = '\0';
  }
}

bool only_white_space(const char* reply) {
  return *detail::skip_scan_space(reply) == '\0';
}

// What a call did with a reply line that gave no value (or none came): the default was kept.
Outcome default_outcome(const Reply& reply) {
  if (reply.unwritten) return Outcome::unwritten;
  if (!reply.line) return Outcome::ended;
  return only_white_space(reply.text) ? Outcome::empty : Outcome::unreadable;
}

// What a call did with a reply it stored: a line cut short is named first, as what was read of it
// need not be what was meant.
Outcome stored_outcome(const Reply& reply, detail::Stored stored) {
  if (reply.truncated) return Outcome::truncated;
  return stored == detail::Stored::out_of_range ? Outcome::out_of_range : Outcome::reply;
}

// A text's prompt, `current` its default, and the reply into `reply`, which the caller stores
// when the reply was taken: any reply but an empty one.
Outcome ask_text(console::Input& input, console::Output& output, console::Message& prompt,
                 std::string_view current, Reply& reply) {
  prompt.append(current);
  append_closing(prompt, "");  // a text is its own default and has no unit
  read_reply(input, output, prompt, reply);
  if (reply.text[0] != '\0') return stored_outcome(reply, detail::Stored::value);
  return default_outcome(reply);
}

}  // namespace

VinResult VIN(TextArg label, void* address, TextArg spec, double default_value, TextArg unit) {
  return VIN(console::in(), console::out(), label, address, parse_spec(spec), default_value, unit);
}

VinResult VIN(TextArg label, void* address, const Spec& spec, double default_value, TextArg unit) {
  return VIN(console::in(), console::out(), label, address, spec, default_value, unit);
}

VinResult VIN(console::Input& input, console::Output& output, TextArg label, void* address,
              TextArg spec, double default_value, TextArg unit) {
  return VIN(input, output, label, address, parse_spec(spec), default_value, unit);
}

VinResult VIN(console::Input& input, console::Output& output, TextArg label, void* address,
              const Spec& spec, double default_value, TextArg unit) {
  if (address == nullptr || unit.null() || refused_silently(label, spec)) return {Outcome::refused};
  console::Message prompt(output);
  if (!open_prompt(prompt, label, spec)) return {Outcome::refused};

  Reply reply;
  if (spec.code == codes::kText) {
    Outcome outcome = ask_text(input, output, prompt, static_cast<const char*>(address), reply);
    if (VinResult{outcome}.took_reply()) scan_reply(reply.text, address, spec.code);
    return {outcome};
  }
  // The default is shown as the variable would hold it; a double's is the value itself.
  alignas(double) unsigned char stored_default[sizeof(double)];  // the widest variable
  const void* shown_default = &default_value;
  if (spec.code != codes::kDouble) {
    store_default(stored_default, spec.code, default_value);
    shown_default = stored_default;
  }
  detail::compose_number(prompt, shown_default, spec);
  append_closing(prompt, unit);
  read_reply(input, output, prompt, reply);
  detail::Stored stored = detail::store_reply(reply.text, address, spec.code);
  if (stored != detail::Stored::nothing) return {stored_outcome(reply, stored)};
  store_default(address, spec.code, default_value);
  return {default_outcome(reply)};
}

namespace detail {

VinResult vin_string(console::Input& input, console::Output& output, TextArg label,
                     std::string& text, const Spec& spec) {
  if (refused_silently(label, spec)) return {Outcome::refused};
  console::Message prompt(output);
  if (!open_prompt(prompt, label, spec)) return {Outcome::refused};
  Reply reply;
  Outcome outcome = ask_text(input, output, prompt, text, reply);
  if (VinResult{outcome}.took_reply()) text = reply.text;
  return {outcome};
}

}  // namespace detail

}  // namespace valio
