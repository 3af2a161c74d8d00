// SPDX-License-Identifier: MIT
#include <string>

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
  value.append_to(message);
  if (spec.holds_newline && !value.holds_newline()) message.append("\n");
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

bool compose_vpr_view(console::Message& message, std::string_view label, std::string_view text,
                      const Spec& spec) {
  TextValue value;
  const bool formatted = layout_view(text, spec, value.text);
  return compose_value(message, label, spec, value, formatted);
}

}  // namespace detail

TypeCode cf(TextArg spec) {
  if (spec.null()) return codes::kUnrecognised;
  console::Message message(console::out());
  TypeCode code = classify(spec);
  detail::report_unrecognised(message, code);
  return code;
}

bool vpr(TextArg label, const void* address, TextArg spec) {
  return vpr(console::out(), label, address, parse_spec(spec));
}

bool vpr(TextArg label, const void* address, const Spec& spec) {
  return vpr(console::out(), label, address, spec);
}

bool vpr(console::Output& stream, TextArg label, const void* address, TextArg spec) {
  return vpr(stream, label, address, parse_spec(spec));
}

bool vpr(console::Output& stream, TextArg label, const void* address, const Spec& spec) {
  if (address == nullptr || label.null()) return false;
  console::Message message(stream);
  bool composed = detail::compose_vpr(message, label, address, spec);
  message.send();
  return composed && stream.error() == 0;
}

std::string format(const void* address, TextArg spec) {
  return format(address, parse_spec(spec));
}

namespace {

// The string `format` returns, allocated once: a message fills its buffer before it hands a text
// on in parts, so a first part that long makes room for the longest value text at once.
class FormattedText final : public console::Output {
 public:
  void write(std::string_view bytes) override {
    if (text_.empty() && bytes.size() >= console::Message::kCapacity) {
      text_.reserve(kValueTextCapacity + 1);
    }
    text_.append(bytes);
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

// What `compose` puts into a message, as a string; empty when it refuses.
template <typename Compose>
std::string formatted(Compose compose) {
  FormattedText text;
  {
    console::Message message(text);
    if (!compose(message)) return {};
  }
  return text.take();
}

}  // namespace

std::string format(const void* address, const Spec& spec) {
  if (address == nullptr) return {};
  return formatted([&](console::Message& m) { return detail::compose_vpr(m, "", address, spec); });
}

std::string detail::format_text_view(std::string_view text, const Spec& spec) {
  return formatted([&](console::Message& m) { return compose_vpr_view(m, "", text, spec); });
}

}  // namespace valio
