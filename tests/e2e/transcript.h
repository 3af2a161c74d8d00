// What the program writes on a pipe: the title, the five prompts (no echo on a pipe, so they run
// on), and the three result lines.
#pragma once

#include <string>

namespace e2e {

inline const std::string kTitle = "STEAM ENGINE HORSEPOWER CALCULATION\n\n";
inline const std::string kFirstPrompt = "Steam pressure [60 psi] ? ";
inline const std::string kPrompts =
    kFirstPrompt +
    "Stroke [1.5 in] ? Strokes per minute [1,000] ? "
    "Piston diameter [1.5 in] ? If single acting, enter zero for the following:\n"
    "Con rod diameter for double acting engine [0.25 in] ? ";

// The three result lines for the texts of the primary, secondary and total horsepower.
inline std::string results(const char* primary, const char* secondary, const char* total) {
  return std::string("\nPrimary piston end hp produced = ") + primary + " hp\n" +
         "Secondary piston end hp produced = " + secondary + " hp\n" +
         "Total horsepower produced = " + total + " hp\n";
}

inline std::string transcript(const std::string& results) {
  return kTitle + kPrompts + results;
}

inline const std::string kDefaultResults = results("0.4016", "0.3905", "0.7921");
inline const std::string kFullEngineResults = results("30.4639", "28.5599", "59.0239");

}  // namespace e2e
