// Replies and defaults stored into the caller's variable at its own width.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "c_locale.h"
#include "valio/valio.h"
#include "variable.h"

namespace valio {
namespace {

constexpr std::size_t kTextReplyMax = 39;

using detail::store;

// Keeps the low bits of `v` that fit the variable of `code` (0, 2-7).
void store_integer(void* address, TypeCode code, std::uint64_t v) {
  switch (code) {
    case 0:
    case 2:
    case 3:
      return store(address, static_cast<std::uint8_t>(v));
    case 4:
    case 5:
      return store(address, static_cast<std::uint16_t>(v));
    default:
      return store(address, static_cast<std::uint32_t>(v));
  }
}

// Truncation toward zero that is defined for every double.
std::int64_t truncate_to_int64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

bool is_unsigned(TypeCode code) {
  return code == 3 || code == 5 || code == 7;
}

}  // namespace

void store_default(void* address, TypeCode code, double default_value) {
  if (code == 9) return store(address, default_value);
  if (code == 8) return store(address, static_cast<float>(default_value));
  if (code == 1 || code < 0 || code > 9) return;
  store_integer(address, code, static_cast<std::uint64_t>(truncate_to_int64(default_value)));
}

bool scan_reply(const char* reply, void* address, TypeCode code) {
  detail::CLocaleScope c_locale;
  switch (code) {
    case 0: {
      char c;
      if (std::sscanf(reply, "%c", &c) != 1) return false;
      return store(address, c), true;
    }
    case 1: {
      std::size_t n = strnlen(reply, kTextReplyMax);
      if (n == 0) return false;
      char* text = static_cast<char*>(address);
      std::memcpy(text, reply, n);
      text[n] = '\0';
      return true;
    }
    case 8: {
      float v;
      if (std::sscanf(reply, "%f", &v) != 1) return false;
      return store(address, v), true;
    }
    case 9: {
      double v;
      if (std::sscanf(reply, "%lf", &v) != 1) return false;
      return store(address, v), true;
    }
    default:
      break;
  }
  if (code < 2 || code > 7) return false;
  // Scan wide, then keep the variable's low bits, as the narrow conversion would.
  if (is_unsigned(code)) {
    unsigned long long v;
    if (std::sscanf(reply, "%llu", &v) != 1) return false;
    store_integer(address, code, v);
  } else {
    long long v;
    if (std::sscanf(reply, "%lld", &v) != 1) return false;
    store_integer(address, code, static_cast<std::uint64_t>(v));
  }
  return true;
}

}  // namespace valio
