// SPDX-License-Identifier: MIT
// A console output that keeps the last bytes written in a fixed buffer and never allocates, for
// the allocation test and the benchmarks.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "valio/console.h"

namespace testing_support {

class FixedSink final : public valio::console::Output {
 public:
  void write(std::string_view bytes) override {
    if (bytes.size() > sizeof buf_ - len_) len_ = 0;  // start over when full
    written_ += bytes.size();
    if (bytes.size() > sizeof buf_) return;
    std::memcpy(buf_ + len_, bytes.data(), bytes.size());
    len_ += bytes.size();
  }

  std::size_t written() const { return written_; }
  std::string_view last() const { return {buf_, len_}; }

 private:
  char buf_[1 << 16];
  std::size_t len_ = 0;
  std::size_t written_ = 0;
};

}  // namespace testing_support
