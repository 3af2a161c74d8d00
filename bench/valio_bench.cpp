// SPDX-License-Identifier: MIT
// valio's costs against one snprintf("%.9f") of the same double, measured in the same run, and
// the engineering form's against one snprintf("%.9e").
//
// Every case writes into memory: vpr through a console sink that keeps no more than its last
// bytes, format_value into a value text. Each case goes over a fixed set of values per iteration
// and reports its time per value; the table printed last divides that by the baseline's time per
// value; the vpr of each value alone is set against the baseline on that value alone. The two
// ratios the library is held to come last.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "../tests/support/fixed_sink.h"
#include "valio/console.h"
#include "valio/valio.h"

namespace {

using testing_support::FixedSink;

// Serves the same reply lines over and over.
class RepeatingInput final : public valio::console::BufferedInput {
 public:
  explicit RepeatingInput(std::string_view text) : text_(text) {}

 protected:
  // Each call starts again at the front of text_, so the input never runs out. When n is smaller
  // than the text, the tail is dropped and the next call returns to the first line, so the lines
  // stay whole only if the caller's buffer can take the entire text.
  std::size_t read_some(char* buf, std::size_t n) override {
    std::size_t k = text_.size() < n ? text_.size() : n;
    std::memcpy(buf, text_.data(), k);
    return k;
  }

 private:
  // A view, not a copy: the characters must outlive this object, as those of kReplyLines do.
  std::string_view text_;
};

// Integers, one to three decimals, values needing nine decimals, large grouped values, negatives.
const std::vector<double> kMixedDoubles = {
    60,         1000,         1.5,     0.125, 1.0 / 3, 2000.0 / 3, 0.000123456789,
    1234567.25, 9876543210.5, -1234.5, -0.75, -60};
const std::vector<float> kMixedFloats = {60.0f,       1000.0f,  1.5f, 0.125f, 1.0f / 3,
                                         1234567.25f, -1234.5f, 0.1f, -0.75f};
const std::vector<std::int16_t> kInt16s = {0, 60, 1000, -1234, 32767, -32768};
// The lowest value is written as a subtraction because 2147483648 does not fit in a 32-bit int, so
// putting a minus before that literal would not give an int.
const std::vector<std::int32_t> kInt32s = {0, 60, 1234567, -1234567, 2147483647, -2147483647 - 1};
const std::vector<double> kEngineering = {12345, 0.012345, -0.0015, 1000, 60, 1.5e10};
// vin_prompts takes its number of prompts from this list but its replies from kReplyLines, so both
// need the same number of entries, seven at present.
const std::vector<const char*> kReplies = {"", "75", "  75 psi", "abc", "1.5", "1000", "0.25"};
// kReplies as the lines VIN reads.
constexpr std::string_view kReplyLines = "\n75\n  75 psi\nabc\n1.5\n1000\n0.25\n";

// The counter carries the size of the set to RatioReporter::record, which divides the time per
// iteration by it. A case that does not set it is left out of the ratio tables.
void count_values(benchmark::State& state, std::size_t per_iteration) {
  state.counters["values"] = static_cast<double>(per_iteration);
}

void snprintf_values(benchmark::State& state, std::vector<double> values, const char* format) {
  // The longest "%.9f" text of a finite double has a sign, 309 digits, a point and nine decimals,
  // 320 characters in all, so nothing is cut off here.
  char text[400];
  for (auto _ : state) {
    for (double v : values) {
      // The returned length is kept alive, and ClobberMemory makes the compiler assume that the
      // characters in text are read, so neither the call nor its writes can be dropped from the
      // loop.
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, format, v));
      benchmark::ClobberMemory();
    }
  }
  count_values(state, values.size());
}

template <typename T>
void vpr_values(benchmark::State& state, std::vector<T> values, const char* spec) {
  FixedSink sink;
  valio::console::redirect(&sink, nullptr);
  for (auto _ : state) {
    for (const T& v : values) valio::vpr("", &v, spec);
  }
  // The sink is a local variable, so the console must let go of it before this function returns.
  valio::console::redirect(nullptr, nullptr);
  count_values(state, values.size());
}

template <typename T>
void format_values(benchmark::State& state, std::vector<T> values, const char* spec) {
  valio::ValueText text;
  for (auto _ : state) {
    for (const T& v : values) {
      benchmark::DoNotOptimize(valio::format_value(&v, spec, text));
      benchmark::ClobberMemory();
    }
  }
  count_values(state, values.size());
}

template <typename T>
void prec_values(benchmark::State& state, std::vector<T> values, const char* spec) {
  for (auto _ : state) {
    // No buffer is passed in, so keeping the returned value alive is enough and ClobberMemory is
    // not needed.
    for (const T& v : values) benchmark::DoNotOptimize(valio::prec(&v, spec));
  }
  count_values(state, values.size());
}

void scan_replies(benchmark::State& state) {
  double v = 0;
  for (auto _ : state) {
    for (const char* reply : kReplies) {
      benchmark::DoNotOptimize(valio::scan_reply(reply, &v, 9));
      benchmark::ClobberMemory();
    }
  }
  count_values(state, kReplies.size());
}

void vin_prompts(benchmark::State& state) {
  FixedSink sink;
  RepeatingInput input(kReplyLines);
  valio::console::redirect(&sink, &input);
  double v = 0;
  for (auto _ : state) {
    // One iteration asks as many questions as kReplyLines has lines, so every iteration meets the
    // same replies and the time per prompt stays comparable.
    for (std::size_t i = 0; i < kReplies.size(); ++i) {
      valio::VIN("Steam pressure", &v, "lf", 60, "psi");
    }
  }
  valio::console::redirect(nullptr, nullptr);
  count_values(state, kReplies.size());
}

// These names serve both to register a case and to look up its time afterwards, so sharing the
// constant keeps the two in step.
const char* const kBaseline = "snprintf %.9f: mixed doubles";
const char* const kVprFixed = "vpr lf: mixed doubles";
// The engineering form is set against the exponent form of printf on the same values.
const char* const kExponentBaseline = "snprintf %.9e: engineering";
const char* const kVprEngineering = "vpr le: engineering";

