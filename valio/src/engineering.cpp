#include "engineering.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "precision.h"

namespace valio::detail {
namespace {

constexpr int kLargestPowerOfTen = std::numeric_limits<double>::max_exponent10;

// A real as mantissa × 10^exponent, the mantissa held at the real's own precision.
template <typename Real>
struct Scaled {
  Real mantissa;
  std::int16_t exponent;
};

// floor(log10 a). `a` is finite and non-zero, so the result lies in [-324, 308] and fits.
std::int16_t decimal_exponent(double a) {
  return static_cast<std::int16_t>(std::floor(std::log10(a)));
}

// a × 10^-e in double. Below the normal range -e passes 308 and 10^-e would overflow to
// infinity, so the power is applied in two steps there.
double scale_down(double a, int e) {
  if (-e <= kLargestPowerOfTen) return a * std::pow(10.0, -e);
  return a * std::pow(10.0, kLargestPowerOfTen) * std::pow(10.0, -e - kLargestPowerOfTen);
}

// Every intermediate mantissa is stored back at Real, so a float's decimals come from float
// arithmetic. `x` is finite and non-zero.
template <typename Real>
Scaled<Real> to_multiple_of_three(Real x) {
  Real a = std::fabs(x);
  std::int16_t e = decimal_exponent(a);
  Real m = static_cast<Real>(scale_down(a, e));
  while (e % 3 != 0 || m < 1) {
    m = static_cast<Real>(10 * m);
    --e;
  }
  return {x < 0 ? -m : m, e};
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// True when the mantissa's text has four integer digits: its decimals rounded it up to 1000.
bool reaches_thousand(const EngineeringText& text) {
  std::size_t i = text.data[0] == '-' ? 1 : 0;
  std::size_t start = i;
  while (is_digit(text.data[i])) ++i;
  return i - start > 3;
}

template <typename Real>
void write_scaled(Scaled<Real> s, bool single, EngineeringText& text) {
  // The mantissa lies below 1000 (or has just rounded up to it) and has at most ten decimals.
  char mantissa[kFixedTextCapacity];
  int decimals;
  std::size_t n = search_fixed_precision(s.mantissa, single, mantissa, decimals);
  std::memcpy(text.data, mantissa, n);
  text.mantissa_last_digit = n - 1;
  text.data[n++] = ' ';
  text.data[n++] = 'E';
  n = static_cast<std::size_t>(
      std::to_chars(text.data + n, text.data + sizeof text.data, s.exponent).ptr - text.data);
  text.size = n;
}

template <typename Real>
void write_engineering(Real x, bool single, EngineeringText& text) {
  // Zero has no decimal exponent; it is written "0 E0" whatever its sign.
  Scaled<Real> s = x == 0 ? Scaled<Real>{0, 0} : to_multiple_of_three(x);
  write_scaled(s, single, text);
  if (reaches_thousand(text)) {
    s.mantissa = static_cast<Real>(s.mantissa / 1000);
    s.exponent = static_cast<std::int16_t>(s.exponent + 3);
    write_scaled(s, single, text);
  }
}

}  // namespace

bool holds_exponent(std::string_view formatted) {
  return formatted.find_first_of("eE") != std::string_view::npos;
}

bool engineering_form(double value, bool single, EngineeringText& text) {
  if (!std::isfinite(value)) return false;
  if (single) {
    write_engineering(static_cast<float>(value), true, text);
  } else {
    write_engineering(value, false, text);
  }
  return true;
}

}  // namespace valio::detail
