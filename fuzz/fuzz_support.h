// SPDX-License-Identifier: MIT
// What the fuzz targets share: failing loudly on a broken property, taking the fuzzer's bytes
// apart, and the C library's own conversions in the "C" locale as the reference.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "c_locale.h"
#include "valio/valio.h"

namespace fuzz {

// Aborts, so libFuzzer keeps the input and a corpus replay fails.
[[noreturn]] inline void fail(std::string_view property, std::string_view detail) {
  std::fprintf(stderr, "property broken: %.*s\n%.*s\n", static_cast<int>(property.size()),
               property.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void check(bool holds, std::string_view property, std::string_view detail = {}) {
  if (!holds) fail(property, detail);
}

// Shows bytes with the unprintable ones escaped, for failure messages.
inline std::string escaped(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out + "\"";
}

// The bytes of the variable that a number or character type code names.
inline std::size_t width_of(int code) {
  switch (code) {
    case 0:
    case 2:
    case 3:
      return 1;
    case 4:
    case 5:
      return 2;
    case 9:
      return 8;
    default:
      return 4;
  }
}

// The fuzzer's input taken from the front; past the end every byte reads as 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t byte() {
    if (rest_.empty()) return 0;
    auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  // Up to `n` bytes, fewer when the input runs out.
  std::string_view take(std::size_t n) {
    std::string_view part = rest_.substr(0, n);
    rest_.remove_prefix(part.size());
    return part;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Runs `reference` (the C library's own conversions) in the "C" locale and returns its result.
template <typename F>
auto in_c_locale(F&& reference) {
  valio::detail::CLocaleScope c_locale;
  return reference();
}

// The characters of a reply line that are kept.
constexpr std::size_t kReplyKept = valio::kTextCapacity - 1;

// The reply line a reader of `input` gets first, as the console promises it: the bytes up to
// the first newline, at most kReplyKept of them, without a '\r' that ends a line not cut short.
// Moves `input` past the line and its newline.
inline std::string first_reply_line(std::string_view& input) {
  std::size_t end = input.find('\n');
  std::string_view line = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  if (line.size() > kReplyKept) return std::string(line.substr(0, kReplyKept));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

// The reply a number variable is scanned from: a C text of at most kReplyKept characters (a line)
// that begins, after white space and a sign, with digits in groups of three ('1,500',
// '-1,234,567.5') has the commas of that number dropped; any other text is scanned as it is.
inline std::string ungrouped(const char* reply) {
  std::string text(reply);
  if (text.size() > kReplyKept) return text;
  static const std::regex grouped("^([ \t\n\v\f\r]*[+-]?)([0-9]{1,3}(,[0-9]{3})+)(?![0-9])");
  std::smatch m;
  if (!std::regex_search(text, m, grouped)) return text;
  std::string digits = m[2];
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return m[1].str() + digits + m.suffix().str();
}

}  // namespace fuzz