// The per-value cases are named "value V: snprintf %.9f" and "value V: vpr lf".
constexpr std::string_view kValuePrefix = "value ";
constexpr std::string_view kValueBaseline = ": snprintf %.9f";
constexpr std::string_view kValueVpr = ": vpr lf";

// Builds the same key for registration and for lookup: 60 with kValueVpr gives "value 60: vpr lf".
// Twelve significant digits keep the entries of kMixedDoubles apart, 9876543210.5 needing eleven;
// two values that printed alike would overwrite each other's time.
std::string value_name(double v, std::string_view what) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  return std::string(kValuePrefix) + text + std::string(what);
}

// The cases in the order they were registered, which the table keeps.
std::vector<std::string> case_names;

template <typename... Args>
void add_case(const std::string& name, Args&&... args) {
  case_names.push_back(name);
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...);
}

// --- Against the floors: the same values through std::to_chars / std::from_chars, {fmt} and
// snprintf, in the same run. ---

// Integers, short decimals, ratios, 17-digit values, tiny, huge and extreme magnitudes, in equal
// shares and shuffled, always the same ones.
std::vector<double> mixed_magnitudes() {
  constexpr std::size_t kCount = 10000;
  std::mt19937_64 rng(15);
  auto unit = [&] { return std::uniform_real_distribution<double>(0, 1)(rng); };
  // Gives a whole number from 0 to n - 1, as a double so that it can go straight into the
  // arithmetic below.
  auto pick = [&](std::uint64_t n) { return static_cast<double>(rng() % n); };
  std::vector<double> values;
  for (std::size_t i = 0; i < kCount; ++i) {
    double v = 0;
    switch (i % 7) {
      case 0:
        v = pick(1000000);
        break;
      case 1:
        // Seven is odd, so i alternates between odd and even within this case: i = 1 divides by
        // 100 and gives two decimals, i = 8 divides by 1000 and gives three.
        v = pick(100000) / (i % 2 ? 100.0 : 1000.0);
        break;
      case 2:
        // Adding 1 keeps the divisor from being zero; the ratios run from 1/999 to 999.
        v = (1 + pick(999)) / (1 + pick(999));
        break;
      case 3:
        // The exponent runs from -4 to 7, and the random fraction usually needs the full precision
        // of a double.
        v = (1 + unit()) * std::pow(10.0, pick(12) - 4);
        break;
      case 4:
        // Exponents from -5 down to -14.
        v = (1 + 9 * unit()) * std::pow(10.0, -5 - pick(10));
        break;
      case 5:
        // Exponents from 9 to 20.
        v = (1 + 9 * unit()) * std::pow(10.0, 9 + pick(12));
        break;
      default:
        // Exponents from -300 to 299, which stays inside the normal range of a double: no
        // infinities and no subnormals.
        v = (1 + 9 * unit()) * std::pow(10.0, pick(600) - 300);
        break;
    }
    // About one value in four is negated.
    values.push_back(rng() % 4 == 0 ? -v : v);
  }
  // Without the shuffle the kinds would come round in a fixed cycle of seven, which a branch
  // predictor could learn.
  std::shuffle(values.begin(), values.end(), rng);
  return values;
}

// Must stay above kReplyTexts, whose initializer reads it: within one source file, objects like
// these are initialized in the order they are defined.
const std::vector<double> kMagnitudes = mixed_magnitudes();

// Zeros and short decimals, as a dialogue's quantities mostly are: every fourth value 0, the
// others k / 100 or k / 1000 below 10,000, a quarter of them negative; always the same ones.
std::vector<double> short_decimals() {
  std::mt19937_64 rng(28);
  std::vector<double> values;
  for (std::size_t i = 0; i < 10000; ++i) {
    const double v =
        i % 4 == 0 ? 0.0 : static_cast<double>(rng() % 10000000) / (i % 2 ? 1000.0 : 100.0);
    values.push_back(rng() % 4 == 0 ? -v : v);
  }
  return values;
}

const std::vector<double> kShortDecimals = short_decimals();

std::vector<std::int32_t> mixed_int32s() {
  std::mt19937_64 rng(32);
  std::vector<std::int32_t> values;
  for (std::size_t i = 0; i < 10000; ++i) {
    // Every length of number, from one digit to ten.
    std::int64_t limit = 1;
    // Draws the length first and the number second, so short numbers are as well represented as
    // long ones. Three digits give a limit of 1000 and a value from 0 to 999; ten give
    // 10000000000, which is why the limit is 64 bits wide.
    for (std::uint64_t digits = 1 + rng() % 10; digits > 0; --digits) limit *= 10;
    std::int64_t v = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(limit));
    // Only ten-digit draws can exceed the range. Most of those do, so the largest value turns up
    // many times in the set.
    if (v > INT32_MAX) v = INT32_MAX;
    // Negating the clamped 64-bit value cannot overflow; the lowest result is -2147483647.
    values.push_back(static_cast<std::int32_t>(rng() % 4 == 0 ? -v : v));
  }
  return values;
}

const std::vector<std::int32_t> kMixedInt32s = mixed_int32s();

// The mixed magnitudes as floats, those a float holds (tiny ones go to zero, huge ones to
// infinity, as a float variable's would), and the same floats as doubles for printf.
std::vector<float> mixed_float_set() {
  std::vector<float> values;
  for (double v : kMagnitudes) {
    const float f = static_cast<float>(v);
    if (std::isfinite(f)) values.push_back(f);
  }
  return values;
}

const std::vector<float> kMixedFloatSet = mixed_float_set();
const std::vector<double> kMixedFloatsAsDoubles(kMixedFloatSet.begin(), kMixedFloatSet.end());

std::vector<std::uint32_t> mixed_uint32s() {
  std::vector<std::uint32_t> values;
  for (std::int32_t v : kMixedInt32s) values.push_back(static_cast<std::uint32_t>(v));
  return values;
}

const std::vector<std::uint32_t> kMixedUint32s = mixed_uint32s();

