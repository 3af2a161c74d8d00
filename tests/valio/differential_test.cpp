// SPDX-License-Identifier: MIT
// The library's precision search, value texts and engineering form against plain versions of
// them, on many generated reals. The count per kind of real comes from VALIO_DIFFERENTIAL_COUNT
// (100000 when unset); VALIO_DIFFERENTIAL_COUNT=1000000 is the full run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include "../support/console_capture.h"
#include "../support/reference_engineering.h"
#include "../support/reference_precision.h"
#include "valio/typed.h"
#include "valio/valio.h"

namespace {

using testing_support::reference_precision;

// Commas between the groups of three integer digits of a "%f" text.
std::string grouped(std::string text) {
  std::size_t begin = text.find_first_of("0123456789");
  if (begin == std::string::npos) return text;
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  for (std::size_t at = end; at > begin + 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

std::string reference_fixed_text(double value, int precision) {
  char text[1200];
  std::snprintf(text, sizeof text, "%.*f", precision, value);
  return grouped(text);
}

std::size_t compared_count() {
  const char* env = std::getenv("VALIO_DIFFERENTIAL_COUNT");
  if (env == nullptr || *env == '\0') return 100000;
  return static_cast<std::size_t>(std::strtoull(env, nullptr, 10));
}

// Reals spread over the magnitudes, most of them a short decimal or close to one, where the
// search's answers change.
class RealSource {
 public:
  explicit RealSource(std::uint64_t seed) : rng_(seed) {}

  double next() {
    switch (pick(9)) {
      case 0:
      case 1:
        return signed_value(short_decimal());
      case 2:  // a short decimal nudged by a few ulps
        return signed_value(nudged(short_decimal(), static_cast<int>(pick(9)) - 4));
      case 3:  // a short decimal moved about the tolerance away
        return signed_value(short_decimal() + (pick(2) ? 1 : -1) * near_tolerance());
      case 4:  // a short decimal moved by the tolerance, give or take an ulp or two
        return signed_value(
            nudged(short_decimal() + (pick(2) ? 1e-9 : -1e-9), static_cast<int>(pick(9)) - 4));
      case 5:  // a short decimal moved below the tolerance
        return signed_value(short_decimal() + unit() * std::pow(10.0, -10.0 - pick(6)));
      case 6:  // log-uniform from 1e-15 to 1e20
        return signed_value((1 + 9 * unit()) * std::pow(10.0, static_cast<double>(pick(36)) - 15));
      case 7:
        return signed_value(static_cast<double>(pick(1u << 24)) / 64);
      default:
        return any_finite_double();
    }
  }

  float next_float() {
    if (pick(8) == 0) return any_finite_float();
    return static_cast<float>(next());
  }

  // Where the engineering form's arithmetic is delicate: beside a power of ten (log10 may round
  // to it, and the mantissa lands near 1, 10, 100 or 1000), subnormals, the ends of the range,
  // and any bits at all.
  double next_for_engineering() {
    switch (pick(6)) {
      case 0:
        return signed_value(nudged(power_of_ten(-323, 308), static_cast<int>(pick(33)) - 16));
      case 1:  // a mantissa just under 1000 in the last few decimals the search looks at
        return signed_value(power_of_ten(-320, 308) *
                            (1 - unit() * std::pow(10.0, -9.0 - static_cast<double>(pick(8)))));
      case 2:
        return signed_value(subnormal<double, std::uint64_t>(52));
      case 3:
        return signed_value(nudged(pick(2) ? DBL_MAX : DBL_MIN, -static_cast<int>(pick(1000))));
      case 4:
        return next();
      default:
        return any_finite_double();
    }
  }

  float next_float_for_engineering() {
    for (;;) {
      float v = float_for_engineering();
      if (std::isfinite(v)) return v;  // a double beyond the floats' range comes out infinite
    }
  }

 private:
  float float_for_engineering() {
    switch (pick(5)) {
      case 0:
        return signed_value(
            nudged(static_cast<float>(power_of_ten(-45, 38)), static_cast<int>(pick(9)) - 4));
      case 1:
        return signed_value(subnormal<float, std::uint32_t>(23));
      case 2:
        return signed_value(nudged(pick(2) ? FLT_MAX : FLT_MIN, -static_cast<int>(pick(1000))));
      default:
        return next_float();
    }
  }

  std::uint64_t pick(std::uint64_t n) { return rng_() % n; }
  double unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  template <typename Real>
  Real signed_value(Real v) {
    return pick(4) == 0 ? -v : v;
  }

  // Up to 16 significant digits, up to 12 of them after the point.
  double short_decimal() {
    int digits = 1 + static_cast<int>(pick(16));
    std::uint64_t mantissa = rng_() % static_cast<std::uint64_t>(std::pow(10.0, digits));
    return static_cast<double>(mantissa) / std::pow(10.0, static_cast<double>(pick(13)));
  }

  template <typename Real>
  Real nudged(Real v, int ulps) {
    for (; ulps > 0; --ulps) v = std::nextafter(v, std::numeric_limits<Real>::infinity());
    for (; ulps < 0; ++ulps) v = std::nextafter(v, -std::numeric_limits<Real>::infinity());
    return v;
  }

  // The double nearest 10^k, for a k from `least` to `greatest`.
  double power_of_ten(int least, int greatest) {
    char text[16];
    int k = least + static_cast<int>(pick(static_cast<std::uint64_t>(greatest - least + 1)));
    std::snprintf(text, sizeof text, "1e%d", k);
    return std::strtod(text, nullptr);
  }

  // A subnormal with `fraction_bits` random fraction bits, the least one when they are all zero.
  template <typename Real, typename Bits>
  Real subnormal(int fraction_bits) {
    Bits bits = static_cast<Bits>(rng_() & ((Bits{1} << fraction_bits) - 1));
    Real v;
    std::memcpy(&v, &bits, sizeof v);
    return v != 0 ? v : std::numeric_limits<Real>::denorm_min();
  }

  // 1e-9 give or take a little: in relative steps from 1e-16 to 1e-10.
  double near_tolerance() {
    double step = std::pow(10.0, -10.0 - static_cast<double>(pick(7)));
    return 1e-9 + (static_cast<double>(pick(17)) - 8) * step;
  }

  double any_finite_double() {
    for (;;) {
      std::uint64_t bits = rng_();
      double v;
      std::memcpy(&v, &bits, sizeof v);
      if (std::isfinite(v)) return v;
    }
  }

  float any_finite_float() {
    for (;;) {
      std::uint32_t bits = static_cast<std::uint32_t>(rng_());
      float v;
      std::memcpy(&v, &bits, sizeof v);
      if (std::isfinite(v)) return v;
    }
  }

  std::mt19937_64 rng_;
};

std::string describe(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "value %.17g (%a)", v, v);
  return text;
}

// Compares one real: the precision for each letter, and what vpr writes for the 'f' spec.
class Comparison {
 public:
  template <typename T>
  void check(T value, const char* f_spec, const char* e_spec, const char* g_spec,
             bool with_e_and_g) {
    const bool single = sizeof(T) == sizeof(float);
    int expected = reference_precision(value, single, 'f');
    ASSERT_EQ(valio::prec(&value, f_spec), expected) << describe(value);
    capture_.clear();
    valio::vpr("", &value, f_spec);
    ASSERT_EQ(capture_.text(), reference_fixed_text(value, expected)) << describe(value);
    if (with_e_and_g) {
      ASSERT_EQ(valio::prec(&value, e_spec), reference_precision(value, single, 'e'))
          << describe(value);
      ASSERT_EQ(valio::prec(&value, g_spec), reference_precision(value, single, 'g'))
          << describe(value);
    }
    ++compared_;
  }

  std::size_t compared() const { return compared_; }

 private:
  testing_support::ConsoleCapture capture_;
  std::size_t compared_ = 0;
};

// The plain search for 'e' and 'g' on top of 'f' takes long; every other value is enough.
constexpr std::size_t kEveryNthWithEAndG = 2;

// Compares `n` reals from `next`, a RealSource member, under the given specs.
template <typename Real>
void compare_generated(std::uint64_t seed, Real (RealSource::*next)(), const char* f_spec,
                       const char* e_spec, const char* g_spec, const char* kind) {
  RealSource source(seed);
  Comparison comparison;
  std::size_t n = compared_count();
  for (std::size_t i = 0; i < n; ++i) {
    comparison.check((source.*next)(), f_spec, e_spec, g_spec, i % kEveryNthWithEAndG == 0);
    if (testing::Test::HasFatalFailure()) return;
  }
  std::printf("compared %zu %s\n", comparison.compared(), kind);
  EXPECT_EQ(comparison.compared(), n);
}

TEST(DifferentialTest, DoublesMatchThePlainSearch) {
  compare_generated(20240601, &RealSource::next, "lf", "le", "lg", "doubles");
}

TEST(DifferentialTest, FloatsMatchThePlainSearch) {
  compare_generated(19700101, &RealSource::next_float, "f", "e", "g", "floats");
}

// Every power of two and its neighbours: the reals whose gap below is half the gap above.
TEST(DifferentialTest, PowersOfTwoAndTheirNeighbours) {
  Comparison comparison;
  for (int e = -1074; e <= 1023; ++e) {
    double p = std::ldexp(1.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY), -p}) {
      comparison.check(v, "lf", "le", "lg", true);
      if (HasFatalFailure()) return;
    }
  }
  for (int e = -149; e <= 127; ++e) {
    float p = std::ldexp(1.0f, e);
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY), -p}) {
      comparison.check(v, "f", "e", "g", true);
      if (HasFatalFailure()) return;
    }
  }
}

