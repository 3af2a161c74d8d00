// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/stdout_to_file.h"
#include "valio/console.h"

namespace {

std::vector<std::string> read_lines(valio::console::Input& in, std::size_t cap, int count) {
  std::vector<std::string> lines;
  std::vector<char> buf(cap);
  for (int i = 0; i < count; ++i) {
    std::size_t n = in.read_line(buf.data(), cap);
    EXPECT_EQ(buf[n], '\0');
    lines.emplace_back(buf.data(), n);
  }
  return lines;
}

std::vector<std::string> read_lines(const std::string& input, std::size_t cap, int count) {
  valio::console::StringInput in(input);
  return read_lines(in, cap, count);
}

// The same lines read from a C stream holding `input`, each read followed by the byte the stream
// gives next, as the caller's own fgetc would see it ("" at the end).
std::vector<std::string> read_stream_lines(const std::string& input, std::size_t cap, int count) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return {"no temporary file"};
  std::fwrite(input.data(), 1, input.size(), file);
  std::rewind(file);
  valio::console::FileInput in(file);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(read_lines(in, cap, 1)[0]);
    int next = std::fgetc(file);
    if (next != EOF) std::ungetc(next, file);
    lines.push_back(next == EOF ? "" : std::string(1, static_cast<char>(next)));
  }
  std::fclose(file);
  return lines;
}

// `lines` with the byte that follows each of them in `input`, where the next line starts.
std::vector<std::string> with_next_bytes(const std::vector<std::string>& lines,
                                         const std::string& input) {
  std::vector<std::string> expected;
  std::size_t at = 0;
  for (const std::string& line : lines) {
    expected.push_back(line);
    std::size_t newline = input.find('\n', at);
    at = newline == std::string::npos ? input.size() : newline + 1;
    expected.push_back(at < input.size() ? input.substr(at, 1) : "");
  }
  return expected;
}

// The number of expected lines also sets the number of reads: a final "" asks for one read past
// the last line and expects it to be empty.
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
      {"CR kept at the cut: the line went on", "012345\r89\nz\n", {"012345\r", "z"}},
      {"line of exactly capacity - 1", "0123456\nq\n", {"0123456", "q"}},
      {"NUL bytes are kept", std::string("a\0b\n", 4), {std::string("a\0b", 3), ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_lines(c.input, 8, static_cast<int>(c.lines.size())), c.lines);
    // A C stream's lines are the same, and it is read no further than each line.
    EXPECT_EQ(read_stream_lines(c.input, 8, static_cast<int>(c.lines.size())),
              with_next_bytes(c.lines, c.input));
  }
}

// A stream's buffered line is copied in one run, short ones by hand in overlapping words: lines of
// every length up to past the longest so copied, each of distinct bytes, arrive whole.
TEST(InputTest, StreamLinesOfEveryShortLengthArriveWhole) {
  std::string input;
  std::vector<std::string> lines;
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string line;
    for (std::size_t i = 0; i < n; ++i) line += static_cast<char>('a' + i);
    input += line + "\n";
    lines.push_back(line);
  }
  EXPECT_EQ(read_stream_lines(input, 64, static_cast<int>(lines.size())),
            with_next_bytes(lines, input));
}

TEST(InputTest, LineLongerThanTheReadBufferIsDroppedWhole) {
  std::string input(100000, 'x');
  input += "\n42\n";
  const std::vector<std::string> lines{std::string(39, 'x'), "42", ""};
  EXPECT_EQ(read_lines(input, 40, 3), lines);
  EXPECT_EQ(read_stream_lines(input, 40, 3), with_next_bytes(lines, input));
}

TEST(InputTest, ReadReplyFlushesOutputFirst) {
  // Bytes reach flushed only through flush(), so a prompt that was written but not flushed before
  // the read would be missing there.
  struct Recorder : valio::console::Output {
    void write(std::string_view b) override { pending += b; }
    void flush() override {
      flushed += pending;
      pending.clear();
    }
    std::string pending, flushed;
  } out;
  valio::console::StringInput in("yes\n");
  valio::console::redirect(&out, &in);
  valio::console::write("Prompt ? ");
  char line[40];
  valio::console::read_reply(line, sizeof line);
  // Undone before out and in go out of scope, so the console does not keep pointers to dead
  // locals.
  valio::console::redirect(nullptr, nullptr);
  EXPECT_EQ(out.flushed, "Prompt ? ");
  EXPECT_STREQ(line, "yes");
}