// 64-bit integers of every length, one digit to the type's longest, the extremes among them.
template <typename T>
std::vector<T> mixed_64s(std::uint64_t seed) {
  constexpr bool kSigned = std::is_signed_v<T>;
  constexpr unsigned kLongest = kSigned ? 19 : 20;
  std::mt19937_64 rng(seed);
  std::vector<T> values{std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
  while (values.size() < 10000) {
    const unsigned digits = 1 + static_cast<unsigned>(rng() % kLongest);
    std::uint64_t limit = 1;
    for (unsigned d = 0; d < digits && limit <= UINT64_MAX / 10; ++d) limit *= 10;
    std::uint64_t v = digits == 20 ? rng() : rng() % limit;
    if (kSigned) {
      v &= 0x7fffffffffffffffu;
      values.push_back(
          static_cast<T>(rng() % 4 == 0 ? -static_cast<long long>(v) : static_cast<long long>(v)));
    } else {
      values.push_back(static_cast<T>(v));
    }
  }
  return values;
}

const std::vector<long long> kMixedInt64s = mixed_64s<long long>(64);
const std::vector<unsigned long long> kMixedUint64s = mixed_64s<unsigned long long>(65);

// Short texts, one to nineteen letters, as labels and units are: zero-terminated, each in its own
// string.
std::vector<std::string> short_texts() {
  std::mt19937_64 rng(20);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < 10000; ++i) {
    std::string text(1 + rng() % 19, ' ');
    for (char& c : text) c = static_cast<char>('a' + rng() % 26);
    texts.push_back(text);
  }
  return texts;
}

const std::vector<std::string> kShortTexts = short_texts();

// The "%.9f" texts of the mixed values that a reply line holds.
std::vector<std::string> reply_texts() {
  std::vector<std::string> texts;
  for (double v : kMagnitudes) {
    char text[400];
    int n = std::snprintf(text, sizeof text, "%.9f", v);
    // Under 40 characters leaves room for 29 digits before the point, or 28 after a minus sign, so
    // the huge magnitudes drop out. Tiny ones stay, and those too small for nine decimals read as
    // zero.
    if (n > 0 && n < 40) texts.emplace_back(text, static_cast<std::size_t>(n));
  }
  return texts;
}

const std::vector<std::string> kReplyTexts = reply_texts();

template <typename T, typename Write>
void write_each(benchmark::State& state, const std::vector<T>& values, Write write) {
  // Every writer starts at the front of this one buffer. The longest texts come from the fixed
  // forms of values near 1e300, a little over 300 characters, so no writer is cut short.
  char text[2048];
  for (auto _ : state) {
    for (const T& v : values) {
      // The writers return either an end pointer or a length; the result serves only to keep the
      // call alive. Taking Write as a template parameter lets the compiler inline the lambda into
      // the loop.
      benchmark::DoNotOptimize(write(text, text + sizeof text, v));
      benchmark::ClobberMemory();
    }
  }
  count_values(state, values.size());
}

template <typename T>
void to_chars_values(benchmark::State& state, const std::vector<T>* values) {
  write_each(state, *values,
             [](char* first, char* last, T v) { return std::to_chars(first, last, v).ptr; });
}

template <std::chars_format kForm>
void to_chars_form(benchmark::State& state, const std::vector<double>* values) {
  // No precision is given, so to_chars writes the fewest digits that read back as the same double,
  // in the fixed form too. "{:f}" and "%f" write six decimals instead, so the texts compared in
  // that row differ in length.
  write_each(state, *values, [](char* first, char* last, double v) {
    return std::to_chars(first, last, v, kForm).ptr;
  });
}

template <typename T>
void to_chars_fixed_precision(benchmark::State& state, const std::vector<T>* values,
                              int precision) {
  write_each(state, *values, [precision](char* first, char* last, T v) {
    return std::to_chars(first, last, v, std::chars_format::fixed, precision).ptr;
  });
}

void to_chars_general_precision(benchmark::State& state, const std::vector<double>* values,
                                int precision) {
  write_each(state, *values, [precision](char* first, char* last, double v) {
    return std::to_chars(first, last, v, std::chars_format::general, precision).ptr;
  });
}

template <typename T>
void fmt_values(benchmark::State& state, const std::vector<T>* values, const char* format) {
  write_each(state, *values, [format](char* first, char* last, T v) {
    // fmt::runtime is needed because the format arrives as a variable, so fmt parses it on each
    // call, much as snprintf does.
    return fmt::format_to_n(first, static_cast<std::size_t>(last - first), fmt::runtime(format), v)
        .out;
  });
}

template <typename T>
void snprintf_each(benchmark::State& state, const std::vector<T>* values, const char* format) {
  write_each(state, *values, [format](char* first, char* last, T v) {
    // The format has to match T, since snprintf cannot check its variadic argument: "%d" for the
    // 32-bit integers, a floating-point conversion for the doubles.
    return std::snprintf(first, static_cast<std::size_t>(last - first), format, v);
  });
}

// Each short text written into a buffer by `write(first, last, text)`.
template <typename Write>
void write_texts(benchmark::State& state, Write write) {
  char out[256];
  for (auto _ : state) {
    for (const std::string& text : kShortTexts) {
      benchmark::DoNotOptimize(write(out, out + sizeof out, text.c_str()));
      benchmark::ClobberMemory();
    }
  }
  count_values(state, kShortTexts.size());
}

// The floor of a text field: its length found, its bytes copied and the spaces before them (to
// `width`) set, as any writer of the field must.
void memcpy_pad_texts(benchmark::State& state, std::size_t width) {
  write_texts(state, [width](char* first, char*, const char* text) {
    const std::size_t n = std::strlen(text);
    const std::size_t pad = width > n ? width - n : 0;
    std::memset(first, ' ', pad);
    std::memcpy(first + pad, text, n);
    return first + pad + n;
  });
}

