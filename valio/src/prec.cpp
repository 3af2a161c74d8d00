// The precision search. For the 'f' conversions it is answered mostly from one shortest
// round-trip conversion: the decimals of that text bound the answer, and how far the text lies
// from its own rounding to fewer decimals tells which smaller precisions can land within the
// tolerance. Only a precision too close to call is tried the long way, with the exact
// conversion of <charconv>, which gives the same text as printf, and strtod.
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

// The same step for 'f' with the text written by <charconv>, which is printf's.
bool fixed_step_lands(double value, bool single, int p) {
  char text[kFixedTextCapacity];
  *std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, p).ptr = '\0';
  CLocaleScope c_locale;
  return lands_within_tolerance(value, single, std::strtod(text, nullptr));
}

constexpr int kFractionDigits = 18;

// The shortest fixed text that reads back as the value at its own precision: the first of the
// value's texts with as few decimals as any, and the closest to it of those.
struct Shortest {
  char text[kFixedTextCapacity];
  std::size_t size = 0;
  std::size_t point = 0;       // where its '.' is, or its size without one
  int decimals = 0;            // digits after the point
  std::uint64_t fraction = 0;  // the first 18 decimals, as an integer

  int digit(int i) const { return i < decimals ? text[point + 1 + i] - '0' : 0; }
};

void write_shortest(double value, bool single, Shortest& s) {
  char* end =
      single ? std::to_chars(s.text, s.text + sizeof s.text, static_cast<float>(value),
                             std::chars_format::fixed)
                   .ptr
             : std::to_chars(s.text, s.text + sizeof s.text, value, std::chars_format::fixed).ptr;
  s.size = static_cast<std::size_t>(end - s.text);
  const void* point = std::memchr(s.text, '.', s.size);
  s.point = point ? static_cast<std::size_t>(static_cast<const char*>(point) - s.text) : s.size;
  s.decimals = point ? static_cast<int>(s.size - s.point - 1) : 0;
  for (int i = 0; i < kFractionDigits; ++i) {
    s.fraction = s.fraction * 10 + static_cast<std::uint64_t>(s.digit(i));
  }
}

constexpr std::uint64_t power_of_ten(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// How far the shortest text lies from its rounding to p decimals, within 1e-18; `kept` is its
// first p decimals as an integer.
double rounding_distance(const Shortest& s, std::uint64_t kept, int p) {
  static constexpr std::uint64_t kUnits[] = {
      power_of_ten(18), power_of_ten(17), power_of_ten(16), power_of_ten(15), power_of_ten(14),
      power_of_ten(13), power_of_ten(12), power_of_ten(11), power_of_ten(10), power_of_ten(9)};
  std::uint64_t unit = kUnits[p];
  std::uint64_t rest = s.fraction - kept * unit;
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
int fixed_search(double value, bool single, const Shortest& shortest) {
  const double gap_bound = std::fabs(value) * (single ? 0x1p-23 : 0x1p-52);
  if (gap_bound / 4 >= kTolerance) return std::min(shortest.decimals, kNoPrecision);
  const double margin = 4 * gap_bound + 1e-15;
  std::uint64_t kept = 0;
  for (int p = 0; p < kNoPrecision; ++p) {
    if (p >= shortest.decimals) return p;
    if (p > 0) kept = kept * 10 + static_cast<std::uint64_t>(shortest.digit(p - 1));
    double distance = rounding_distance(shortest, kept, p);
    if (distance + margin < kTolerance) return p;
    if (distance - margin > kTolerance) continue;
    if (fixed_step_lands(value, single, p)) return p;
  }
  return kNoPrecision;
}

// Adds one in the last place of the digits text[begin, end), past a point; a carry out of the
// first digit puts a '1' before it. Returns the new end.
std::size_t round_up(char* text, std::size_t begin, std::size_t end) {
  for (std::size_t i = end; i-- > begin;) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return end;
    }
    text[i] = '0';
  }
  std::memmove(text + begin + 1, text + begin, end - begin);
  text[begin] = '1';
  return end + 1;
}

// The shortest text cut to p decimals and rounded, which is "%.pf" of the value when it keeps
// all but at least two of the shortest text's decimals: the value and the shortest text then
// round alike, for a half-way point between them would be a shorter text that reads back.
void write_rounded_shortest(const Shortest& shortest, int p, FixedText& text) {
  std::size_t end = p > 0 ? shortest.point + 1 + static_cast<std::size_t>(p) : shortest.point;
  std::memcpy(text.data, shortest.text, end);
  std::size_t begin = shortest.text[0] == '-' ? 1 : 0;
  text.size = shortest.digit(p) >= 5 ? round_up(text.data, begin, end) : end;
}

void write_fixed(double value, const Shortest& shortest, int p, FixedText& text) {
  if (p == shortest.decimals) {
    std::memcpy(text.data, shortest.text, shortest.size);
    text.size = shortest.size;
  } else if (p + 2 <= shortest.decimals) {
    write_rounded_shortest(shortest, p, text);
  } else {
    char* end =
        std::to_chars(text.data, text.data + sizeof text.data, value, std::chars_format::fixed, p)
            .ptr;
    text.size = static_cast<std::size_t>(end - text.data);
  }
}

}  // namespace

int search_precision(double value, bool single, char letter) {
  if ((letter == 'f' || letter == 'F') && std::isfinite(value)) {
    Shortest shortest;
    write_shortest(value, single, shortest);
    return fixed_search(value, single, shortest);
  }
  return printf_search(value, single, letter);
}

int search_fixed_precision(double value, bool single, FixedText& text) {
  Shortest shortest;
  write_shortest(value, single, shortest);
  int p = fixed_search(value, single, shortest);
  write_fixed(value, shortest, p, text);
  return p;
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
