// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstring>

#include "line.h"
#include "valio/console.h"

namespace valio::console {

bool BufferedInput::next_byte(char& c) {
  if (pos_ == len_) {
    if (ended_) return false;
    len_ = read_some(buf_, sizeof buf_);
    pos_ = 0;
    if (len_ == 0) {
      ended_ = true;
      return false;
    }
  }
  c = buf_[pos_++];
  return true;
}

std::size_t BufferedInput::read_line(char* line, std::size_t cap) {
  return detail::take_line([this](char& c) { return next_byte(c); }, line, cap);
}

std::size_t StringInput::read_some(char* buf, std::size_t n) {
  std::size_t k = std::min(n, text_.size() - pos_);
  std::memcpy(buf, text_.data() + pos_, k);
  pos_ += k;
  return k;
}

}  // namespace valio::console