// valio's: layout_text under a Spec parsed once, the field then written from the layout as vpr
// writes it, part by part.
void layout_text_texts(benchmark::State& state, const char* spec_text) {
  const valio::Spec spec = valio::parse_spec(spec_text);
  valio::TextLayout layout;
  write_texts(state, [&spec, &layout](char* first, char*, const char* text) {
    if (!valio::layout_text(text, spec, layout)) return first;
    // The parts a spec leaves empty (no literal text, the padding on one side) are skipped.
    char* at = first;
    auto append = [&at](std::string_view part) {
      if (part.empty()) return;
      std::memcpy(at, part.data(), part.size());
      at += part.size();
    };
    auto pad = [&at](std::size_t n) {
      if (n == 0) return;
      std::memset(at, ' ', n);
      at += n;
    };
    append(layout.prefix);
    pad(layout.left_pad);
    append(layout.body);
    pad(layout.right_pad);
    append(layout.suffix);
    return at;
  });
}

void fmt_texts(benchmark::State& state, const char* format) {
  write_texts(state, [format](char* first, char* last, const char* text) {
    return fmt::format_to_n(first, static_cast<std::size_t>(last - first), fmt::runtime(format),
                            text)
        .out;
  });
}

void snprintf_texts(benchmark::State& state, const char* format) {
  write_texts(state, [format](char* first, char* last, const char* text) {
    return std::snprintf(first, static_cast<std::size_t>(last - first), format, text);
  });
}

// `Spec` is the spec's text (parsed on every call, as vpr("lf") does) or a valio::Spec parsed once
// before the loop, as a caller that writes many values under one spec holds it.
template <typename T, typename Spec>
void format_value_each(benchmark::State& state, const std::vector<T>* values, Spec spec) {
  valio::ValueText text;
  for (auto _ : state) {
    for (const T& v : *values) {
      benchmark::DoNotOptimize(valio::format_value(&v, spec, text));
      benchmark::ClobberMemory();
    }
  }
  count_values(state, values->size());
}

// format_value under `spec` for a variable of the typed front's type T, as `valio::vpr(label, v,
// spec)` parses it: the way a 64-bit integer is written, which no address-form spec names.
template <typename T>
void typed_format_value_each(benchmark::State& state, const std::vector<T>* values,
                             const char* spec) {
  format_value_each(state, values, valio::detail::parse_for_variable(spec, valio::type_code<T>));
}

void valio_format_each(benchmark::State& state, const std::vector<double>* values) {
  for (auto _ : state) {
    for (double v : *values) benchmark::DoNotOptimize(valio::format(&v, "lf"));
  }
  count_values(state, values->size());
}

void fmt_format_each(benchmark::State& state, const std::vector<double>* values) {
  for (auto _ : state) {
    // fmt::format returns a std::string, so creating and releasing it is part of the time, unlike
    // in fmt_values, which writes into a buffer that is already there.
    for (double v : *values) benchmark::DoNotOptimize(fmt::format("{}\n", v));
  }
  count_values(state, values->size());
}

// Times one parser over kReplyTexts. `read` stores the number in v and returns whatever its parser
// offers, be it a flag, an end pointer or the value, to keep the call alive.
template <typename Read>
void read_each(benchmark::State& state, Read read) {
  double v = 0;
  for (auto _ : state) {
    for (const std::string& text : kReplyTexts) {
      benchmark::DoNotOptimize(read(text, v));
      benchmark::ClobberMemory();
    }
  }
  count_values(state, kReplyTexts.size());
}

void scan_reply_texts(benchmark::State& state) {
  read_each(state, [](const std::string& text, double& v) {
    return valio::scan_reply(text.c_str(), &v, valio::codes::kDouble);
  });
}

void from_chars_texts(benchmark::State& state) {
  read_each(state, [](const std::string& text, double& v) {
    // from_chars skips no leading blanks and takes no plus sign; these texts start with a digit or
    // a minus, so it can read them.
    return std::from_chars(text.data(), text.data() + text.size(), v).ptr;
  });
}

void strtod_texts(benchmark::State& state) {
  read_each(state, [](const std::string& text, double& v) {
    return v = std::strtod(text.c_str(), nullptr);
  });
}

// vpr to a sink of each value: under the spec's text (parsed by each call), under a Spec parsed
// once, and through the typed front with a literal spec, which C++20 parses at compile time.
void vpr_text_each(benchmark::State& state, const std::vector<double>* values) {
  FixedSink sink;
  for (auto _ : state) {
    for (const double& v : *values) benchmark::DoNotOptimize(valio::vpr(sink, "", &v, "lf"));
  }
  count_values(state, values->size());
}

void vpr_spec_each(benchmark::State& state, const std::vector<double>* values, const char* text) {
  FixedSink sink;
  const valio::Spec spec = valio::parse_spec(text);
  for (auto _ : state) {
    for (const double& v : *values) benchmark::DoNotOptimize(valio::vpr(sink, "", &v, spec));
  }
  count_values(state, values->size());
}

void vpr_typed_literal_each(benchmark::State& state, const std::vector<double>* values) {
  FixedSink sink;
  for (auto _ : state) {
    for (const double& v : *values) benchmark::DoNotOptimize(valio::vpr(sink, "", v, "lf"));
  }
  count_values(state, values->size());
}

// A full spec with literal text, which C++20 builds at each call from what it parsed.
void vpr_typed_full_literal_each(benchmark::State& state, const std::vector<double>* values) {
  FixedSink sink;
  for (auto _ : state) {
    for (const double& v : *values) {
      benchmark::DoNotOptimize(valio::vpr(sink, "", v, "%12.3lf kW\n"));
    }
  }
  count_values(state, values->size());
}

#if __cplusplus >= 202002L
constexpr const char* kTypedLiteral = "vpr(v, \"lf\") C++20: magnitudes";
constexpr const char* kTypedFullLiteral = "vpr(v, \"%12.3lf kW\\n\") C++20: magnitudes";
#else
constexpr const char* kTypedLiteral = "vpr(v, \"lf\") C++17: magnitudes";
constexpr const char* kTypedFullLiteral = "vpr(v, \"%12.3lf kW\\n\") C++17: magnitudes";
#endif

// --- VIN reading a C stream: a file of a million reply lines (the "%.9f" texts), read through
// the stream's own buffer and started over at its end. ---

constexpr std::size_t kReplyFileLines = 1000000;

