// SPDX-License-Identifier: MIT
// The typed front in C++20: a literal spec is parsed by the compile-time check, and the call
// writes, reads and refuses exactly as the same spec checked when the call runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "valio/console.h"
#include "valio/valio.h"

namespace {

using valio::console::StringInput;
using valio::console::StringOutput;

// The check's Spec, built as a call builds it, is the run-time parse's.
constexpr valio::detail::CheckedSpec<std::int64_t> kGrouped("%'12d");
constexpr valio::Spec kGroupedBuilt = [] {
  valio::Spec spec;
  kGrouped.build(spec);
  return spec;
}();
static_assert(kGrouped.common() == nullptr && kGroupedBuilt.accepted() &&
              kGroupedBuilt.code == valio::codes::kInt64 && kGroupedBuilt.conversion.width == 12);

// A bare spec's Spec is a constant of its own, which the call refers to (a null pointer would not
// compile here).
constexpr const valio::Spec* kBareReal = valio::detail::CheckedSpec<double>("lf").common();
static_assert(kBareReal->accepted() && kBareReal->code == valio::codes::kDouble &&
              kBareReal->conversion.letter == 'f');

// vpr and format of `v` under the constant `spec`, and under its text checked when the call runs.
template <typename V>
void expect_as_run_time(const V& v, valio::detail::SpecFor<V> spec) {
  const std::string_view text = spec.text().view();
  SCOPED_TRACE(std::string(text));
  StringOutput constant;
  StringOutput run_time;
  EXPECT_EQ(valio::vpr(constant, "x", v, spec), valio::vpr(run_time, "x", v, valio::runtime(text)));
  EXPECT_EQ(constant.text(), run_time.text());
  EXPECT_EQ(valio::format(v, spec), valio::format(v, valio::runtime(text)));
}

TEST(TypedCxx20Test, ConstantSpecsWriteAsRunTimeOnes) {
  expect_as_run_time(2000.0 / 3, "lf");
  expect_as_run_time(-1234.5, "%12.3lf kW\n");
  expect_as_run_time(12.5, "100%% at %%%6.2lf %%\n");
  expect_as_run_time(-60.0, "lf psi");
  expect_as_run_time(std::int32_t{42}, "%%%d%%");
  expect_as_run_time(0.0125, "le");
  expect_as_run_time(2.5f, "f");
  expect_as_run_time(std::int32_t{-1234567}, "ld");
  expect_as_run_time(INT64_MIN, "d");
  expect_as_run_time(UINT64_MAX, "u");
  expect_as_run_time(std::int64_t{1234567}, "%'012d");
  expect_as_run_time(std::int16_t{-32768}, "hd");
  expect_as_run_time('q', "c");
  expect_as_run_time(std::string("boiler"), "%-9s|");
  expect_as_run_time(std::string_view("feed"), "%6s");
  const char name[8] = "piston";
  expect_as_run_time(name, "s");
}

// The same for the K-th common spec of V's code (a bare letter, its length modifier, a newline).
template <typename V, std::size_t K>
void expect_common_spec_as_run_time(const V& v) {
  using valio::detail::Variable;
  static constexpr valio::detail::CommonText kText =
      valio::detail::common_text(valio::detail::kCommonTextsFor<Variable<V>::code>.index[K]);
  expect_as_run_time<V>(v, kText.view());
}

template <typename V, std::size_t... K>
void expect_common_specs_as_run_time(const V& v, std::index_sequence<K...>) {
  (expect_common_spec_as_run_time<V, K>(v), ...);
}

template <typename V>
void expect_common_specs_as_run_time(const V& v) {
  constexpr std::size_t kCount =
      valio::detail::kCommonTextsFor<valio::detail::Variable<V>::code>.count;
  static_assert(kCount > 0);
  expect_common_specs_as_run_time(v, std::make_index_sequence<kCount>());
}

TEST(TypedCxx20Test, EveryCommonSpecWritesAsItsTextCheckedWhenTheCallRuns) {
  expect_common_specs_as_run_time(-2000.0 / 3);
  expect_common_specs_as_run_time(1234.5f);
  expect_common_specs_as_run_time(std::int32_t{-1234567});
  expect_common_specs_as_run_time(std::uint8_t{255});
  expect_common_specs_as_run_time(std::int16_t{-32768});
  expect_common_specs_as_run_time(UINT64_MAX);
  expect_common_specs_as_run_time('q');
  const char name[8] = "piston";
  expect_common_specs_as_run_time(name);
}

TEST(TypedCxx20Test, ATextArrayWithoutItsTerminatorIsRefusedWhenTheCallRuns) {
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  StringOutput out;
  EXPECT_FALSE(valio::vpr(out, "x", unterminated, "s"));
  StringOutput run_time;
  EXPECT_FALSE(valio::vpr(run_time, "x", unterminated, valio::runtime("s")));
  EXPECT_EQ(out.text(), run_time.text());
  EXPECT_EQ(valio::format(unterminated, "s"), valio::format(unterminated, valio::runtime("s")));
}

TEST(TypedCxx20Test, VinWithAConstantSpec) {
  const char* const replies =
      "75.5\n\n1e999\nabc\n"
      "12345678901234567890123456789012345678901\n";
  StringInput constant_in(replies);
  StringInput run_time_in(replies);
  StringOutput constant_out;
  StringOutput run_time_out;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    double a = 1;
    double b = 1;
    const valio::VinResult constant =
        valio::VIN(constant_in, constant_out, "Steam pressure", a, "lf", 60, "psi");
    const valio::VinResult run_time =
        valio::VIN(run_time_in, run_time_out, "Steam pressure", b, valio::runtime("lf"), 60, "psi");
    EXPECT_EQ(constant.outcome, run_time.outcome);
    EXPECT_EQ(a, b);
  }
  EXPECT_EQ(constant_out.text(), run_time_out.text());
  std::int64_t count = 0;
  StringInput in("-9223372036854775808\n");
  StringOutput out;
  EXPECT_TRUE(valio::VIN(in, out, "Count", count, "d", 7, ""));
  EXPECT_EQ(count, INT64_MIN);
  EXPECT_EQ(out.text(), "Count [7] ? ");
}

}  // namespace