// Within the tolerance of a power of two from 2^-11 to 2^33, where the gaps on either side differ
// and a text across the power could read back on the other side's spacing: the exact search
// takes these values too.
TEST(DifferentialTest, ValuesWithinTheToleranceOfAPowerOfTwo) {
  std::mt19937_64 rng(20270103);
  Comparison comparison;
  for (int k = -11; k <= 33; ++k) {
    const double power = std::ldexp(1.0, k);
    const double gap_above = std::ldexp(1.0, k - 52);
    // The most gaps above the power within the tolerance, and a few more.
    const auto reach = static_cast<std::uint64_t>(1e-9 / gap_above) + 3;
    for (int i = 0; i < 100; ++i) {
      // Half of them within 64 gaps of the power, where the spacing changes.
      const std::uint64_t span = i % 2 == 0 ? reach : 64;
      const auto gaps = static_cast<double>(rng() % (span + 1));
      const double v = i % 4 < 2 ? power + gaps * gap_above : power - gaps * gap_above / 2;
      comparison.check(v, "lf", "le", "lg", i % 8 == 0);
      comparison.check(-v, "lf", "le", "lg", false);
      if (HasFatalFailure()) return;
    }
  }
}

// Where the decimals found in one step from the shortest digits could go wrong: a value moved by
// about the tolerance or by half a unit in the ninth place from a short decimal, so that the
// rounding at nine places, its neighbours and the tolerance all come close; the short decimals
// end in nines that carry into the integer digits when rounded, or sit beside zero; odd
// multiples of 2^-10 end in a 5 at the tenth place, so that "%.9f" rounds a tie to even, and
// from 5e5 on the decimals come from the exact search.
TEST(DifferentialTest, OneStepDecimalsOnTheToleranceEdgeTiesAndCarries) {
  const double bases[] = {0,
                          1,
                          0.5,
                          12.25,
                          1234.5,
                          0.999999999,
                          9.99999999,
                          0.1,
                          0.0625,
                          99.9999,
                          1048576,
                          123456.789,
                          7.0e-9,
                          1.1e-8,
                          0x1p-10,
                          0x3p-10,
                          0x7ffp-10,
                          500000 + 0x1p-10,
                          1234567 + 0x3p-10,
                          8765432.5,
                          4999999.999999999};
  const double offsets[] = {0,     1e-9,   -1e-9,  5e-10,   -5e-10, 1.5e-9, -1.5e-9, 2e-9,  -2e-9,
                            9e-10, -9e-10, 1.1e-9, -1.1e-9, 4e-10,  -4e-10, 6e-10,   -6e-10};
  Comparison comparison;
  for (double base : bases) {
    for (double offset : offsets) {
      double v = base + offset;
      for (int i = 0; i < 3; ++i) v = std::nextafter(v, 0.0);
      for (int ulps = -3; ulps <= 3; ++ulps) {
        comparison.check(v, "lf", "le", "lg", false);
        comparison.check(-v, "lf", "le", "lg", false);
        if (HasFatalFailure()) return;
        v = std::nextafter(v, INFINITY);
      }
    }
  }
}