// The reply file, written once; each case reads it from the start.
std::FILE* reply_file() {
  static std::FILE* const file = [] {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) return f;
    for (std::size_t i = 0; i < kReplyFileLines; ++i) {
      const std::string& text = kReplyTexts[i % kReplyTexts.size()];
      std::fwrite(text.data(), 1, text.size(), f);
      std::fputc('\n', f);
    }
    std::fflush(f);
    return f;
  }();
  if (file != nullptr) std::rewind(file);
  return file;
}

// Runs `ask` (one prompt and its reply per call) over the reply file, starting over at its end.
template <typename Ask>
void ask_each(benchmark::State& state, Ask ask) {
  std::FILE* replies = reply_file();
  if (replies == nullptr) return state.SkipWithError("no temporary file");
  for (auto _ : state) {
    ask(replies);
    if (std::feof(replies)) std::rewind(replies);
  }
  count_values(state, 1);
}

constexpr std::size_t kReplyLineSize = valio::kTextCapacity + 1;  // as VIN reads a line

void fgets_from_chars(benchmark::State& state) {
  double v = 0;
  ask_each(state, [&v](std::FILE* replies) {
    char line[kReplyLineSize];
    if (std::fgets(line, sizeof line, replies) != nullptr) {
      benchmark::DoNotOptimize(std::from_chars(line, line + std::strlen(line), v).ptr);
    }
  });
}

// The C program's way: the prompt written with printf and flushed, the reply read with fgets and
// sscanf; the prompts go to /dev/null.
void c_prompt_and_reply(benchmark::State& state) {
  std::FILE* prompts = std::fopen("/dev/null", "w");
  if (prompts == nullptr) return state.SkipWithError("no /dev/null");
  double v = 0;
  ask_each(state, [&v, prompts](std::FILE* replies) {
    char line[kReplyLineSize];
    std::fprintf(prompts, "%s [%g %s] ? ", "Steam pressure", 60.0, "psi");
    std::fflush(prompts);
    if (std::fgets(line, sizeof line, replies) == nullptr || std::sscanf(line, "%lf", &v) != 1) {
      v = 60;
    }
    benchmark::DoNotOptimize(v);
  });
  std::fclose(prompts);
}

// VIN's prompt and reply on the reply file; the prompt discarded in memory (`to_null` false) or
// written to /dev/null through a C stream and flushed, as the C program's is.
template <typename Spec>
void vin_reply_file(benchmark::State& state, Spec spec, bool to_null) {
  std::FILE* prompts = to_null ? std::fopen("/dev/null", "w") : nullptr;
  if (to_null && prompts == nullptr) return state.SkipWithError("no /dev/null");
  FixedSink sink;
  valio::console::FileOutput file_output(prompts);
  valio::console::Output& output = to_null ? static_cast<valio::console::Output&>(file_output)
                                           : static_cast<valio::console::Output&>(sink);
  double v = 0;
  ask_each(state, [&](std::FILE* replies) {
    valio::console::FileInput input(replies);
    benchmark::DoNotOptimize(valio::VIN(input, output, "Steam pressure", &v, spec, 60, "psi"));
  });
  if (prompts != nullptr) std::fclose(prompts);
}

// One row of the table against the floors: valio's case, the floor it is held to, and {fmt}'s
// and snprintf's nearest equivalents.
struct FloorRow {
  const char* valio;
  const char* floor;
  // May be null when there is no counterpart; the table then prints a dash.
  const char* fmt;
  // Must not be null: print_floor_table passes it to figure without a check, and the lookup there
  // builds a std::string from it.
  const char* snprintf;
};

const FloorRow kFloorRows[] = {
    {"format_value lf: magnitudes", "to_chars shortest: magnitudes", "fmt {}: magnitudes",
     "snprintf %.17g: magnitudes"},
    {"format_value lf: magnitudes", "to_chars fixed: magnitudes", "fmt {:f}: magnitudes",
     "snprintf %f: magnitudes"},
    {"format_value le: magnitudes", "to_chars scientific: magnitudes", "fmt {:e}: magnitudes",
     "snprintf %e: magnitudes"},
    {"format_value %+.4le: magnitudes", "format_value le: magnitudes", "fmt {:+.4e}: magnitudes",
     "snprintf %+.4e: magnitudes"},
    {"format_value %12.6le: magnitudes", "format_value le: magnitudes", "fmt {:12.6e}: magnitudes",
     "snprintf %12.6e: magnitudes"},
    {"format_value %8.2lf: magnitudes", "to_chars fixed .2: magnitudes", "fmt {:8.2f}: magnitudes",
     "snprintf %8.2f: magnitudes"},
    {"format_value %-12.3lf: magnitudes", "to_chars fixed .3: magnitudes",
     "fmt {:<12.3f}: magnitudes", "snprintf %-12.3f: magnitudes"},
    {"format_value %.0lf: magnitudes", "to_chars fixed .0: magnitudes", "fmt {:.0f}: magnitudes",
     "snprintf %.0f: magnitudes"},
    {"format_value %8.2lf: short decimals", "to_chars fixed .2: short decimals",
     "fmt {:8.2f}: short decimals", "snprintf %8.2f: short decimals"},
    {"format_value %-12.3lf: short decimals", "to_chars fixed .3: short decimals",
     "fmt {:<12.3f}: short decimals", "snprintf %-12.3f: short decimals"},
    {"format_value %.0lf: short decimals", "to_chars fixed .0: short decimals",
     "fmt {:.0f}: short decimals", "snprintf %.0f: short decimals"},
    {"format_value %10.4lg: magnitudes", "to_chars general .4: magnitudes",
     "fmt {:10.4g}: magnitudes", "snprintf %10.4g: magnitudes"},
    {"format_value %8.2f: floats", "to_chars fixed .2: floats", "fmt {:8.2f}: floats",
     "snprintf %8.2f: floats"},
    {"format_value ld: int32s", "to_chars: int32s", "fmt {}: int32s", "snprintf %d: int32s"},
    {"format_value lf text: magnitudes", "to_chars shortest: magnitudes", "fmt {}: magnitudes",
     "snprintf %.17g: magnitudes"},
    {"format_value le text: magnitudes", "to_chars scientific: magnitudes", "fmt {:e}: magnitudes",
     "snprintf %e: magnitudes"},
    {"format_value ld text: int32s", "to_chars: int32s", "fmt {}: int32s", "snprintf %d: int32s"},
    {"format_value d: int64s", "to_chars: int64s", "fmt {}: int64s", "snprintf %lld: int64s"},
    {"format_value %010ld: int32s", "to_chars: int32s", "fmt {:010}: int32s",
     "snprintf %010d: int32s"},
    {"format_value %10lu: uint32s", "to_chars: uint32s", "fmt {:10}: uint32s",
     "snprintf %10u: uint32s"},
    {"format_value u: uint64s", "to_chars: uint64s", "fmt {}: uint64s", "snprintf %llu: uint64s"},
    {"layout_text %20s: short texts", "memcpy + padding 20: short texts", "fmt {:>20}: short texts",
     "snprintf %20s: short texts"},
    {"layout_text s: short texts", "memcpy: short texts", "fmt {}: short texts",
     "snprintf %s: short texts"},
    {"format lf: magnitudes", "to_chars shortest: magnitudes", "fmt::format {}: magnitudes",
     "snprintf %.17g: magnitudes"},
    {"scan_reply 9: %.9f texts", "from_chars: %.9f texts", nullptr, "strtod: %.9f texts"},
    {"vpr lf Spec: magnitudes", "to_chars shortest: magnitudes", nullptr, nullptr},
    {"vpr lf text: magnitudes", "vpr lf Spec: magnitudes", nullptr, nullptr},
    {kTypedLiteral, "vpr lf Spec: magnitudes", nullptr, nullptr},
    {kTypedFullLiteral, "vpr %12.3lf kW Spec: magnitudes", nullptr, nullptr},
    {"VIN lf: reply file", "fgets + from_chars: reply file", nullptr,
     "C printf+fgets+sscanf: reply file"},
    {"VIN lf text: reply file", "fgets + from_chars: reply file", nullptr,
     "C printf+fgets+sscanf: reply file"},
    {"VIN lf to /dev/null: reply file", "C printf+fgets+sscanf: reply file", nullptr,
     "C printf+fgets+sscanf: reply file"},
};

