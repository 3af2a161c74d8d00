// SPDX-License-Identifier: MIT
// The CSV table: engines in, results out, broken lines reported and skipped.
#include "csv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole input at once, or one byte at a time: the answer must not depend on how it comes.
steamhp::CsvText table(const std::string& input, bool byte_by_byte, bool& skipped) {
  // False leaves the kilowatt columns out, so rows and header end at total_hp as kHeader does;
  // KilowattColumns covers true.
  steamhp::CsvTable t(false);
  steamhp::CsvText text;
  // feed() writes rows without a header, so the header is put in first to make the text comparable
  // with kHeader plus the rows of a case.
  text.out = t.header();
  if (byte_by_byte) {
    // The view covers one byte of a loop variable that the next round overwrites, so the table has
    // to keep its own copy of an unfinished line. Quotes, CRLF pairs and the three-byte mark are
    // all split between calls this way.
    for (char c : input) t.feed(std::string_view(&c, 1), text);
  } else {
    t.feed(input, text);
  }
  // Ends the input, which is what gets a last line without a newline written, such as
  // "7,8,9,10,11" in the table below. The skipped flag is read afterwards so that it covers that
  // line too.
  t.finish(text);
  skipped = t.skipped_a_line();
  return text;
}

const std::string kHeader =
    "pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,primary_hp,secondary_hp,total_hp\n";

// The rows follow P x L x A x N / 33,000 with the stroke in feet: for 100,12,200,8,2 that is 100 x
// 1 x 50.2655 x 200 / 33,000 = 30.4639 at the primary end. A rod wider than the piston, as in
// 7,8,9,10,11, gives a negative secondary figure and is not an error.
TEST(CsvTest, Table) {
  const struct {
    const char* name;
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // after it, so "\xbf" run together with "100" would not be the byte meant.
    std::string input;
    std::string out;  // after the header
    // Line numbers start at 1 and count good lines as well, so bad lines either side of a good one
    // are reported as 1 and 3. An empty text also means that no line was skipped.
    std::string err;
  } cases[] = {
      {"Grouped figures in quotes, and a comma that starts no group",
       "\"1,500\",12,\"1,000\",8,\"1,5\"\n", "1500,12,1000,8,1,2284.7947,2249.0947,4533.8894\n",
       ""},
      {"Empty and missing fields take the prompts' defaults",
       ",,,,\n"
       "100,12\n",
       "60,1.5,1000,1.5,0.25,0.4016,0.3905,0.7921\n"
       "100,12,1000,1.5,0.25,5.3550,5.2062,10.5612\n",
       ""},
      {"Units after the figures, blanks around them", "80psi, 12 in ,200,8in, 2in\n",
       "80,12,200,8,2,24.3711,22.8479,47.2191\n", ""},
      {"A first line without numbers is a header; a later one is an engine of defaults",
       "pressure,stroke,spm,bore,rod\n"
       "100,12,200,8,2\n"
       "pressure,stroke,spm,bore,rod\n",
       "100,12,200,8,2,30.4639,28.5599,59.0239\n"
       "60,1.5,1000,1.5,0.25,0.4016,0.3905,0.7921\n",
       ""},
      {"A first line with a number in it is an engine", "psi,12,200,8,2\n",
       "60,12,200,8,2,18.2784,17.1360,35.4143\n", ""},
      {"Six fields, a trailing comma's included, are skipped; the good lines written",
       "1,2,3,4,5,6\n"
       "100,12,200,8,2\n"
       "1,2,3,4,5,\n",
       "100,12,200,8,2,30.4639,28.5599,59.0239\n",
       "steamhp: line 1: more than 5 fields; line skipped\n"
       "steamhp: line 3: more than 5 fields; line skipped\n"},
      {"Broken quotes: unclosed, inside a field, text after the closing one",
       "\"100,12,200,8,2\n"
       "1\"00,12,200,8,2\n"
       "\"100\"x,12,200,8,2\n"
       "100,12,200,8,0\n",
       "100,12,200,8,0,30.4639,0.0000,30.4639\n",
       "steamhp: line 1: broken quote; line skipped\n"
       "steamhp: line 2: broken quote; line skipped\n"
       "steamhp: line 3: broken quote; line skipped\n"},
      {"Quoted fields: blanks around them, a doubled quote inside",
       " \"100\" ,\"12\",200,8,\"2\"\"\"\n", "100,12,200,8,2,30.4639,28.5599,59.0239\n", ""},
      {"CRLF line ends, an empty line, and a UTF-8 byte order mark",
       "\xef\xbb\xbf"
       "100,12,200,8,2\r\n"
       "\r\n"
       "\n"
       "60,1.5,1000,1.5,0.25\r\n",
       "100,12,200,8,2,30.4639,28.5599,59.0239\n"
       "60,1.5,1000,1.5,0.25,0.4016,0.3905,0.7921\n",
       ""},
      {"No final line end",
       "100,12,200,8,2\n"
       "7,8,9,10,11",
       "100,12,200,8,2,30.4639,28.5599,59.0239\n"
       "7,8,9,10,11,0.1000,-0.0210,0.0790\n",
       ""},
      {"Values written with the decimals they need, never grouped",
       "0.1,1234567.25,1e3,0.333333333333,-2\n",
       "0.1,1234567.25,1000,0.333333333,-2,27.2061,-952.2149,-925.0088\n", ""},
  };
  for (const auto& c : cases) {
    for (bool byte_by_byte : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byte_by_byte ? ", byte by byte" : ""));
      bool skipped = false;
      const steamhp::CsvText text = table(c.input, byte_by_byte, skipped);
      EXPECT_EQ(text.out, kHeader + c.out);
      EXPECT_EQ(text.err, c.err);
      // The flag has to agree with the messages: set when a line was reported, clear otherwise.
      EXPECT_EQ(skipped, !c.err.empty());
    }
  }
}

// A kilowatt figure is the horsepower times 0.745699872, so 30.4639 hp gives 22.7169 kW. Totals
// are rounded from the unrounded sum: the printed 22.7169 and 21.2971 add up to 44.0140, yet the
// total reads 44.0141.
TEST(CsvTest, KilowattColumns) {
  steamhp::CsvTable t(true);
  steamhp::CsvText text;
  t.feed("100,12,200,8,2\n", text);
  EXPECT_EQ(t.header(),
            "pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,primary_hp,secondary_hp,"
            "total_hp,primary_kw,secondary_kw,total_kw\n");
  // The row is there without finish() because the newline completed the line.
  EXPECT_EQ(text.out, "100,12,200,8,2,30.4639,28.5599,59.0239,22.7169,21.2971,44.0141\n");
}

}  // namespace
