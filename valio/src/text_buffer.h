// SPDX-License-Identifier: MIT
// The fixed-capacity text the formatting paths build their texts in. Every append checks the
// room left, in every build type: one that does not fit stops the program with a message
// (VALIO_CHECK_BOUND) instead of writing past the storage.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "bounds.h"

namespace valio::detail {

template <std::size_t N>
class TextBuffer {
 public:
  static constexpr std::size_t kCapacity = N;

  void append(std::string_view bytes) {
    VALIO_CHECK_BOUND(bytes.size() <= room());
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  void push_back(char c) {
    VALIO_CHECK_BOUND(room() > 0);
    data_[size_++] = c;
  }

  // For writers that fill the storage themselves (std::to_chars between end() and limit()): takes
  // in what they wrote up to `new_end`.
  char* end() { return data_ + size_; }
  char* limit() { return data_ + N; }
  void commit(const char* new_end) {
    VALIO_CHECK_BOUND(new_end >= data_ + size_ && new_end <= data_ + N);
    size_ = static_cast<std::size_t>(new_end - data_);
  }

  std::size_t room() const { return N - size_; }
  std::size_t size() const { return size_; }
  const char* data() const { return data_; }
  char* data() { return data_; }
  std::string_view view() const { return {data_, size_}; }
  char operator[](std::size_t i) const { return data_[i]; }

 private:
  char data_[N];
  std::size_t size_ = 0;
};

}  // namespace valio::detail