// format_value under `spec` on `values`, named "format_value <spec>: <set>", with the spec parsed
// once, and again as text, "format_value <spec> text: <set>".
template <typename T>
void add_format_value_cases(const char* spec, const std::vector<T>* values, const char* set) {
  const std::string name = std::string("format_value ") + spec;
  // The case keeps the bare pointer until the benchmarks run, so spec must live that long; the
  // callers pass string literals.
  add_case(name + " text: " + set, format_value_each<T, const char*>, values, spec);
  add_case(name + ": " + set, format_value_each<T, valio::Spec>, values, valio::parse_spec(spec));
}

void register_floor_cases() {
  add_case("to_chars shortest: magnitudes", to_chars_values<double>, &kMagnitudes);
  add_case("to_chars fixed: magnitudes", to_chars_form<std::chars_format::fixed>, &kMagnitudes);
  add_case("fmt {}: magnitudes", fmt_values<double>, &kMagnitudes, "{}");
  add_case("snprintf %.17g: magnitudes", snprintf_each<double>, &kMagnitudes, "%.17g");
  add_case("fmt {:f}: magnitudes", fmt_values<double>, &kMagnitudes, "{:f}");
  add_case("snprintf %f: magnitudes", snprintf_each<double>, &kMagnitudes, "%f");
  add_format_value_cases<double>("lf", &kMagnitudes, "magnitudes");
  add_case("to_chars scientific: magnitudes", to_chars_form<std::chars_format::scientific>,
           &kMagnitudes);
  add_case("fmt {:e}: magnitudes", fmt_values<double>, &kMagnitudes, "{:e}");
  add_case("snprintf %e: magnitudes", snprintf_each<double>, &kMagnitudes, "%e");
  add_format_value_cases<double>("le", &kMagnitudes, "magnitudes");
  add_case("fmt {:+.4e}: magnitudes", fmt_values<double>, &kMagnitudes, "{:+.4e}");
  add_case("snprintf %+.4e: magnitudes", snprintf_each<double>, &kMagnitudes, "%+.4e");
  add_format_value_cases<double>("%+.4le", &kMagnitudes, "magnitudes");
  add_case("fmt {:12.6e}: magnitudes", fmt_values<double>, &kMagnitudes, "{:12.6e}");
  add_case("snprintf %12.6e: magnitudes", snprintf_each<double>, &kMagnitudes, "%12.6e");
  add_format_value_cases<double>("%12.6le", &kMagnitudes, "magnitudes");
  add_case("to_chars fixed .2: magnitudes", to_chars_fixed_precision<double>, &kMagnitudes, 2);
  add_case("fmt {:8.2f}: magnitudes", fmt_values<double>, &kMagnitudes, "{:8.2f}");
  add_case("snprintf %8.2f: magnitudes", snprintf_each<double>, &kMagnitudes, "%8.2f");
  add_format_value_cases<double>("%8.2lf", &kMagnitudes, "magnitudes");
  add_case("to_chars fixed .3: magnitudes", to_chars_fixed_precision<double>, &kMagnitudes, 3);
  add_case("fmt {:<12.3f}: magnitudes", fmt_values<double>, &kMagnitudes, "{:<12.3f}");
  add_case("snprintf %-12.3f: magnitudes", snprintf_each<double>, &kMagnitudes, "%-12.3f");
  add_format_value_cases<double>("%-12.3lf", &kMagnitudes, "magnitudes");
  add_case("to_chars fixed .0: magnitudes", to_chars_fixed_precision<double>, &kMagnitudes, 0);
  add_case("fmt {:.0f}: magnitudes", fmt_values<double>, &kMagnitudes, "{:.0f}");
  add_case("snprintf %.0f: magnitudes", snprintf_each<double>, &kMagnitudes, "%.0f");
  add_format_value_cases<double>("%.0lf", &kMagnitudes, "magnitudes");
  for (const auto& [precision, spec, fmt_spec, printf_spec] :
       {std::tuple{2, "%8.2lf", "{:8.2f}", "%8.2f"},
        std::tuple{3, "%-12.3lf", "{:<12.3f}", "%-12.3f"},
        std::tuple{0, "%.0lf", "{:.0f}", "%.0f"}}) {
    const std::string decimals = std::to_string(precision);
    add_case("to_chars fixed ." + decimals + ": short decimals", to_chars_fixed_precision<double>,
             &kShortDecimals, precision);
    add_case(std::string("fmt ") + fmt_spec + ": short decimals", fmt_values<double>,
             &kShortDecimals, fmt_spec);
    add_case(std::string("snprintf ") + printf_spec + ": short decimals", snprintf_each<double>,
             &kShortDecimals, printf_spec);
    add_format_value_cases<double>(spec, &kShortDecimals, "short decimals");
  }
  add_case("to_chars general .4: magnitudes", to_chars_general_precision, &kMagnitudes, 4);
  add_case("fmt {:10.4g}: magnitudes", fmt_values<double>, &kMagnitudes, "{:10.4g}");
  add_case("snprintf %10.4g: magnitudes", snprintf_each<double>, &kMagnitudes, "%10.4g");
  add_format_value_cases<double>("%10.4lg", &kMagnitudes, "magnitudes");
  add_case("to_chars fixed .2: floats", to_chars_fixed_precision<float>, &kMixedFloatSet, 2);
  add_case("fmt {:8.2f}: floats", fmt_values<float>, &kMixedFloatSet, "{:8.2f}");
  add_case("snprintf %8.2f: floats", snprintf_each<double>, &kMixedFloatsAsDoubles, "%8.2f");
  add_format_value_cases<float>("%8.2f", &kMixedFloatSet, "floats");
  add_case("to_chars: int32s", to_chars_values<std::int32_t>, &kMixedInt32s);
  add_case("fmt {}: int32s", fmt_values<std::int32_t>, &kMixedInt32s, "{}");
  add_case("snprintf %d: int32s", snprintf_each<std::int32_t>, &kMixedInt32s, "%d");
  add_format_value_cases<std::int32_t>("ld", &kMixedInt32s, "int32s");
  add_case("fmt {:010}: int32s", fmt_values<std::int32_t>, &kMixedInt32s, "{:010}");
  add_case("snprintf %010d: int32s", snprintf_each<std::int32_t>, &kMixedInt32s, "%010d");
  add_format_value_cases<std::int32_t>("%010ld", &kMixedInt32s, "int32s");
  add_case("to_chars: uint32s", to_chars_values<std::uint32_t>, &kMixedUint32s);
  add_case("fmt {:10}: uint32s", fmt_values<std::uint32_t>, &kMixedUint32s, "{:10}");
  add_case("snprintf %10u: uint32s", snprintf_each<std::uint32_t>, &kMixedUint32s, "%10u");
  add_format_value_cases<std::uint32_t>("%10lu", &kMixedUint32s, "uint32s");
  add_case("to_chars: int64s", to_chars_values<long long>, &kMixedInt64s);
  add_case("fmt {}: int64s", fmt_values<long long>, &kMixedInt64s, "{}");
  add_case("snprintf %lld: int64s", snprintf_each<long long>, &kMixedInt64s, "%lld");
  add_case("format_value d: int64s", typed_format_value_each<long long>, &kMixedInt64s, "d");
  add_case("to_chars: uint64s", to_chars_values<unsigned long long>, &kMixedUint64s);
  add_case("fmt {}: uint64s", fmt_values<unsigned long long>, &kMixedUint64s, "{}");
  add_case("snprintf %llu: uint64s", snprintf_each<unsigned long long>, &kMixedUint64s, "%llu");
  add_case("format_value u: uint64s", typed_format_value_each<unsigned long long>, &kMixedUint64s,
           "u");
  add_case("memcpy + padding 20: short texts", memcpy_pad_texts, std::size_t{20});
  add_case("fmt {:>20}: short texts", fmt_texts, "{:>20}");
  add_case("snprintf %20s: short texts", snprintf_texts, "%20s");
  add_case("layout_text %20s: short texts", layout_text_texts, "%20s");
  add_case("memcpy: short texts", memcpy_pad_texts, std::size_t{0});
  add_case("fmt {}: short texts", fmt_texts, "{}");
  add_case("snprintf %s: short texts", snprintf_texts, "%s");
  add_case("layout_text s: short texts", layout_text_texts, "s");
  add_case("format lf: magnitudes", valio_format_each, &kMagnitudes);
  add_case("fmt::format {}: magnitudes", fmt_format_each, &kMagnitudes);
  add_case("scan_reply 9: %.9f texts", scan_reply_texts);
  add_case("from_chars: %.9f texts", from_chars_texts);
  add_case("strtod: %.9f texts", strtod_texts);
  add_case("vpr lf Spec: magnitudes", vpr_spec_each, &kMagnitudes, "lf");
  add_case("vpr lf text: magnitudes", vpr_text_each, &kMagnitudes);
  add_case(kTypedLiteral, vpr_typed_literal_each, &kMagnitudes);
  add_case("vpr %12.3lf kW Spec: magnitudes", vpr_spec_each, &kMagnitudes, "%12.3lf kW\n");
  add_case(kTypedFullLiteral, vpr_typed_full_literal_each, &kMagnitudes);
  add_case("fgets + from_chars: reply file", fgets_from_chars);
  add_case("C printf+fgets+sscanf: reply file", c_prompt_and_reply);
  add_case("VIN lf: reply file", vin_reply_file<valio::Spec>, valio::parse_spec("lf"), false);
  add_case("VIN lf text: reply file", vin_reply_file<const char*>, "lf", false);
  add_case("VIN lf to /dev/null: reply file", vin_reply_file<valio::Spec>, valio::parse_spec("lf"),
           true);
}