// Full specs with a plain precision are written by the library without printf; the text must
// still be printf's.
TEST(DifferentialTest, FullFixedSpecsMatchPrintf) {
  RealSource source(42);
  std::size_t n = compared_count() / 10;
  for (std::size_t i = 0; i < n; ++i) {
    double v = source.next();
    int precision = i % 50 == 0 ? 512 : static_cast<int>(i % 21);
    char spec[16];
    std::snprintf(spec, sizeof spec, "%%.%dlf", precision);
    if (i % 50 == 1) std::snprintf(spec, sizeof spec, "%%lf");  // printf's default of 6
    if (i % 50 == 1) precision = 6;
    valio::ValueText text;
    ASSERT_TRUE(valio::format_value(&v, spec, text));
    ASSERT_EQ(std::string(text.view()), reference_fixed_text(v, precision)) << spec << " " << v;
  }
}

// Integers under plain specs are written by the library without printf too.
TEST(DifferentialTest, IntegersMatchPrintf) {
  auto text_of = [](const void* address, const char* spec) {
    valio::ValueText text;
    EXPECT_TRUE(valio::format_value(address, spec, text)) << spec;
    return std::string(text.view());
  };
  auto printf_text = [](const char* format, long long v) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return std::string(text);
  };
  for (std::int32_t v = -32768; v <= 32767; ++v) {
    std::int16_t s = static_cast<std::int16_t>(v);
    std::uint16_t u = static_cast<std::uint16_t>(v);
    std::int8_t b = static_cast<std::int8_t>(v);
    ASSERT_EQ(text_of(&s, "d"), grouped(printf_text("%lld", s)));
    ASSERT_EQ(text_of(&u, "u"), grouped(printf_text("%lld", u)));
    const auto ub = static_cast<std::uint8_t>(v);
    ASSERT_EQ(text_of(&b, "%hhd"), grouped(printf_text("%lld", static_cast<signed char>(s))));
    ASSERT_EQ(text_of(&ub, "%hhu"), grouped(printf_text("%lld", static_cast<unsigned char>(u))));
    ASSERT_EQ(text_of(&b, "hd"), printf_text("%lld", b));  // one byte, never grouped
  }
  std::mt19937_64 rng(7);
  for (std::size_t i = 0; i < compared_count(); ++i) {
    std::uint32_t bits = static_cast<std::uint32_t>(rng());
    std::int32_t s = static_cast<std::int32_t>(bits);
    ASSERT_EQ(text_of(&s, "ld"), grouped(printf_text("%lld", s)));
    ASSERT_EQ(text_of(&bits, "lu"), grouped(printf_text("%lld", bits)));
    ASSERT_EQ(text_of(&s, "%lld"), grouped(printf_text("%lld", s)));
  }
}

