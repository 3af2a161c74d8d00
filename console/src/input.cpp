#include <algorithm>
#include <cstring>

#include "console/console.h"

namespace console {

bool Input::next_byte(char& c) {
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

std::size_t Input::read_line(char* line, std::size_t cap) {
  std::size_t kept = 0;
  bool cut = false;  // whether bytes were dropped, so a trailing '\r' is not among the kept ones
  char c;
  while (next_byte(c) && c != '\n') {
    if (kept + 1 < cap) {
      line[kept++] = c;
    } else {
      cut = true;
    }
  }
  if (!cut && kept > 0 && line[kept - 1] == '\r') --kept;
  line[kept] = '\0';
  return kept;
}

std::size_t StringInput::read_some(char* buf, std::size_t n) {
  std::size_t k = std::min(n, text_.size() - pos_);
  std::memcpy(buf, text_.data() + pos_, k);
  pos_ += k;
  return k;
}

}  // namespace console
