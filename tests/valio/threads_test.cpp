// SPDX-License-Identifier: MIT
// vpr from several threads at once on the process's standard output, as printf may be used, and
// threads that each capture their own output: no data race (run under ThreadSanitizer in CI) and
// every line whole, in its own place.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

  StdoutToFile capture("threads_test.out");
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

// Each thread asks and writes through streams of its own, a memory sink and a C stream, while
// the other does the same: each finds its own text alone, and the process's output gets nothing.
TEST(ThreadsTest, ThreadsCaptureTheirOwnOutput) {
  constexpr int kCalls = 2000;
  struct Captured {
    std::string memory;
    std::string file;
  };
  auto run = [](const std::string& label, Captured& captured) {
    std::string replies;
    for (int i = 0; i < kCalls; ++i) replies += std::to_string(i % 1000) + "\n";  // ungrouped
    valio::console::StringInput input(replies);
    valio::console::StringOutput output;
    std::FILE* file = std::tmpfile();
    for (int i = 0; i < kCalls; ++i) {
      double v = 0;
      valio::VIN(input, output, label, v, "lf", 0, "");
      valio::vpr(output, label, v, "lf\n");
      valio::vpr(file, label, v, "lf\n");
    }
    captured.memory = output.text();
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) captured.file += static_cast<char>(c);
    std::fclose(file);
  };
  auto expected = [](const std::string& label, bool with_prompts) {
    std::string text;
    for (int i = 0; i < kCalls; ++i) {
      if (with_prompts) text += label + " [0] ? ";
      text += label + " = " + std::to_string(i % 1000) + "\n";
    }
    return text;
  };

  StdoutToFile process_output("threads_capture_test.out");
  Captured a, b;
  std::thread first([&] { run("A", a); });
  std::thread second([&] { run("B", b); });
  first.join();
  second.join();
  EXPECT_EQ(process_output.text(), "");
  EXPECT_TRUE(a.memory == expected("A", true)) << "the first thread's capture holds other text";
  EXPECT_TRUE(b.memory == expected("B", true)) << "the second thread's capture holds other text";
  EXPECT_TRUE(a.file == expected("A", false)) << "the first thread's file holds other text";
  EXPECT_TRUE(b.file == expected("B", false)) << "the second thread's file holds other text";
}

// A prompt longer than a message's buffer reaches the output in parts, with the output locked
// across them: the lock is let go before the reply is read, so that the caller's printf and
// another thread's vpr both go on.
TEST(ThreadsTest, ALongPromptLetsGoOfTheOutput) {
  const std::string label(valio::console::Message::kCapacity + 88, 'L');
  StdoutToFile capture("threads_prompt_test.out");
  valio::console::StringInput input("7\n");
  double v = 0;
  valio::VIN(input, valio::console::out(), label, v, "lf", 1, "");
  std::printf("printf\n");
  std::atomic<bool> written{false};
  std::thread other([&] {
    valio::vpr("other", v, "lf\n");
    written = true;
  });
  for (int i = 0; i < 1000 && !written; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!written) {
    // The other thread waits for the lock for ever and cannot be joined.
    std::fprintf(stderr, "vpr from another thread still waits for the output after 10 s\n");
    std::_Exit(1);
  }
  other.join();
  EXPECT_EQ(capture.text(), label + " [1] ? printf\nother = 7\n");
}

// Threads that ask for replies from one C stream at once each take whole lines, and every line
// is taken once: a line is read in one locked operation, through the stream's own buffer.
TEST(ThreadsTest, RepliesFromOneStreamAreTakenWholeAndOnce) {
  constexpr int kThreads = 4;
  constexpr int kRepliesPerThread = 5000;
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // Lines of different lengths, so that a torn or doubled one reads as another value or none.
  for (int i = 0; i < kThreads * kRepliesPerThread; ++i) std::fprintf(file, "%d.5\n", i);
  std::rewind(file);

  std::vector<std::vector<double>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([file, &replies = taken[t]] {
      valio::console::FileInput input(file);
      valio::console::StringOutput prompts;
      for (int i = 0; i < kRepliesPerThread; ++i) {
        double v = -1;
        valio::VIN(input, prompts, "x", v, "lf", -1, "");
        replies.push_back(v);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::fclose(file);

  std::vector<double> all;
  for (const std::vector<double>& replies : taken)
    all.insert(all.end(), replies.begin(), replies.end());
  std::sort(all.begin(), all.end());
  std::vector<double> expected;
  for (int i = 0; i < kThreads * kRepliesPerThread; ++i) expected.push_back(i + 0.5);
  EXPECT_TRUE(all == expected) << "a reply line was torn, lost or taken twice";
}

}  // namespace
