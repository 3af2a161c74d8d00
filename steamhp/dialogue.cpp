// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include <cmath>
#include <string>

#include "kept_reply.h"
#include "valio/console.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

std::string_view line_before(const Prompt& p, const Settings& settings) {
  if (p.line_before == kRodByItsSize && settings.acting == Acting::double_acting) {
    return kRodNeglected;
  }
  return p.line_before;
}

void write_brake(double total_hp, const Settings& settings) {
  write_result(brake_label(settings),
               power_in(brake_power(total_hp, settings.efficiency_pct), settings.power),
               power_word(settings.power));
}

}  // namespace

std::string result_label(std::string_view hp_label, PowerUnit power) {
  if (power == PowerUnit::hp) return std::string(hp_label);
  if (hp_label == kTotalLabel) return "Total " + std::string(power_word(power)) + " produced";
  std::string label(hp_label);
  return label.replace(label.find(" hp "), 4, " " + std::string(power_word(power)) + " ");
}

std::string brake_label(const Settings& settings) {
  return "Brake " + std::string(power_word(settings.power)) + " at " +
         valio::format(&settings.efficiency_pct, kAnswerSpec) + " % mechanical efficiency";
}

const Prompts& prompts_for(UnitSystem units) {
  return units == UnitSystem::metric ? kMetricPrompts : kPrompts;
}

bool is_asked(const Prompt& prompt, const Settings& settings) {
  return settings.acting != Acting::single_acting || prompt.field != &Engine::rod_diameter_in;
}

Engine imperial_engine(const Engine& answers, const Prompts& prompts) {
  Engine e = answers;
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    const Unit* asked = unit_named(prompts[i].unit);
    const Unit* used = unit_named(kPrompts[i].unit);
    if (asked != nullptr && used != nullptr)
      e.*kPrompts[i].field = convert(answers.*prompts[i].field, *asked, *used);
  }
  return e;
}

Engine default_engine(UnitSystem units) {
  Engine e;
  for (const Prompt& p : prompts_for(units)) e.*p.field = p.default_value;
  return e;
}

Engine ask_engine(const Settings& settings) {
  Engine e;
  KeptReply input(valio::console::in());
  for (const Prompt& p : prompts_for(settings.units)) {
    if (!is_asked(p, settings)) continue;
    const std::string_view before = line_before(p, settings);
    if (!before.empty()) valio::console::write_line(before);
    double& answer = e.*p.field;
    if (valio::VIN(input, valio::console::out(), p.label, answer, kAnswerSpec, p.default_value,
                   p.unit)
            .took_reply()) {
      answer = in_prompt_unit(answer, input.line(), p.unit);
    }
  }
  return e;
}

double as_written(double value) {
  return std::isnan(value) ? std::fabs(value) : value;
}

void write_result(std::string_view label, double value, std::string_view unit) {
  valio::ValueText text;
  valio::console::Message line(valio::console::out());
  line.append(label);
  line.append(" = ");
  line.append(valio::format_fixed(as_written(value), kResultDecimals, text));
  if (!unit.empty()) line.append(" ");
  line.append(unit);
  line.append("\n");
}

void report(const Horsepower& hp, const Settings& settings) {
  valio::console::write("\n");
  const PowerUnit power = settings.power;
  const std::string_view unit = power_word(power);
  write_result(result_label(kPrimaryLabel, power), power_in(hp.primary, power), unit);
  write_result(result_label(kSecondaryLabel, power), power_in(hp.secondary, power), unit);
  write_result(result_label(kTotalLabel, power), power_in(hp.total(), power), unit);
  if (settings.efficiency_pct > 0) write_brake(hp.total(), settings);
}

Engine run_dialogue(const Settings& settings) {
  valio::console::write(kTitle);
  valio::console::write("\n\n");
  const Engine answers = ask_engine(settings);
  const Engine engine = imperial_engine(answers, prompts_for(settings.units));
  report(indicated_horsepower(engine, settings.acting), settings);
  return answers;
}

}  // namespace steamhp
