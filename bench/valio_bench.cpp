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

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/fixed_sink.h"
#include "valio/console.h"
#include "valio/valio.h"

namespace {

using testing_support::FixedSink;

// Serves the same reply lines over and over.
class RepeatingInput final : public valio::console::Input {
 public:
  explicit RepeatingInput(std::string_view text) : text_(text) {}

 protected:
  std::size_t read_some(char* buf, std::size_t n) override {
    std::size_t k = text_.size() < n ? text_.size() : n;
    std::memcpy(buf, text_.data(), k);
    return k;
  }

 private:
  std::string_view text_;
};

// Integers, one to three decimals, values needing nine decimals, large grouped values, negatives.
const std::vector<double> kMixedDoubles = {
    60,         1000,         1.5,     0.125, 1.0 / 3, 2000.0 / 3, 0.000123456789,
    1234567.25, 9876543210.5, -1234.5, -0.75, -60};
const std::vector<float> kMixedFloats = {60.0f,       1000.0f,  1.5f, 0.125f, 1.0f / 3,
                                         1234567.25f, -1234.5f, 0.1f, -0.75f};
const std::vector<std::int16_t> kInt16s = {0, 60, 1000, -1234, 32767, -32768};
const std::vector<std::int32_t> kInt32s = {0, 60, 1234567, -1234567, 2147483647, -2147483647 - 1};
const std::vector<double> kEngineering = {12345, 0.012345, -0.0015, 1000, 60, 1.5e10};
const std::vector<const char*> kReplies = {"", "75", "  75 psi", "abc", "1.5", "1000", "0.25"};
// kReplies as the lines VIN reads.
constexpr std::string_view kReplyLines = "\n75\n  75 psi\nabc\n1.5\n1000\n0.25\n";

void count_values(benchmark::State& state, std::size_t per_iteration) {
  state.counters["values"] = static_cast<double>(per_iteration);
}

void snprintf_values(benchmark::State& state, std::vector<double> values, const char* format) {
  char text[400];
  for (auto _ : state) {
    for (double v : values) {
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
    for (std::size_t i = 0; i < kReplies.size(); ++i) {
      valio::VIN("Steam pressure", &v, "lf", 60, "psi");
    }
  }
  valio::console::redirect(nullptr, nullptr);
  count_values(state, kReplies.size());
}

const char* const kBaseline = "snprintf %.9f: mixed doubles";
const char* const kVprFixed = "vpr lf: mixed doubles";
// The engineering form is set against the exponent form of printf on the same values.
const char* const kExponentBaseline = "snprintf %.9e: engineering";
const char* const kVprEngineering = "vpr le: engineering";

// The per-value cases are named "value V: snprintf %.9f" and "value V: vpr lf".
constexpr std::string_view kValuePrefix = "value ";
constexpr std::string_view kValueBaseline = ": snprintf %.9f";
constexpr std::string_view kValueVpr = ": vpr lf";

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
  for (double v : kMixedDoubles) {
    add_case(value_name(v, kValueBaseline), snprintf_values, std::vector<double>{v}, "%.9f");
    add_case(value_name(v, kValueVpr), vpr_values<double>, std::vector<double>{v}, "lf");
  }
}

// Prints each case's time per value as a multiple of the baseline's, after the usual report.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) record(run);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto baseline = per_value_.find(kBaseline);
    if (baseline == per_value_.end()) return;
    std::printf("\nTime per value, and its ratio to one snprintf(\"%%.9f\") of a double:\n");
    std::printf("%-40s %10s %8s\n", "case", "ns/value", "ratio");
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
    if (run.run_type == Run::RT_Aggregate && !median) return;
    std::string name = run.run_name.str();
    auto values = run.counters.find("values");
    if (values == run.counters.end() || values->second.value <= 0) return;
    if (median || !has_median_.count(name)) {
      per_value_[name] = run.GetAdjustedCPUTime() / values->second.value;
    }
    if (median) has_median_[name] = true;
  }

  std::map<std::string, double> per_value_;
  std::map<std::string, bool> has_median_;
};

}  // namespace

int main(int argc, char** argv) {
  register_cases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
