// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "valio/console.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

// The text of any double under "%.4f": a sign, every integer digit of the largest double, the
// point and four decimals; "-inf" and "-nan" are shorter.
constexpr int kResultDecimals = 4;
constexpr std::size_t kResultValueCapacity = 1 + 309 + 1 + kResultDecimals;

}  // namespace

Engine default_engine() {
  Engine e;
  for (const Prompt& p : kPrompts) e.*p.answer = p.default_value;
  return e;
}

Engine ask_engine() {
  Engine e;
  for (const Prompt& p : kPrompts) {
    if (!p.line_before.empty()) valio::console::write_line(p.line_before);
    valio::VIN(p.label, e.*p.answer, kAnswerSpec, p.default_value, p.unit);
  }
  return e;
}

namespace {

// "%.4f" of `value`. The capacity holds every double's text; were it short, a '?' beats a
// half-written number.
std::string_view result_text(char (&text)[kResultValueCapacity], double value) {
#if STEAMHP_REAL_CHARCONV
  // <charconv> writes the same text as printf, without the locale's say in the decimal point.
  std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, kResultDecimals);
  if (r.ec != std::errc()) return "?";
  return {text, static_cast<std::size_t>(r.ptr - text)};
#else
  // A standard library without floating-point <charconv> (emscripten's libc++): printf itself,
  // in the "C" locale that the program never leaves.
  int n = std::snprintf(text, sizeof text, "%.*f", kResultDecimals, value);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof text) return "?";
  return {text, static_cast<std::size_t>(n)};
#endif
}

}  // namespace

void write_result(std::string_view label, double value) {
  char text[kResultValueCapacity];
  valio::console::Message line(valio::console::out());
  line.append(label);
  line.append(" = ");
  line.append(result_text(text, value));
  line.append(" hp\n");
}

void report(const Horsepower& hp) {
  valio::console::write("\n");
  write_result(kPrimaryLabel, hp.primary);
  write_result(kSecondaryLabel, hp.secondary);
  write_result(kTotalLabel, hp.total());
}

void run_dialogue() {
  valio::console::write(kTitle);
  valio::console::write("\n\n");
  report(indicated_horsepower(ask_engine()));
}

}  // namespace steamhp
