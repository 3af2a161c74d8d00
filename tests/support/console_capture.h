// SPDX-License-Identifier: MIT
// Points the console at memory for the life of a test: what is written collects in `text()`,
// replies come from the given input. The streams used before are put back at the end.
#pragma once

#include <string>

#include "valio/console.h"

namespace testing_support {

class ConsoleCapture {
 public:
  explicit ConsoleCapture(std::string input = "") : in_(std::move(input)) {}
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::string text() const { return out_.text(); }
  void clear() { out_.text().clear(); }

 private:
  valio::console::StringOutput out_;
  valio::console::StringInput in_;
  valio::console::Redirect redirect_{&out_, &in_};
};

}  // namespace testing_support