// `text` with a comma between groups of three digits of its last run of digits, as the library
// groups a conversion's text that holds no point.
std::string last_digits_grouped(std::string text) {
  const std::size_t last = text.find_last_of("0123456789");
  if (last == std::string::npos) return text;
  std::size_t first = last;
  while (first > 0 && std::isdigit(static_cast<unsigned char>(text[first - 1]))) --first;
  for (std::size_t at = last + 1; at > first + 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

// A random full spec's flags, width and precision: every flag, widths and precisions up
// to past the longest number, and the limits.
std::string random_options(std::mt19937_64& rng) {
  std::string options;
  for (char flag : {'-', '+', ' ', '0', '#'}) {
    if (rng() % 3 == 0) options += flag;
  }
  std::shuffle(options.begin(), options.end(), rng);
  const unsigned width = static_cast<unsigned>(rng() % 40);
  if (width == 39) {
    options += "512";
  } else if (width > 0 && width < 28) {
    options += std::to_string(width);
  }
  const unsigned precision = static_cast<unsigned>(rng() % 40);
  if (precision == 39) {
    options += ".512";
  } else if (precision == 38) {
    options += ".";
  } else if (precision < 26) {
    options += "." + std::to_string(precision);
  }
  return options;
}

// Reals under full 'f' and 'F' specs with every flag, width and precision are written by the
// library without printf; the text must still be printf's, grouped.
TEST(DifferentialTest, FullFixedSpecsWithFlagsAndWidthsMatchPrintf) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "printf is the reference here, as the C library of Linux writes it (msvcrt "
                  "writes a ' ' or '+' for an unsigned value, and rounds some ties otherwise)";
#endif
  RealSource source(43);
  std::mt19937_64 rng(26);
  auto reference = [](const std::string& format, double v) {
    char text[1400];
    std::snprintf(text, sizeof text, format.c_str(), v);
    const std::string printed = text;
    return printed.find('.') != std::string::npos ? grouped(printed) : last_digits_grouped(printed);
  };
  for (std::size_t i = 0; i < compared_count(); ++i) {
    const double v = i % 3 == 0 ? static_cast<double>(source.next_float()) : source.next();
    const std::string options = random_options(rng);
    const char letter = i % 2 ? 'f' : 'F';
    const std::string format = "%" + options + letter;
    valio::ValueText text;
    if (i % 3 == 0) {
      const float f = static_cast<float>(v);
      ASSERT_TRUE(valio::format_value(&f, format.c_str(), text)) << format;
    } else {
      const std::string spec = "%" + options + "l" + letter;
      ASSERT_TRUE(valio::format_value(&v, spec.c_str(), text)) << spec;
    }
    ASSERT_EQ(std::string(text.view()), reference(format, v)) << format << " " << describe(v);
  }
}

// Reals under full 'g' and 'G' specs with every flag, width and precision: printf's text,
// grouped, or the engineering form where that text holds an exponent. Half of them carry '#',
// which keeps the trailing zeros and the point.
TEST(DifferentialTest, FullGeneralSpecsMatchPrintfOrTheEngineeringForm) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "printf is the reference here, as the C library of Linux writes it (msvcrt "
                  "writes a ' ' or '+' for an unsigned value, and rounds some ties otherwise)";
#endif
  RealSource source(44);
  std::mt19937_64 rng(27);
  for (std::size_t i = 0; i < compared_count(); ++i) {
    const bool single = i % 3 == 0;
    const double v = single ? static_cast<double>(source.next_float()) : source.next();
    std::string options = random_options(rng);
    if (i % 4 < 2 && options.find('#') == std::string::npos) options.insert(0, "#");
    const std::string format = "%" + options + (i % 2 ? 'g' : 'G');
    char printed[1400];
    std::snprintf(printed, sizeof printed, format.c_str(), v);
    const std::string_view text_printed = printed;
    std::string expected;
    if (text_printed.find_first_of("eE") != std::string_view::npos) {
      expected = single ? testing_support::reference_engineering(static_cast<float>(v))
                        : testing_support::reference_engineering(v);
    } else if (text_printed.find('.') != std::string_view::npos) {
      expected = grouped(printed);
    } else {
      expected = last_digits_grouped(printed);
    }
    valio::ValueText text;
    if (single) {
      const float f = static_cast<float>(v);
      ASSERT_TRUE(valio::format_value(&f, format.c_str(), text)) << format;
    } else {
      const std::string spec = "%" + options + "l" + format.back();
      ASSERT_TRUE(valio::format_value(&v, spec.c_str(), text)) << spec;
    }
    ASSERT_EQ(std::string(text.view()), expected) << format << " " << describe(v);
  }
}

