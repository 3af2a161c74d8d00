// SPDX-License-Identifier: MIT
// Replies scanned into every type of variable, directly and through a prompt: an accepted reply
// stores exactly what the C library's own scan gives, anything else stores the default, a text
// takes at most 39 characters, and no byte round the variable changes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../tests/support/comma_locale.h"
#include "../tests/support/console_capture.h"
#include "../tests/support/reference_scan.h"
#include "fuzz_support.h"
#include "valio/valio.h"

namespace {

struct Case {
  const char* spec;
  valio::TypeCode code;
};

// Bare and full specs of every type code, one with literal text after it, and a few that a prompt
// refuses.
constexpr Case kCases[] = {
    {"c", 0},      {"%c", 0},   {"%3c", 0}, {"s", 1},         {"%s", 1},   {"%10s", 1}, {"hd", 2},
    {"hi", 2},     {"%hhd", 2}, {"hu", 3},  {"%hu", 3},       {"d", 4},    {"i", 4},    {"%5d", 4},
    {"u", 5},      {"%u", 5},   {"ld", 6},  {"li", 6},        {"%lld", 6}, {"lu", 7},   {"%9lu", 7},
    {"f", 8},      {"e", 8},    {"g", 8},   {"%8.2f", 8},     {"lf", 9},   {"le", 9},   {"Lg", 9},
    {"%8.2lf", 9}, {"lf\n", 9}, {"x", -1},  {"%.2lf psi", 9}, {"%d%d", 4}, {"%*d", 4},
};

constexpr std::size_t kGuard = 16;
using valio::kTextCapacity;  // what a text variable receiving a reply must hold

std::size_t width_of(valio::TypeCode code) {
  return code == 1 ? kTextCapacity : fuzz::width_of(code);
}

// A variable's bytes, in the machine's order.
using VariableBytes = std::vector<std::uint8_t>;

// The low `width` bytes of `v` as a variable of that width holds them, in the machine's order.
VariableBytes low_bytes(std::uint64_t v, std::size_t width) {
  const auto b1 = static_cast<std::uint8_t>(v);
  const auto b2 = static_cast<std::uint16_t>(v);
  const auto b4 = static_cast<std::uint32_t>(v);
  const void* low = width == 1 ? static_cast<const void*>(&b1)
                    : width == 2 ? static_cast<const void*>(&b2)
                    : width == 4 ? static_cast<const void*>(&b4)
                                 : static_cast<const void*>(&v);
  VariableBytes out(width);
  std::memcpy(out.data(), low, width);
  return out;
}

template <typename T>
VariableBytes bytes_of(T v) {
  VariableBytes out(sizeof v);
  std::memcpy(out.data(), &v, sizeof v);
  return out;
}

// The default as the variable stores it: through a 64-bit integer truncated toward zero
// (NaN 0, saturated beyond its range) for the integers, rounded for a float.
VariableBytes reference_default(valio::TypeCode code, double d) {
  if (code == 9) return bytes_of(d);
  if (code == 8) return bytes_of(static_cast<float>(d));
  std::int64_t t;
  if (std::isnan(d)) {
    t = 0;
  } else if (d >= 0x1p63) {
    t = std::numeric_limits<std::int64_t>::max();
  } else if (d < -0x1p63) {
    t = std::numeric_limits<std::int64_t>::min();
  } else {
    t = static_cast<std::int64_t>(d);
  }
  return low_bytes(static_cast<std::uint64_t>(t), width_of(code));
}

// What the C library's scan makes of `reply` for a number or character variable, through a wide
// temporary, a number's digit groups dropped first, a real's held to the library's rules where C
// libraries differ; nothing when it converts no item.
std::optional<VariableBytes> reference_scan(valio::TypeCode code, const char* line) {
  const std::string number_text = fuzz::ungrouped(line);
  const char* reply = code == 0 ? line : number_text.c_str();
  return fuzz::in_c_locale([&]() -> std::optional<VariableBytes> {
    switch (code) {
      case 0: {
        char c;
        if (std::sscanf(reply, "%c", &c) != 1) return std::nullopt;
        return bytes_of(c);
      }
      case 2:
      case 4:
      case 6: {
        long long v;
        if (std::sscanf(reply, "%lld", &v) != 1) return std::nullopt;
        return low_bytes(static_cast<std::uint64_t>(v), width_of(code));
      }
      case 3:
      case 5:
      case 7: {
        unsigned long long v;
        if (std::sscanf(reply, "%llu", &v) != 1) return std::nullopt;
        return low_bytes(v, width_of(code));
      }
      case 8: {
        float v;
        if (!testing_support::reference_scan_real(reply, v)) return std::nullopt;
        return bytes_of(v);
      }
      default: {
        double v;
        if (!testing_support::reference_scan_real(reply, v)) return std::nullopt;
        return bytes_of(v);
      }
    }
  });
}

// A variable of `width` bytes between guard bands, alone in a heap block of exactly that size,
// so that a write past the guards is caught by the address sanitizer as well.
class GuardedVariable {
 public:
  GuardedVariable(std::size_t width, std::uint8_t guard, std::uint8_t fill)
      : width_(width), block_(new std::uint8_t[kGuard + width + kGuard]) {
    std::memset(block_.get(), guard, kGuard);
    std::memset(address(), fill, width);
    std::memset(address() + width, static_cast<std::uint8_t>(~guard), kGuard);
    guard_ = guard;
  }

