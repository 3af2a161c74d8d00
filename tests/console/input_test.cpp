#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace {

std::vector<std::string> read_lines(const std::string& input, std::size_t cap, int count) {
  console::StringInput in(input);
  std::vector<std::string> lines;
  std::vector<char> buf(cap);
  for (int i = 0; i < count; ++i) {
    std::size_t n = in.read_line(buf.data(), cap);
    EXPECT_EQ(buf[n], '\0');
    lines.emplace_back(buf.data(), n);
  }
  return lines;
}

struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;  // the first lines read, capacity 8
};

TEST(InputTest, ReadsReplyLines) {
  const LineCase cases[] = {
      {"plain lines", "a\nbc\n", {"a", "bc", ""}},
      {"empty lines", "\n\nx\n", {"", "", "x"}},
      {"CRLF ends", "75\r\n1.5\r\n", {"75", "1.5", ""}},
      {"lone CR kept inside", "a\rb\n", {"a\rb", ""}},
      {"no newline at the end", "12", {"12", "", ""}},
      {"end of input is empty for ever", "", {"", "", ""}},
      {"long line cut, rest dropped", "0123456789abc\nnext\n", {"0123456", "next", ""}},
      {"CR beyond the cut is dropped too", "0123456789\r\nz\n", {"0123456", "z"}},
      {"line of exactly capacity - 1", "0123456\nq\n", {"0123456", "q"}},
      {"NUL bytes are kept", std::string("a\0b\n", 4), {std::string("a\0b", 3), ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_lines(c.input, 8, static_cast<int>(c.lines.size())), c.lines);
  }
}

TEST(InputTest, LineLongerThanTheReadBufferIsDroppedWhole) {
  std::string input(100000, 'x');
  input += "\n42\n";
  EXPECT_EQ(read_lines(input, 40, 3), (std::vector<std::string>{std::string(39, 'x'), "42", ""}));
}

TEST(InputTest, ReadReplyFlushesOutputFirst) {
  struct Recorder : console::Output {
    void write(std::string_view b) override { pending += b; }
    void flush() override {
      flushed += pending;
      pending.clear();
    }
    std::string pending, flushed;
  } out;
  console::StringInput in("yes\n");
  console::redirect(&out, &in);
  console::write("Prompt ? ");
  char line[40];
  console::read_reply(line, sizeof line);
  console::redirect(nullptr, nullptr);
  EXPECT_EQ(out.flushed, "Prompt ? ");
  EXPECT_STREQ(line, "yes");
}

TEST(InputTest, NoReplyIsReadOnceOutputHasFailed) {
  struct Failed : console::StringOutput {
    int error() const override { return 28; }
  } out;
  console::StringInput in("yes\n");
  console::redirect(&out, &in);
  char line[40] = "stale";
  std::size_t n = console::read_reply(line, sizeof line);
  char rest[40];
  std::size_t left = in.read_line(rest, sizeof rest);
  console::redirect(nullptr, nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(std::string(rest, left), "yes");  // still unread
}

}  // namespace