// A random full spec's options split into their flags, width and precision ("." and digits).
struct Options {
  std::string flags;
  std::size_t width = 0;
  std::string precision;
};

Options split_options(const std::string& options) {
  Options o;
  std::size_t i = 0;
  while (i < options.size() && std::strchr("-+ 0#", options[i]) != nullptr) o.flags += options[i++];
  std::size_t j = i;
  while (j < options.size() && std::isdigit(static_cast<unsigned char>(options[j]))) ++j;
  if (j > i) o.width = std::stoul(options.substr(i, j - i));
  o.precision = options.substr(j);
  return o;
}

// Under the ' flag the width counts the grouped text: `text`, the conversion written without the
// width and grouped, padded to it with spaces after it under '-', or under '0' without a
// precision with zeros after the sign, not grouped themselves, or else with spaces before it.
std::string padded_after_grouping(std::string text, const Options& o) {
  if (text.size() >= o.width) return text;
  const std::size_t pad = o.width - text.size();
  if (o.flags.find('-') != std::string::npos) return text + std::string(pad, ' ');
  if (o.flags.find('0') != std::string::npos && o.precision.empty()) {
    const std::size_t sign = !text.empty() && std::strchr("-+ ", text[0]) != nullptr ? 1 : 0;
    return text.insert(sign, std::string(pad, '0'));
  }
  return std::string(pad, ' ') + text;
}

