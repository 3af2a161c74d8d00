// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include "valio/console.h"
#include "valio/valio.h"

namespace steamhp {

Engine default_engine() {
  Engine e;
  for (const Prompt& p : kPrompts) e.*p.field = p.default_value;
  return e;
}

Engine ask_engine() {
  Engine e;
  for (const Prompt& p : kPrompts) {
    if (!p.line_before.empty()) valio::console::write_line(p.line_before);
    valio::VIN(p.label, e.*p.field, kAnswerSpec, p.default_value, p.unit);
  }
  return e;
}

void write_result(std::string_view label, double value) {
  valio::ValueText text;
  valio::console::Message line(valio::console::out());
  line.append(label);
  line.append(" = ");
  line.append(valio::format_fixed(value, kResultDecimals, text));
  line.append(" hp\n");
}

void report(const Horsepower& hp) {
  valio::console::write("\n");
  write_result(kPrimaryLabel, hp.primary);
  write_result(kSecondaryLabel, hp.secondary);
  write_result(kTotalLabel, hp.total());
}

Engine run_dialogue() {
  valio::console::write(kTitle);
  valio::console::write("\n\n");
  const Engine engine = ask_engine();
  report(indicated_horsepower(engine));
  return engine;
}

}  // namespace steamhp
