// SPDX-License-Identifier: MIT
// The caller's errno survives every call, whatever the C library's conversions and reads set on
// the way (ERANGE from an overflowing reply, EBADF from a closed standard input).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "../support/console_capture.h"
#include "../support/stdout_to_file.h"
#include "valio/valio.h"

namespace {

using testing_support::ConsoleCapture;

// Not an errno any call sets.
constexpr int kCallersErrno = 12345;

void expect_errno_kept(const char* name, const std::function<void()>& call) {
  SCOPED_TRACE(name);
  errno = kCallersErrno;
  call();
  EXPECT_EQ(errno, kCallersErrno);
}

TEST(ErrnoTest, KeptAcrossVprAndVin) {
  double d = 1.5e300;
  std::int32_t l = 1234567;
  const struct {
    const char* name;
    std::string input;
    std::function<void()> call;
  } cases[] = {
      {"vpr of a double", "", [&] { valio::vpr("x", &d, "lf"); }},
      {"vpr in engineering form", "", [&] { valio::vpr("x", &d, "le"); }},
      {"vpr of a refused spec", "", [&] { valio::vpr("x", &d, "%n"); }},
      {"VIN, a real too large", "1e999\n", [&] { valio::VIN("x", &d, "lf", 1, ""); }},
      {"VIN, a real too small", "1e-999\n", [&] { valio::VIN("x", &d, "lf", 1, ""); }},
      {"VIN, an integer too large", "99999999999999999999\n",
       [&] { valio::VIN("x", &l, "ld", 1, ""); }},
      {"VIN at the end of input", "", [&] { valio::VIN("x", &d, "lf", 1, ""); }},
      {"VIN of a refused spec", "", [&] { valio::VIN("x", &d, "x", 1, ""); }},
  };
  for (const auto& c : cases) {
    ConsoleCapture capture(c.input);
    expect_errno_kept(c.name, c.call);
  }
}

// The process's own standard output, a file here: its writes and flushes leave errno alone too.
TEST(ErrnoTest, KeptAcrossWritesToTheProcesssOutput) {
  testing_support::StdoutToFile capture("errno_test.out");
  double d = 1234.5;
  expect_errno_kept("vpr to stdout", [&] { valio::vpr("x", &d, "lf\n"); });
  expect_errno_kept("VIN's prompt to stdout", [&] {
    valio::console::StringInput reply("7\n");
    valio::console::Redirect from_memory(nullptr, &reply);
    valio::VIN("x", &d, "lf", 1, "");
  });
  EXPECT_EQ(capture.text(), "x = 1,234.5\nx [1] ? ");
}

// The process's own standard input, closed: the read fails with EBADF, which is the end of input
// to the dialogue and none of the caller's business.
TEST(ErrnoTest, KeptWhenStandardInputIsClosed) {
  valio::console::StringOutput out;
  valio::console::Redirect to_memory(&out, nullptr);
  std::fflush(stdin);
  int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ::close(STDIN_FILENO);
  double d = 0;
  expect_errno_kept("VIN on a closed stdin", [&] { valio::VIN("x", &d, "lf", 7, ""); });
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  std::clearerr(stdin);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(out.text(), "x [7] ? ");
}

}  // namespace
