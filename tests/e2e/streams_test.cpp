// SPDX-License-Identifier: MIT
// Small library users, run as processes: valio's text among their own stdio and iostream output
// and input, and valio used before and after main.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "../support/temp_path.h"
#include "expect_run.h"
#include "process.h"

namespace {

const std::string kOrderedLines = "A = 2.5\nB\nC\nD\nE = 2.5\nF\nWaiting = 2.5\n";

class StreamsE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    if (e2e::library_user("stdio_order").empty()) GTEST_SKIP() << e2e::kLibraryUserSkip;
  }
  static std::string stdio_order() { return e2e::library_user("stdio_order"); }
  static std::string stdio_input() { return e2e::library_user("stdio_input"); }
  static std::string static_lifetime() { return e2e::library_user("static_lifetime"); }
};

TEST_F(StreamsE2eTest, OutputKeepsProgramOrder) {
  e2e::RunOptions on_pipe;
  e2e::RunOptions in_file;
  in_file.stdout_file = testing_support::process_temp_path("stdio_order.out");
  e2e::RunOptions on_terminal;
  on_terminal.stdout_terminal = true;
  const struct {
    const char* name;
    e2e::RunOptions options;
  } cases[] = {{"pipe", on_pipe}, {"file", in_file}, {"terminal", on_terminal}};
  for (const auto& c : cases) {
    if (c.options.stdout_terminal && !e2e::program_is_posix()) {
      e2e::note_skipped(c.name, e2e::kPosixOnly);
      continue;
    }
    SCOPED_TRACE(c.name);
    e2e::expect_run(e2e::run(stdio_order(), c.options), kOrderedLines, "", 0);
  }
}

// On a terminal each line shows when it is written, as printf's do, not when the program next
// reads a reply or ends: the program is stopped by a signal while it waits for input.
TEST_F(StreamsE2eTest, ATerminalShowsEachLineAtOnce) {
  if (!e2e::program_is_posix()) GTEST_SKIP() << e2e::kPosixOnly;
  e2e::RunOptions o;
  o.stdout_terminal = true;
  o.keep_input_open = true;
  o.signal = SIGTERM;
  o.signal_after = "Waiting = 2.5\n";
  o.timeout_ms = 5000;
  e2e::expect_run(e2e::run(stdio_order(), o), kOrderedLines, "", 128 + SIGTERM);
}

TEST_F(StreamsE2eTest, VinAndStdioReadsShareStandardInput) {
  e2e::RunOptions o;
  o.input = "12\nhello\n7\nworld\n9\n";
  e2e::expect_run(e2e::run(stdio_input(), o),
                  "First [1] ? Second [1] ? Third [1] ? \n12|hello\n7|world|9\n", "", 0);
}

TEST_F(StreamsE2eTest, WritesFromAGlobalConstructorAndDestructor) {
  e2e::expect_run(e2e::run(static_lifetime(), {}), "Before main = 1\nIn main = 2\nAfter main = 3\n",
                  "", 0);
}

}  // namespace
