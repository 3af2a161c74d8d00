// SPDX-License-Identifier: MIT
// Replies and defaults stored into the caller's variable at its own width.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "reply.h"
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
using detail::Stored;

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

// Whether a real reply that read as an infinity spells one ("inf", "-Infinity") rather than
// overflowing the variable's type.
bool spells_infinity(const char* reply) {
  const char* p = detail::skip_scan_space(reply);
  if (*p == '+' || *p == '-') ++p;
  return detail::lower(*p) == 'i';
}

// Reads a real reply by `read` into the variable; nothing, storing nothing, when it reads nothing.
template <typename Real, bool (*read)(const char*, Real&)>
Stored store_real(const char* reply, void* address) {
  Real v;
  if (!read(reply, v)) return Stored::nothing;
  store(address, v);
  return std::isinf(v) && !spells_infinity(reply) ? Stored::out_of_range : Stored::value;
}

// Whether the scan's wide integer lies in the range of the variable of a character or integer
// code. A negative reply to an unsigned code reads, as strtoull reads it, as a value above the
// range, and so does not fit either.
bool fits_variable(std::uint64_t v, bool negative, TypeCode code) {
  const detail::TypeInfo& type = detail::type_info(code);
  const unsigned bits = static_cast<unsigned>(type.width * 8);
  if (!type.is_signed) return (v >> (bits - 1) >> 1) == 0;
  const std::uint64_t magnitude_limit = std::uint64_t{1} << (bits - 1);
  return negative ? 0 - v <= magnitude_limit : v < magnitude_limit;
}

// Keeps the variable's low bits of the wide scan, as the narrow conversion would.
Stored store_wide(void* address, TypeCode code, std::uint64_t v, bool negative) {
  store_integer(address, code, v);
  return fits_variable(v, negative, code) ? Stored::value : Stored::out_of_range;
}

// Scans a number or character reply by the variable's scan form; nothing when nothing converts.
Stored scan_value(const char* reply, void* address, TypeCode code) {
  switch (detail::type_info(code).scan) {
    case Scan::character: {
      char c;
      if (!detail::scan_character(reply, c)) return Stored::nothing;
      return store(address, c), Stored::value;
    }
    case Scan::single_real:
      return store_real<float, detail::scan_real>(reply, address);
    case Scan::double_real:
      return store_real<double, detail::scan_real>(reply, address);
    case Scan::unsigned_integer: {
      unsigned long long v;
      if (!detail::scan_unsigned(reply, v)) return Stored::nothing;
      return store_wide(address, code, v, false);
    }
    case Scan::signed_integer: {
      long long v;
      if (!detail::scan_signed(reply, v)) return Stored::nothing;
      return store_wide(address, code, static_cast<std::uint64_t>(v), v < 0);
    }
    case Scan::line:
      break;
  }
  return Stored::nothing;
}

// A non-empty text reply, cut to what a text variable holds.
Stored take_text(const char* reply, void* address) {
  std::size_t n = strnlen(reply, kTextCapacity - 1);
  if (n == 0) return Stored::nothing;
  char* text = static_cast<char*>(address);
  std::memcpy(text, reply, n);
  text[n] = '\0';
  return Stored::value;
}

// A real reply that is a plain decimal, read before the probe for a grouped number, which such a
// reply cannot be; nothing, having stored nothing, for any other.
Stored scan_short_real_reply(const char* reply, void* address, TypeCode code) {
  switch (detail::type_info(code).scan) {
    case Scan::single_real:
      return store_real<float, detail::scan_short_real>(reply, address);
    case Scan::double_real:
      return store_real<double, detail::scan_short_real>(reply, address);
    default:
      return Stored::nothing;
  }
}

}  // namespace

void store_default(void* address, TypeCode code, double default_value) {
  if (!detail::is_known(code) || address == nullptr) return;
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
[[gnu::noinline]] Stored scan_other_reply(const char* reply, void* address, TypeCode code) {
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

namespace detail {

Stored store_reply(const char* reply, void* address, TypeCode code) {
  if (!is_known(code) || reply == nullptr || address == nullptr) return Stored::nothing;
  Stored stored = scan_short_real_reply(reply, address, code);
  return stored != Stored::nothing ? stored : scan_other_reply(reply, address, code);
}

}  // namespace detail

bool scan_reply(const char* reply, void* address, TypeCode code) {
  return detail::store_reply(reply, address, code) != Stored::nothing;
}

}  // namespace valio