void register_cases() {
  add_case(kBaseline, snprintf_values, kMixedDoubles, "%.9f");
  add_case(kVprFixed, vpr_values<double>, kMixedDoubles, "lf");
  add_case("format_value lf: mixed doubles", format_values<double>, kMixedDoubles, "lf");
  add_case("prec lf: mixed doubles", prec_values<double>, kMixedDoubles, "lf");
  add_case("vpr f: mixed floats", vpr_values<float>, kMixedFloats, "f");
  add_case("prec f: mixed floats", prec_values<float>, kMixedFloats, "f");
  add_case("vpr d: int16", vpr_values<std::int16_t>, kInt16s, "d");
  add_case("vpr ld: int32", vpr_values<std::int32_t>, kInt32s, "ld");
  add_case(kExponentBaseline, snprintf_values, kEngineering, "%.9e");
  add_case(kVprEngineering, vpr_values<double>, kEngineering, "le");
  add_case("prec le: engineering", prec_values<double>, kEngineering, "le");
  add_case("vpr %.2lf: mixed doubles", vpr_values<double>, kMixedDoubles, "%.2lf");
  add_case("scan_reply lf: replies", scan_replies);
  add_case("VIN lf: prompt and reply", vin_prompts);
  // Each value gets a pair of cases over a one-element set, so an expensive value cannot hide in
  // the average of the whole set.
  for (double v : kMixedDoubles) {
    add_case(value_name(v, kValueBaseline), snprintf_values, std::vector<double>{v}, "%.9f");
    add_case(value_name(v, kValueVpr), vpr_values<double>, std::vector<double>{v}, "lf");
  }
}