// Integers under full specs are written by the library without printf; the text must still be
// printf's, grouped (a byte's never), with the ' flag's width counting the grouped text, for 8-,
// 32- and (through the typed front's spec) 64-bit variables.
TEST(DifferentialTest, FullIntegerSpecsMatchPrintf) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "printf is the reference here, as the C library of Linux writes it (msvcrt "
                  "writes a ' ' or '+' for an unsigned value, and rounds some ties otherwise)";
#endif
  std::mt19937_64 rng(25);
  auto printf_text = [](const std::string& format, auto v) {
    char text[1100];
    std::snprintf(text, sizeof text, format.c_str(), v);
    return std::string(text);
  };
  for (std::size_t i = 0; i < compared_count(); ++i) {
    const std::string options = random_options(rng);
    const char letter = "diu"[rng() % 3];
    std::uint32_t bits = static_cast<std::uint32_t>(rng() >> (rng() % 32));
    if (i % 97 == 0) bits = i % 2 ? 0x80000000u : 0;
    const std::int32_t word = static_cast<std::int32_t>(bits);
    const std::int8_t byte = static_cast<std::int8_t>(bits);
    const std::string spec = "%" + options + "l" + letter;
    const std::string byte_spec = "%" + options + "h" + letter;
    const std::string format = "%" + options + "ll" + letter;
    const std::string byte_format = "%" + options + "hh" + letter;
    valio::ValueText text;
    ASSERT_TRUE(valio::format_value(&word, spec.c_str(), text)) << spec;
    const std::string expected = letter == 'u' ? printf_text(format, static_cast<long long>(bits))
                                               : printf_text(format, static_cast<long long>(word));
    ASSERT_EQ(std::string(text.view()), last_digits_grouped(expected)) << spec << " " << word;
    ASSERT_TRUE(valio::format_value(&byte, byte_spec.c_str(), text)) << byte_spec;
    const std::string byte_expected =
        letter == 'u' ? printf_text(byte_format, static_cast<unsigned char>(byte))
                      : printf_text(byte_format, static_cast<signed char>(byte));
    ASSERT_EQ(std::string(text.view()), byte_expected) << byte_spec << " " << int{byte};

    // The same under the ' flag, against printf's text without the width, grouped, then padded.
    const Options o = split_options(options);
    const std::string unpadded = "%" + o.flags + o.precision + "ll" + letter;
    const std::string byte_unpadded = "%" + o.flags + o.precision + "hh" + letter;
    const std::string quoted = "%" + o.flags + "'" + options.substr(o.flags.size());
    ASSERT_TRUE(valio::format_value(&word, (quoted + "l" + letter).c_str(), text)) << quoted;
    const std::string grouped_unpadded =
        last_digits_grouped(letter == 'u' ? printf_text(unpadded, static_cast<long long>(bits))
                                          : printf_text(unpadded, static_cast<long long>(word)));
    ASSERT_EQ(std::string(text.view()), padded_after_grouping(grouped_unpadded, o))
        << quoted << " " << word;
    ASSERT_TRUE(valio::format_value(&byte, (quoted + "h" + letter).c_str(), text)) << quoted;
    ASSERT_EQ(std::string(text.view()),
              padded_after_grouping(
                  letter == 'u' ? printf_text(byte_unpadded, static_cast<unsigned char>(byte))
                                : printf_text(byte_unpadded, static_cast<signed char>(byte)),
                  o))
        << quoted << "h " << int{byte};

    // A 64-bit variable of every length, as the typed front writes it.
    const std::uint64_t wide_bits = rng() >> (rng() % 64);
    const std::string wide_expected =
        letter == 'u' ? printf_text(format, static_cast<unsigned long long>(wide_bits))
                      : printf_text(format, static_cast<long long>(wide_bits));
    const valio::Spec wide_spec =
        letter == 'u'
            ? valio::detail::parse_for_variable(format, valio::type_code<unsigned long long>)
            : valio::detail::parse_for_variable(format, valio::type_code<long long>);
    const auto wide_signed = static_cast<long long>(wide_bits);
    ASSERT_TRUE(valio::format_value(
        letter == 'u' ? static_cast<const void*>(&wide_bits) : &wide_signed, wide_spec, text))
        << format;
    ASSERT_EQ(std::string(text.view()), last_digits_grouped(wide_expected))
        << format << " " << wide_bits;
  }
}

