#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "c_locale.h"
#include "precision.h"
#include "spec.h"
#include "valio/valio.h"

namespace valio {
namespace detail {

int search_precision(double value, bool single, char letter) {
  CLocaleScope c_locale;
  // Room for every digit of the largest double at nine decimals.
  char text[400];
  const char format[] = {'%', '.', '0', letter, '\0'};
  char f[sizeof format];
  std::memcpy(f, format, sizeof format);
  for (int p = 0; p <= 9; ++p) {
    f[2] = static_cast<char>('0' + p);
    std::snprintf(text, sizeof text, f, value);
    double back = std::strtod(text, nullptr);
    if (single) back = static_cast<float>(back);
    if (std::fabs(value - back) < 1e-9) return p;
  }
  return 10;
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