  std::uint8_t* address() { return block_.get() + kGuard; }
  VariableBytes value() { return VariableBytes(address(), address() + width_); }
  char* text() { return reinterpret_cast<char*>(address()); }

  void check_guards(const char* what) {
    for (std::size_t i = 0; i < kGuard; ++i) {
      fuzz::check(block_[i] == guard_, "nothing before the variable changes", what);
      fuzz::check(address()[width_ + i] == static_cast<std::uint8_t>(~guard_),
                  "nothing after the variable changes", what);
    }
  }

 private:
  std::size_t width_;
  std::unique_ptr<std::uint8_t[]> block_;
  std::uint8_t guard_;
};

std::string shown(const VariableBytes& s) {
  return fuzz::escaped({reinterpret_cast<const char*>(s.data()), s.size()});
}

void check_stored(GuardedVariable& var, const VariableBytes& expected, const std::string& what) {
  VariableBytes got = var.value();
  if (got != expected) {
    fuzz::fail("the variable holds the value the scan rules give",
               what + " stored " + shown(got) + ", expected " + shown(expected));
  }
}

// Fills the variable with its starting content: a text of up to 39 characters, or a byte.
void set_initial(GuardedVariable& var, valio::TypeCode code, fuzz::Bytes& in) {
  if (code != 1) return;
  std::size_t n = in.byte() % kTextCapacity;
  std::string_view initial = in.take(n);
  for (std::size_t i = 0; i < initial.size(); ++i) var.text()[i] = initial[i] ? initial[i] : '?';
  var.text()[initial.size()] = '\0';
}

// The text a text variable holds after `reply`: the reply cut to 39 characters, or, for an
// empty reply, what it held before.
std::string reference_text(const std::string& before, const char* reply) {
  std::size_t n = strnlen(reply, kTextCapacity - 1);
  return n == 0 ? before : std::string(reply, n);
}

void check_text(GuardedVariable& var, const std::string& expected, const std::string& what) {
  std::size_t n = strnlen(var.text(), kTextCapacity);
  fuzz::check(n < kTextCapacity, "a text variable receives at most 39 characters", what);
  if (std::string(var.text(), n) != expected) {
    fuzz::fail("a text reply is stored cut to 39", what + " holds " + fuzz::escaped(var.text()) +
                                                       ", expected " + fuzz::escaped(expected));
  }
}

void check_scan_reply(const Case& c, const std::string& reply, GuardedVariable& var) {
  const std::string what = std::string("scan_reply(") + fuzz::escaped(reply.substr(0, 80)) +
                           ", code " + std::to_string(c.code) + ")";
  if (c.code == 1) {
    std::string before = var.text();
    bool stored = valio::scan_reply(reply.c_str(), var.address(), 1);
    fuzz::check(stored == (reply.c_str()[0] != '\0'), "a non-empty text is taken", what);
    check_text(var, reference_text(before, reply.c_str()), what);
  } else {
    VariableBytes before = var.value();
    std::optional<VariableBytes> expected = reference_scan(c.code, reply.c_str());
    bool stored = valio::scan_reply(reply.c_str(), var.address(), c.code);
    fuzz::check(stored == expected.has_value(), "a reply is taken when the scan converts it", what);
    check_stored(var, expected.value_or(before), what);
  }
  var.check_guards(what.c_str());
}

// Prompts for the variable with `input` as the whole of standard input.
void check_prompt(const Case& c, double deflt, std::string_view input, bool with_unit,
                  GuardedVariable& var) {
  const std::string what = std::string("VIN(") + fuzz::escaped(c.spec) + ") reading " +
                           fuzz::escaped(input.substr(0, 80));
  std::string_view rest = input;
  const std::string reply = fuzz::first_reply_line(rest);
  const std::string before_text = c.code == 1 ? var.text() : "";
  const VariableBytes before = var.value();
  const bool refused = c.code < 0 || !valio::accepts(c.spec);

  testing_support::ConsoleCapture console{std::string(input)};
  valio::VIN("Q", var.address(), c.spec, deflt, with_unit ? "u" : "");
  const std::string out = console.text();
  var.check_guards(what.c_str());

  char next_line[40];
  const std::string next(next_line, valio::console::in().read_line(next_line, sizeof next_line));
  if (refused) {
    std::string expected = std::string("Q [") + (c.code < 0 ? "cf ERROR\n" : "") + "VIN ERROR\n";
    fuzz::check(out == expected, "a refused spec writes only the error",
                what + " wrote " + fuzz::escaped(out));
    check_stored(var, before, what);
    fuzz::check(next == fuzz::first_reply_line(input), "a refused spec reads nothing", what);
    return;
  }
  fuzz::check(next == fuzz::first_reply_line(rest), "a prompt reads exactly one line", what);
  if (c.code == 1) {
    fuzz::check(out == "Q [" + before_text + "] ? ", "a text prompt shows the text",
                what + " wrote " + fuzz::escaped(out));
    check_text(var, reference_text(before_text, reply.c_str()), what);
    return;
  }
  const std::string closing = with_unit ? " u] ? " : "] ? ";
  fuzz::check(out.rfind("Q [", 0) == 0 && out.size() >= 3 + closing.size() &&
                  out.compare(out.size() - closing.size(), closing.size(), closing) == 0,
              "the prompt is the label, the default in brackets and the closing",
              what + " wrote " + fuzz::escaped(out));
  check_stored(
      var, reference_scan(c.code, reply.c_str()).value_or(reference_default(c.code, deflt)), what);
}

const bool kCommaLocale = testing_support::use_decimal_comma_locale();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kCommaLocale;
  fuzz::Bytes in(data, size);
  const Case& c = kCases[in.byte() % (sizeof kCases / sizeof kCases[0])];
  const std::uint8_t flags = in.byte();
  double deflt;
  std::string_view deflt_bytes = in.take(sizeof deflt);
  std::uint64_t bits = 0;
  std::memcpy(&bits, deflt_bytes.data(), deflt_bytes.size());
  std::memcpy(&deflt, &bits, sizeof deflt);
  const std::uint8_t guard = in.byte();
  const std::uint8_t fill = in.byte();
  const std::size_t width = width_of(c.code < 0 ? 4 : c.code);

  GuardedVariable direct(width, guard, fill);
  GuardedVariable prompted(width, guard, fill);
  fuzz::Bytes initial = in;
  set_initial(direct, c.code, initial);
  set_initial(prompted, c.code, in);

  const std::string input(in.rest());
  if (c.code >= 0) check_scan_reply(c, input, direct);
  check_prompt(c, deflt, input, flags & 1, prompted);
  return 0;
}
