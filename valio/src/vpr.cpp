#include "console/console.h"
#include "routines.h"
#include "spec.h"
#include "valio/valio.h"

namespace valio {
namespace {

void write_padding(std::size_t n) {
  static constexpr char kSpaces[] = "                                ";
  for (; n > 0;) {
    std::size_t k = n < sizeof kSpaces - 1 ? n : sizeof kSpaces - 1;
    console::write(std::string_view(kSpaces, k));
    n -= k;
  }
}

void write_text(const TextLayout& layout) {
  console::write(layout.prefix);
  write_padding(layout.left_pad);
  console::write(layout.body);
  write_padding(layout.right_pad);
  console::write(layout.suffix);
}

bool holds_newline(std::string_view text) {
  return detail::contains(text, '\n');
}

}  // namespace

namespace detail {

void report_unrecognised(TypeCode code) {
  if (code < 0) console::write_line("cf ERROR");
}

}  // namespace detail

TypeCode cf(std::string_view spec) {
  TypeCode code = classify(spec);
  detail::report_unrecognised(code);
  return code;
}

void vpr(std::string_view label, const void* address, std::string_view spec) {
  vpr(label, address, parse_spec(spec));
}

void vpr(std::string_view label, const void* address, const Spec& spec) {
  detail::report_unrecognised(spec.code);
  ValueText value;
  TextLayout text;
  const bool is_text = spec.code == codes::kText;
  bool ok = is_text ? layout_text(static_cast<const char*>(address), spec, text)
                    : format_value(address, spec, value);
  if (!ok) return console::write_line("vpr ERROR");
  if (!label.empty()) {
    console::write(label);
    console::write(" = ");
  }
  bool value_has_newline;
  if (is_text) {
    write_text(text);
    value_has_newline =
        holds_newline(text.prefix) || holds_newline(text.body) || holds_newline(text.suffix);
  } else {
    console::write(value.view());
    value_has_newline = holds_newline(value.view());
  }
  if (holds_newline(spec.text) && !value_has_newline) console::write("\n");
}

}  // namespace valio
