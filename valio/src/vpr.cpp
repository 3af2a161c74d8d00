// SPDX-License-Identifier: MIT
#include <string>

#include "compose.h"
#include "valio/console.h"
#include "valio/detail/spec_parse.h"
#include "valio/valio.h"

namespace valio {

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