TEST(InputTest, NoReplyIsReadOnceOutputHasFailed) {
  struct Failed : valio::console::StringOutput {
    // A nonzero error is what tells read_reply that the output has failed.
    int error() const override { return 28; }
  } out;
  valio::console::StringInput in("yes\n");
  valio::console::redirect(&out, &in);
  // The old content shows that read_reply empties the buffer even when it reads nothing.
  char line[40] = "stale";
  std::size_t n = valio::console::read_reply(line, sizeof line);
  char rest[40];
  // Reads straight from the input, past read_reply, to see that the reply was not consumed.
  std::size_t left = in.read_line(rest, sizeof rest);
  valio::console::redirect(nullptr, nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(std::string(rest, left), "yes");  // still unread
}

// Records what reaches it, each write and each lock apart.
struct EventLog : valio::console::Output {
  void write(std::string_view b) override {
    // The lock state is part of the event, so a piece written before lock() or after unlock()
    // would not match.
    events.push_back((locked ? "locked write " : "write ") + std::to_string(b.size()));
    text += b;
  }
  void lock() override {
    events.push_back("lock");
    locked = true;
  }
  void unlock() override {
    events.push_back("unlock");
    locked = false;
  }
  std::vector<std::string> events;
  std::string text;
  bool locked = false;
};

// Up to 512 bytes are gathered into one write: 500 + 12 fits, 500 + 13 does not. Once the text is
// too long, the output is locked, the gathered 500 bytes go first and the rest follows before the
// unlock, so other writers cannot get in between.
TEST(MessageTest, ReachesTheOutputInOneWriteOrLockedAcrossItsPieces) {
  const struct {
    const char* name;
    std::vector<std::size_t> pieces;  // sizes of the appended texts
    std::vector<std::string> events;
  } cases[] = {
      {"pieces that fit", {5, 3, 1}, {"write 9"}},
      {"pieces that just fit", {500, 12}, {"write 512"}},
      {"one byte more", {500, 13}, {"lock", "locked write 500", "locked write 13", "unlock"}},
      {"a piece longer than the buffer",
       {10, 2000, 4},
       {"lock", "locked write 10", "locked write 2000", "locked write 4", "unlock"}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog log;
    std::string expected;
    {
      // The message sends what it still holds when its scope ends, so the log is checked only
      // after the block.
      valio::console::Message message(log);
      for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        // Each piece has its own letter, so pieces sent in the wrong order would change the text.
        std::string piece(c.pieces[i], static_cast<char>('a' + i));
        message.append(piece);
        expected += piece;
      }
    }
    EXPECT_EQ(log.events, c.events);
    EXPECT_EQ(log.text, expected);
  }
}

TEST(MessageTest, PaddingOfAnyLength) {
  valio::console::StringOutput out;
  {
    valio::console::Message message(out);
    message.append("[");
    // 1000 spaces are more than the 512 bytes a message gathers, so the padding cannot go out in a
    // single gathered write.
    message.append_spaces(1000);
    message.append("]");
  }
  EXPECT_EQ(out.text(), "[" + std::string(1000, ' ') + "]");
}

// Short pieces are copied by hand in overlapping words: every length up to past the longest so
// copied, each piece of distinct bytes, arrives whole and in place.
TEST(MessageTest, PiecesOfEveryShortLengthArriveWhole) {
  valio::console::StringOutput out;
  std::string expected;
  {
    valio::console::Message message(out);
    for (std::size_t n = 0; n <= 40; ++n) {
      std::string piece;
      for (std::size_t i = 0; i < n; ++i) piece += static_cast<char>('a' + i);
      message.append(piece);
      message.append("|");
      expected += piece + "|";
    }
  }
  EXPECT_EQ(out.text(), expected);
}

TEST(RedirectTest, GuardsPutBackTheStreamsUsedBefore) {
  valio::console::Output* process_output = &valio::console::out();
  valio::console::Input* process_input = &valio::console::in();
  valio::console::StringOutput outer_out, inner_out;
  valio::console::StringInput outer_in("outer\n"), inner_in("inner\n");
  char line[16];
  {
    valio::console::Redirect outer(&outer_out, &outer_in);
    {
      // When this guard ends it must bring back the outer pair, not the process's streams: the "2"
      // and the second read below depend on it.
      valio::console::Redirect inner(&inner_out, &inner_in);
      valio::console::write("1");
      valio::console::in().read_line(line, sizeof line);
      EXPECT_STREQ(line, "inner");
    }
    valio::console::write("2");
    valio::console::in().read_line(line, sizeof line);
    EXPECT_STREQ(line, "outer");
  }
  EXPECT_EQ(inner_out.text(), "1");
  EXPECT_EQ(outer_out.text(), "2");
  EXPECT_EQ(&valio::console::out(), process_output);
  EXPECT_EQ(&valio::console::in(), process_input);
}

// The process's own output, put on a file, keeps its text since the last newline; a redirected
// output does not touch it.
TEST(PendingLineTest, IsTheProcessOutputSinceItsLastNewline) {
  const std::string long_line(300, 'x');
  const struct {
    const char* name;
    std::vector<std::string> writes;
    // At most the last 256 bytes are kept. In the last case 3 + 254 + 1 = 258 bytes follow the
    // newline, so the a and b fall off the front.
    std::string pending;
  } cases[] = {
      {"a prompt in pieces",
       {"\n", "Steam pressure [", "60", " psi] ? "},
       "Steam pressure [60 psi] ? "},
      {"a newline inside a write", {"ab\ncd", "e"}, "cde"},
      {"a finished line", {"abc\n"}, ""},
      {"the last 256 bytes of a long line", {"\n", long_line}, std::string(256, 'x')},
      {"a long line in pieces",
       {"\nabc", std::string(254, 'y'), "z"},
       "c" + std::string(254, 'y') + "z"},
  };
  // Nothing is checked while standard output is on the file, where a failure report would go.
  std::vector<std::string> pending;
  std::string written;
  {
    testing_support::StdoutToFile capture("pending_line.out");
    for (const auto& c : cases) {
      // The cases share one output and follow each other on it. Each contains a newline, which
      // cuts off what the case before left pending.
      for (const std::string& w : c.writes) {
        valio::console::write(w);
        written += w;
      }
      // Stored as a string of its own, because the next write changes the pending line.
      pending.emplace_back(valio::console::pending_line());
    }
    valio::console::write("\nshown");
    {
      valio::console::StringOutput elsewhere;
      valio::console::Redirect redirect(&elsewhere, nullptr);
      // The newline here would end the pending "shown" if redirected text were counted.
      valio::console::write("not shown\n");
    }
    pending.emplace_back(valio::console::pending_line());
    valio::console::write("\n");
    written += "\nshown\n";
    EXPECT_EQ(capture.text(), written);
  }
  // pending holds one entry more than cases, the one taken after the redirect, which is checked on
  // its own below.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(pending[i], cases[i].pending);
  }
  EXPECT_EQ(pending.back(), "shown");
}

}  // namespace
