// SPDX-License-Identifier: MIT
// Replies and defaults stored into the caller's variable at its own width.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "scan.h"
#include "valio/detail/chars.h"
#include "valio/valio.h"
#include "variable.h"

namespace valio {
namespace {

using detail::Kind;
using detail::Scan;
using detail::store;
using detail::store_integer;

// Truncation toward zero that is defined for every double.
std::int64_t truncate_to_int64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

bool is_group(const char* at) {
  return at[0] == ',' && detail::is_digit(at[1]) && detail::is_digit(at[2]) &&
         detail::is_digit(at[3]);
}

// Where the digits of a number written in groups of three ('1,500', '-1,234,567.5') begin and
// end in `reply`: after white space and a sign, one to three digits, then groups of a comma and
// three digits, up to the last group that no digit follows. False when the reply does not begin
// so.
bool find_grouped_number(const char* reply, const char*& begin, const char*& end) {
  const char* p = detail::skip_scan_space(reply);
  if (*p == '+' || *p == '-') ++p;
  begin = p;
  while (detail::is_digit(*p) && p - begin < 3) ++p;
  if (p == begin || !is_group(p)) return false;
  end = nullptr;
  for (; is_group(p); p += 4) {
    if (!detail::is_digit(p[4])) end = p + 4;
  }
  return end != nullptr;
}

// `reply` with the commas of a grouped number at its front dropped, in `out`; the reply itself
// when it does not begin with one or is longer than a reply line.
const char* without_grouping(const char* reply, char (&out)[kTextCapacity]) {
  const char* begin;
  const char* end;
  // Most replies are not grouped, and the search says so within a few characters.
  if (!find_grouped_number(reply, begin, end)) return reply;
  std::size_t size = strnlen(reply, kTextCapacity);
  if (size == kTextCapacity) return reply;
  char* o = out;
  for (const char* p = reply; p != end; ++p) {
    if (p < begin || *p != ',') *o++ = *p;
  }
  std::memcpy(o, end, static_cast<std::size_t>(reply + size - end) + 1);
  return out;
}

// Reads a real reply by `read` into the variable; false, storing nothing, when it reads nothing.
template <typename Real, bool (*read)(const char*, Real&)>
bool read_real(const char* reply, void* address) {
  Real v;
  if (!read(reply, v)) return false;
  return store(address, v), true;
}

// Scans a number or character reply by the variable's scan form; false when nothing converts.
bool scan_value(const char* reply, void* address, TypeCode code) {
  switch (detail::type_info(code).scan) {
    case Scan::character: {
      char c;
      if (!detail::scan_character(reply, c)) return false;
      return store(address, c), true;
    }
    case Scan::single_real:
      return read_real<float, detail::scan_real>(reply, address);
    case Scan::double_real:
      return read_real<double, detail::scan_real>(reply, address);
    // Scan wide, then keep the variable's low bits, as the narrow conversion would.
    case Scan::unsigned_integer: {
      unsigned long long v;
      if (!detail::scan_unsigned(reply, v)) return false;
      return store_integer(address, code, v), true;
    }
    case Scan::signed_integer: {
      long long v;
      if (!detail::scan_signed(reply, v)) return false;
      return store_integer(address, code, static_cast<std::uint64_t>(v)), true;
    }
    case Scan::line:
      break;
  }
  return false;
}

// A non-empty text reply, cut to what a text variable holds.
bool take_text(const char* reply, void* address) {
  std::size_t n = strnlen(reply, kTextCapacity - 1);
  if (n == 0) return false;
  char* text = static_cast<char*>(address);
  std::memcpy(text, reply, n);
  text[n] = '\0';
  return true;
}

// A real reply that is a short plain decimal, read before the probe for a grouped number, which
// such a reply cannot be; false, having stored nothing, for any other.
bool scan_short_real_reply(const char* reply, void* address, TypeCode code) {
  switch (detail::type_info(code).scan) {
    case Scan::single_real:
      return read_real<float, detail::scan_short_real>(reply, address);
    case Scan::double_real:
      return read_real<double, detail::scan_short_real>(reply, address);
    default:
      return false;
  }
}

}  // namespace

void store_default(void* address, TypeCode code, double default_value) {
  if (!detail::is_known(code)) return;
  switch (detail::type_info(code).kind) {
    case Kind::text:
      return;
    case Kind::real:
      if (detail::is_single(code)) return store(address, static_cast<float>(default_value));
      return store(address, default_value);
    case Kind::character:
    case Kind::integer:
      return store_integer(address, code,
                           static_cast<std::uint64_t>(truncate_to_int64(default_value)));
  }
}

namespace {

// Every reply but a short plain decimal into a real: kept out of line, so that the commonest has
// little to set up.
[[gnu::noinline]] bool scan_other_reply(const char* reply, void* address, TypeCode code) {
  char ungrouped[kTextCapacity];
  switch (detail::type_info(code).kind) {
    case Kind::text:
      return take_text(reply, address);
    case Kind::character:
      break;
    case Kind::integer:
    case Kind::real:
      reply = without_grouping(reply, ungrouped);
      break;
  }
  return scan_value(reply, address, code);
}

}  // namespace

bool scan_reply(const char* reply, void* address, TypeCode code) {
  if (!detail::is_known(code)) return false;
  return scan_short_real_reply(reply, address, code) || scan_other_reply(reply, address, code);
}

}  // namespace valio
