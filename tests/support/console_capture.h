// Points the console at memory for the life of a test: what is written collects in `text()`,
// replies come from the given input.
#pragma once

#include <string>

#include "console/console.h"

namespace testing_support {

class ConsoleCapture {
 public:
  explicit ConsoleCapture(std::string input = "") : in_(std::move(input)) {
    console::redirect(&out_, &in_);
  }
  ~ConsoleCapture() { console::redirect(nullptr, nullptr); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::string text() const { return out_.text(); }
  void clear() { out_.text().clear(); }

 private:
  console::StringOutput out_;
  console::StringInput in_;
};

}  // namespace testing_support