// The engineering form of `value` against its steps worked out plainly, under the bare specs and
// the full ones, which all go straight to the engineering form.
template <typename Real>
void expect_engineering_matches(Real value) {
  constexpr bool single = std::is_same_v<Real, float>;
  const std::string expected = testing_support::reference_engineering(value);
  // Full specs with flags, width and precision too: the form replaces printf's text whole.
  for (const char* spec :
       {single ? "e" : "le", single ? "%e" : "%le", single ? "%+.4e" : "%+.4le",
        single ? "%-#012.0E" : "%-#012.0lE", single ? "% 30.17e" : "% 30.17le"}) {
    valio::ValueText text;
    ASSERT_TRUE(valio::format_value(&value, spec, text)) << spec << " " << describe(value);
    ASSERT_EQ(std::string(text.view()), expected) << spec << " " << describe(value);
  }
}

template <typename Real>
void compare_engineering(std::uint64_t seed, Real (RealSource::*next)(), const char* kind) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "the reference takes 10^-e from the C library's pow, which only glibc's gives "
                  "bit for bit as the library's table holds it";
#endif
  RealSource source(seed);
  std::size_t n = compared_count();
  for (std::size_t i = 0; i < n; ++i) {
    expect_engineering_matches((source.*next)());
    if (testing::Test::HasFatalFailure()) return;
  }
  std::printf("compared %zu %s in engineering form\n", n, kind);
}

TEST(DifferentialTest, EngineeringFormOfDoublesMatchesItsSteps) {
  compare_engineering(31415926, &RealSource::next_for_engineering, "doubles");
}

TEST(DifferentialTest, EngineeringFormOfFloatsMatchesItsSteps) {
  compare_engineering(27182818, &RealSource::next_float_for_engineering, "floats");
}

// `power` and a few ulps either side of it, and their negatives.
template <typename Real>
void expect_engineering_beside(Real power) {
  constexpr int kUlps = 4;
  Real below = power, above = power;
  for (int i = 0; i < kUlps; ++i) {
    for (Real v : {below, -below, above, -above}) {
      if (v != 0 && std::isfinite(v)) expect_engineering_matches(v);
      if (testing::Test::HasFatalFailure()) return;
    }
    below = std::nextafter(below, Real{0});
    above = std::nextafter(above, std::numeric_limits<Real>::infinity());
  }
}

// Every decimal exponent: the power of ten and a few ulps either side, where log10 may round to
// the integer and the mantissa lands near 1, 10 or 100, or just below 1000.
TEST(DifferentialTest, EngineeringFormBesideEveryPowerOfTen) {
  for (int k = -324; k <= 308; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", k);
    const double power = std::strtod(text, nullptr);
    expect_engineering_beside(power);
    if (k >= -45 && k <= 38) expect_engineering_beside(static_cast<float>(power));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
