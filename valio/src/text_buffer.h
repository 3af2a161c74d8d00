// The fixed-capacity text the formatting paths build their texts in. Every append checks the
// room left, in every build type: what does not fit is dropped and the text marked as cut, so no
// write goes past the storage even where a caller's sizing were wrong (a debug build stops there
// as well, for the callers' capacities are meant to rule it out).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace valio::detail {

template <std::size_t N>
class TextBuffer {
 public:
  static constexpr std::size_t kCapacity = N;

  void append(std::string_view bytes) {
    std::size_t n = bytes.size();
    if (n > room()) {
      mark_cut();
      n = room();
    }
    std::memcpy(data_ + size_, bytes.data(), n);
    size_ += n;
  }

  void push_back(char c) {
    if (room() == 0) return mark_cut();
    data_[size_++] = c;
  }

  // For writers that fill the storage themselves (std::to_chars between end() and limit()): takes
  // in what they wrote up to `new_end`.
  char* end() { return data_ + size_; }
  char* limit() { return data_ + N; }
  void commit(const char* new_end) {
    assert(new_end >= data_ + size_ && new_end <= data_ + N);
    size_ = static_cast<std::size_t>(new_end - data_);
  }

  std::size_t room() const { return N - size_; }
  std::size_t size() const { return size_; }
  const char* data() const { return data_; }
  char* data() { return data_; }
  std::string_view view() const { return {data_, size_}; }
  char operator[](std::size_t i) const { return data_[i]; }
  bool cut() const { return cut_; }

 private:
  void mark_cut() {
    cut_ = true;
    assert(!"a text buffer too small for its text");
  }

  char data_[N];
  std::size_t size_ = 0;
  bool cut_ = false;
};

}  // namespace valio::detail
