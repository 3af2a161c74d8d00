// SPDX-License-Identifier: MIT
// vpr from several threads at once on the process's standard output, as printf may be used: no
// data race (run under ThreadSanitizer in CI) and every line whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "../support/stdout_to_file.h"
#include "valio/valio.h"

namespace {

using testing_support::StdoutToFile;

constexpr int kCallsPerThread = 20000;

std::map<std::string, int> count_lines(const std::string& text) {
  std::map<std::string, int> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++lines[text.substr(start, end - start)];
    start = end + 1;
  }
  return lines;
}

// One thread writes a short number line, the other a text longer than one call's buffer, which
// reaches the stream in several pieces.
TEST(ThreadsTest, ConcurrentVprLinesStayWhole) {
  static char long_text[1001];
  std::fill(long_text, long_text + 1000, 'b');
  const std::string number_line = "AAAAAAAAAA = 2.5";
  const std::string text_line = "BBBBBBBBBB = " + std::string(long_text);

  StdoutToFile capture(testing::TempDir() + "threads_test.out");
  std::thread numbers([] {
    double x = 2.5;
    for (int i = 0; i < kCallsPerThread; ++i) valio::vpr("AAAAAAAAAA", x, "lf\n");
  });
  std::thread texts([] {
    for (int i = 0; i < kCallsPerThread; ++i) valio::vpr("BBBBBBBBBB", long_text, "s\n");
  });
  numbers.join();
  texts.join();
  std::string text = capture.text();

  EXPECT_EQ(text.size(), kCallsPerThread * (number_line.size() + text_line.size() + 2));
  std::map<std::string, int> expected = {{number_line, kCallsPerThread},
                                         {text_line, kCallsPerThread}};
  EXPECT_TRUE(count_lines(text) == expected) << "lines were garbled or lost";
}

}  // namespace
