// SPDX-License-Identifier: MIT
// The texts of vpr and VIN composed into a console message.
#include "compose.h"

#include "valio/console.h"
#include "valio/detail/spec_parse.h"
#include "valio/valio.h"

namespace valio {
namespace {

bool holds_newline(std::string_view text) {
  return detail::contains(text, '\n');
}

// A number or character as `vpr` writes it after the label.
struct NumberValue {
  ValueText number;

  bool holds_newline() const { return valio::holds_newline(number.view()); }
  void append_to(console::Message& message) const { message.append(number.view()); }
};

// A text as `vpr` lays it out after the label. Kept apart from NumberValue, so that a number's
// call sets up only what a number needs.
struct TextValue {
  TextLayout text;

  bool holds_newline() const {
    return valio::holds_newline(text.prefix) || valio::holds_newline(text.body) ||
           valio::holds_newline(text.suffix);
  }

  void append_to(console::Message& message) const {
    message.append(text.prefix);
    message.append_spaces(text.left_pad);
    message.append(text.body);
    message.append_spaces(text.right_pad);
    message.append(text.suffix);
  }
};

}  // namespace

namespace detail {

void report_unrecognised(console::Message& message, TypeCode code) {
  if (code < 0) message.append(kCfError);
}

namespace {

// The value, then a newline when the spec holds one that the value's text does not.
template <typename Value>
void append_value(console::Message& message, const Spec& spec, const Value& value) {
  value.append_to(message);
  if (spec.holds_newline && !value.holds_newline()) message.append("\n");
}

// The label and the value, already formatted when `formatted`, or else the refusal line.
template <typename Value>
bool compose_value(console::Message& message, std::string_view label, const Spec& spec,
                   const Value& value, bool formatted) {
  if (spec.refusal == Refusal::null_pointer) return false;
  report_unrecognised(message, spec.code);
  if (!formatted) {
    message.append(kVprError);
    return false;
  }
  if (!label.empty()) {
    message.append(label);
    message.append(" = ");
  }
  append_value(message, spec, value);
  return true;
}

}  // namespace

bool compose_vpr(console::Message& message, std::string_view label, const void* address,
                 const Spec& spec) {
  if (spec.code == codes::kText) {
    TextValue value;
    const bool formatted = layout_text(static_cast<const char*>(address), spec, value.text);
    return compose_value(message, label, spec, value, formatted);
  }
  NumberValue value;
  const bool formatted = format_value(address, spec, value.number);
  return compose_value(message, label, spec, value, formatted);
}

void compose_number(console::Message& message, const void* address, const Spec& spec) {
  NumberValue value;
  if (format_value(address, spec, value.number)) append_value(message, spec, value);
}

bool compose_vpr_view(console::Message& message, std::string_view label, std::string_view text,
                      const Spec& spec) {
  TextValue value;
  const bool formatted = layout_view(text, spec, value.text);
  return compose_value(message, label, spec, value, formatted);
}

}  // namespace detail

}  // namespace valio
