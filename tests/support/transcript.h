// What the calculator writes when its output is not a terminal (no echo of the replies).
#pragma once

#include <string>

namespace testing_support {

inline const char* const kTitle = "STEAM ENGINE HORSEPOWER CALCULATION\n\n";
inline const char* const kPrompts =
    "Steam pressure [60 psi] ? Stroke [1.5 in] ? Strokes per minute [1,000] ? "
    "Piston diameter [1.5 in] ? If single acting, enter zero for the following:\n"
    "Con rod diameter for double acting engine [0.25 in] ? ";
inline const char* const kDefaultResults =
    "\nPrimary piston end hp produced = 0.4016 hp\n"
    "Secondary piston end hp produced = 0.3905 hp\n"
    "Total horsepower produced = 0.7921 hp\n";

// The title, the five prompts and then `results`.
inline std::string transcript(const std::string& results) {
  return std::string(kTitle) + kPrompts + results;
}

}  // namespace testing_support