// Prints each case's time per value as a multiple of the baseline's, after the usual report.
// Without colours: the report is kept in a file (make bench), and a console reporter made by
// the program colours its text whatever the output is.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) record(run);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // Comes before the baseline check, so a run filtered down to the floor cases still gets its
    // table.
    print_floor_table();
    auto baseline = per_value_.find(kBaseline);
    if (baseline == per_value_.end()) return;
    std::printf("\nTime per value, and its ratio to one snprintf(\"%%.9f\") of a double:\n");
    std::printf("%-40s %10s %8s\n", "case", "ns/value", "ratio");
    // case_names also holds the cases from register_floor_cases, so they are listed here against
    // the snprintf baseline as well. The per-value cases are passed over because they have a table
    // of their own below.
    for (const std::string& name : case_names) {
      auto run = per_value_.find(name);
      if (run == per_value_.end() || name.compare(0, kValuePrefix.size(), kValuePrefix) == 0) {
        continue;
      }
      std::printf("%-40s %10.1f %8.2f\n", name.c_str(), run->second,
                  run->second / baseline->second);
    }
    std::printf("\n%-24s %16s %10s %8s\n", "vpr lf of one value", "snprintf ns", "vpr ns", "ratio");
    for (double v : kMixedDoubles) {
      auto base = per_value_.find(value_name(v, kValueBaseline));
      auto run = per_value_.find(value_name(v, kValueVpr));
      if (base == per_value_.end() || run == per_value_.end()) continue;
      std::printf("%-24.12g %16.1f %10.1f %8.2f\n", v, base->second, run->second,
                  run->second / base->second);
    }
    std::printf("\n");
    print_ratio(kVprFixed, kBaseline);
    print_ratio(kVprEngineering, kExponentBaseline);
  }

 private:
  // Each of valio's figures beside its floor and {fmt}'s and snprintf's, with the ratios.
  void print_floor_table() const {
    std::printf("\nns per value against the floor, {fmt} and snprintf (medians of one run):\n");
    std::printf("%-34s %7s %-34s %7s %6s %7s %6s %9s\n", "valio", "ns", "floor", "ns", "x", "{fmt}",
                "x", "snprintf");
    for (const FloorRow& row : kFloorRows) {
      double valio = figure(row.valio);
      double floor = figure(row.floor);
      if (valio <= 0 || floor <= 0) continue;
      double fmt = row.fmt ? figure(row.fmt) : 0;
      std::printf("%-34s %7.1f %-34s %7.1f %6.2f", row.valio, valio, row.floor, floor,
                  valio / floor);
      if (fmt > 0) {
        std::printf(" %7.1f %6.2f", fmt, valio / fmt);
      } else {
        std::printf(" %7s %6s", "-", "-");
      }
      std::printf(" %9.1f\n", row.snprintf ? figure(row.snprintf) : 0.0);
    }
  }

  double figure(const char* name) const {
    auto run = per_value_.find(name);
    return run == per_value_.end() ? 0 : run->second;
  }

  // Prints nothing if either case has no recorded time.
  void print_ratio(const char* name, const char* baseline_name) const {
    auto run = per_value_.find(name);
    auto baseline = per_value_.find(baseline_name);
    if (run == per_value_.end() || baseline == per_value_.end()) return;
    std::printf("%s against %s: %.1f / %.1f ns = %.2f\n", name, baseline_name, run->second,
                baseline->second, run->second / baseline->second);
  }

  // The median of repeated runs when there is one, otherwise the run itself.
  void record(const Run& run) {
    if (run.error_occurred) return;
    bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Repeated runs also yield aggregates such as the mean and the standard deviation; taken as
    // times, these would overwrite the real figure.
    if (run.run_type == Run::RT_Aggregate && !median) return;
    // run_name leaves out the aggregate's suffix, so a median is filed under the name given to
    // add_case.
    std::string name = run.run_name.str();
    auto values = run.counters.find("values");
    if (values == run.counters.end() || values->second.value <= 0) return;
    // Plain runs overwrite one another until a median arrives; after that only a median may
    // replace the figure.
    if (median || !has_median_.count(name)) {
      // The adjusted time is CPU time per iteration: 2400 ns over the 12 mixed doubles is stored
      // as 200 ns per value.
      per_value_[name] = run.GetAdjustedCPUTime() / values->second.value;
    }
    if (median) has_median_[name] = true;
  }

  std::map<std::string, double> per_value_;
  // Used as a set: names are only ever added, with the value true.
  std::map<std::string, bool> has_median_;
};

}  // namespace

int main(int argc, char** argv) {
  register_cases();
  register_floor_cases();
  // Takes the library's own flags out of argv, so whatever remains is unknown to it and ends the
  // program with status 1 before anything is timed.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
