// The precision search. For the 'f' conversions it is answered mostly from one shortest
// round-trip conversion: the decimals of that text bound the answer, and how far the text lies
// from its own rounding to fewer decimals tells which smaller precisions can land within the
// tolerance. Only a precision too close to call is tried the long way, with the exact
// conversions of <charconv>, which give the same text as printf and the same value as strtod.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "c_locale.h"
#include "precision.h"
#include "spec.h"
#include "valio/valio.h"

namespace valio {
namespace detail {
namespace {

constexpr double kTolerance = 1e-9;
constexpr int kNoPrecision = 10;  // what the search gives when no precision up to 9 reproduces

// Room for the longest fixed text the search writes: a sign and 309 integer digits and nine
// decimals, or the shortest text of the least double, "0." and 324 decimals.
constexpr std::size_t kFixedTextCapacity = 400;

bool lands_within_tolerance(double value, bool single, double back) {
  if (single) back = static_cast<float>(back);
  return std::fabs(value - back) < kTolerance;
}

// One step of the search for any real letter: printf's conversion, read back with strtod.
bool printf_step_lands(double value, bool single, char letter, int p) {
  const char format[] = {'%', '.', static_cast<char>('0' + p), letter, '\0'};
  char text[kFixedTextCapacity];
  std::snprintf(text, sizeof text, format, value);
  return lands_within_tolerance(value, single, std::strtod(text, nullptr));
}

int printf_search(double value, bool single, char letter) {
  CLocaleScope c_locale;
  for (int p = 0; p < kNoPrecision; ++p) {
    if (printf_step_lands(value, single, letter, p)) return p;
  }
  return kNoPrecision;
}

// The same step for 'f', without the C library: the text of "%.pf" and strtod's value.
bool fixed_step_lands(double value, bool single, int p) {
  char text[kFixedTextCapacity];
  char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, p).ptr;
  double back = 0;
  std::from_chars(text, end, back);
  return lands_within_tolerance(value, single, back);
}

// The shortest fixed text that reads back as the value at its own precision.
struct Shortest {
  int decimals = 0;            // digits after its point
  std::uint64_t fraction = 0;  // its first 18 decimals, as an integer
};

constexpr int kFractionDigits = 18;

Shortest shortest_fixed(double value, bool single) {
  char text[kFixedTextCapacity];
  char* end = single ? std::to_chars(text, text + sizeof text, static_cast<float>(value),
                                     std::chars_format::fixed)
                           .ptr
                     : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  Shortest s;
  const char* point = static_cast<const char*>(std::memchr(text, '.', end - text));
  if (point == nullptr) return s;
  s.decimals = static_cast<int>(end - point - 1);
  const char* digit = point + 1;
  for (int i = 0; i < kFractionDigits; ++i) {
    s.fraction = s.fraction * 10 + static_cast<std::uint64_t>(digit < end ? *digit++ - '0' : 0);
  }
  return s;
}

// How far the shortest text lies from its rounding to p decimals (p < 18), within 1e-18.
double rounding_distance(const Shortest& s, int p) {
  std::uint64_t unit = 1;
  for (int i = p; i < kFractionDigits; ++i) unit *= 10;
  std::uint64_t rest = s.fraction % unit;
  return static_cast<double>(std::min(rest, unit - rest)) * 1e-18;
}

// What printf_search(value, single, 'f') gives, for a finite value.
//
// With D the shortest text and k its decimals: every precision from k on writes a text at least
// as close to the value as D, so it reads back as the value itself (for a power of two, whose gap
// below is half the gap above, the tests check every one); every smaller precision reads back as
// another real. That real lies within 1.5 gaps of the value's precision of |D - round(D, p)|, so
// the tolerance decides at once unless that distance is within a margin of it. Gaps of more than
// four times the tolerance leave only the value itself within it.
int fixed_search(double value, bool single) {
  const Shortest shortest = shortest_fixed(value, single);
  const double gap_bound = std::fabs(value) * (single ? 0x1p-23 : 0x1p-52);
  if (gap_bound / 4 >= kTolerance) return std::min(shortest.decimals, kNoPrecision);
  const double margin = 4 * gap_bound + 1e-15;
  for (int p = 0; p < kNoPrecision; ++p) {
    if (p >= shortest.decimals) return p;
    double distance = rounding_distance(shortest, p);
    if (distance + margin < kTolerance) return p;
    if (distance - margin > kTolerance) continue;
    if (fixed_step_lands(value, single, p)) return p;
  }
  return kNoPrecision;
}

}  // namespace

int search_precision(double value, bool single, char letter) {
  if ((letter == 'f' || letter == 'F') && std::isfinite(value)) return fixed_search(value, single);
  return printf_search(value, single, letter);
}

}  // namespace detail

int prec(const void* address, std::string_view spec) {
  TypeCode code = cf(spec);
  char letter = detail::real_letter(spec);
  if (code == 8) {
    float value;
    std::memcpy(&value, address, sizeof value);
    return detail::search_precision(value, true, letter);
  }
  if (code == 9) {
    double value;
    std::memcpy(&value, address, sizeof value);
    return detail::search_precision(value, false, letter);
  }
  return 0;
}

}  // namespace valio
