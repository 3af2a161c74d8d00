// SPDX-License-Identifier: MIT
// What the calculator writes when its output is not a terminal (no echo of the replies), built
// from the dialogue's own table of prompts.
#pragma once

#include <cstdio>
#include <string>

#include "dialogue.h"
#include "valio/valio.h"

namespace testing_support {

inline const std::string kTitle = std::string(steamhp::kTitle) + "\n\n";

// The text of prompt `p` as VIN writes it, its default shown as vpr writes it, with the line
// written before it.
inline std::string prompt_text(const steamhp::Prompt& p) {
  valio::ValueText shown;
  valio::format_value(&p.default_value, steamhp::kAnswerSpec, shown);
  std::string text;
  if (!p.line_before.empty()) text.append(p.line_before).append("\n");
  text.append(p.label).append(" [").append(shown.view());
  if (!p.unit.empty()) text.append(" ").append(p.unit);
  return text + "] ? ";
}

// Every prompt, in the order asked.
inline std::string prompts_text() {
  std::string text;
  for (const steamhp::Prompt& p : steamhp::kPrompts) text += prompt_text(p);
  return text;
}

// printf's "%.4f" text of `v`, which a result line shows: room for any double's.
inline std::string printf_4f(double v) {
  char text[400];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

// The three result lines for the texts of the primary, secondary and total horsepower.
inline std::string results(const char* primary, const char* secondary, const char* total) {
  auto line = [](std::string_view label, const char* value) {
    return std::string(label) + " = " + value + " hp\n";
  };
  return "\n" + line(steamhp::kPrimaryLabel, primary) + line(steamhp::kSecondaryLabel, secondary) +
         line(steamhp::kTotalLabel, total);
}

// The whole dialogue for five empty replies, from its one home, all_defaults_dialogue.txt beside
// this header, which the CI scripts and the browser test read too. STEAMHP_SOURCE_DIR is the
// source tree, given by the build.
inline std::string all_defaults_dialogue() {
  std::string text;
  if (std::FILE* f =
          std::fopen(STEAMHP_SOURCE_DIR "/tests/support/all_defaults_dialogue.txt", "rb")) {
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

// The title, the five prompts and then `results`.
inline std::string transcript(const std::string& results) {
  return kTitle + prompts_text() + results;
}

}  // namespace testing_support
