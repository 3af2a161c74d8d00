// SPDX-License-Identifier: MIT
// The built program, run as a process with its replies on a pipe.
#include <gtest/gtest.h>

#include <string>

#include "../support/transcript.h"
#include "expect_run.h"
#include "process.h"

namespace {

using testing_support::all_defaults_dialogue;
using testing_support::results;
using testing_support::transcript;

e2e::RunResult run_steamhp(const std::string& input, e2e::RunOptions options = {}) {
  options.input = input;
  return e2e::run_steamhp(options);
}

// The fixture spelled out byte for byte, so that a wrong label, unit or default, which the
// transcripts built from the program's own prompt table would share, is seen end to end.
TEST(SteamhpE2eTest, AllDefaultsWordForWord) {
  ASSERT_FALSE(all_defaults_dialogue().empty());
  e2e::expect_run(run_steamhp("\n\n\n\n\n"), all_defaults_dialogue(), "", 0);
}

TEST(SteamhpE2eTest, TranscriptsOnAPipe) {
  const std::string full_engine = results("30.4639", "28.5599", "59.0239");
  const struct {
    const char* name;
    std::string input;
    std::string out;
  } cases[] = {
      {"all defaults", "\n\n\n\n\n", all_defaults_dialogue()},
      {"full engine", "100\n12\n200\n8\n2\n", transcript(full_engine)},
      {"CRLF replies", "100\r\n12\r\n200\r\n8\r\n2\r\n", transcript(full_engine)},
      {"no newline after the last reply", "100\n12\n200\n8\n2", transcript(full_engine)},
      {"80psi and abc", "80psi\nabc\n\n\n\n", transcript(results("0.5355", "0.5206", "1.0561"))},
      {"strokes per minute in digit groups", "\n\n1,500\n\n\n",
       transcript(results("0.6024", "0.5857", "1.1881"))},
      {"a 200-character reply is one reply", std::string(200, '1') + "\n\n\n\n\n",
       // The first 39 digits are the pressure; the rest of the line is dropped.
       transcript(results("743748260793039807339223638368845824.0000",
                          "723088586882121985721816562966462464.0000",
                          "1466836847675161793061040201335308288.0000"))},
      {"end of input at once", "", all_defaults_dialogue()},
      {"end of input after the first prompt", "\n", all_defaults_dialogue()},
      {"end of input after the second prompt", "\n\n", all_defaults_dialogue()},
      {"end of input after the third prompt", "\n\n\n", all_defaults_dialogue()},
      {"end of input after the fourth prompt", "\n\n\n\n", all_defaults_dialogue()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::expect_run(run_steamhp(c.input), c.out, "", 0);
  }
}

TEST(SteamhpE2eTest, PipedOutputHasNoControlSequences) {
  e2e::RunOptions options;
  options.env = {"TERM=xterm-256color"};
  e2e::RunResult r = run_steamhp("\n\n\n\n\n", options);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  e2e::expect_run(r, all_defaults_dialogue(), "", 0);
}

TEST(SteamhpE2eTest, LibraryOutputIsWrittenAtExitWithoutAnExplicitFlush) {
  const std::string program = e2e::library_user("exits_without_flushing");
  if (program.empty()) GTEST_SKIP() << e2e::kLibraryUserSkip;
  e2e::expect_run(e2e::run(program, {}), "Total = 2.5\n", "", 0);
}

}  // namespace
