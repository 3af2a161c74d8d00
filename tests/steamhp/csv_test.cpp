// SPDX-License-Identifier: MIT
// The CSV table: engines in, results out, broken lines reported and skipped.
#include "csv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole input at once, or one byte at a time: the answer must not depend on how it comes.
steamhp::CsvText table(const std::string& input, bool byte_by_byte, bool& skipped) {
  steamhp::CsvTable t(false);
  steamhp::CsvText text;
  text.out = t.header();
  if (byte_by_byte) {
    for (char c : input) t.feed(std::string_view(&c, 1), text);
  } else {
    t.feed(input, text);
  }
  t.finish(text);
  skipped = t.skipped_a_line();
  return text;
}

const std::string kHeader =
    "pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,primary_hp,secondary_hp,total_hp\n";

TEST(CsvTest, Table) {
  const struct {
    const char* name;
    std::string input;
    std::string out;  // after the header
    std::string err;
  } cases[] = {
      {"Grouped figures in quotes", "\"1,500\",12,\"1,000\",8,1\n",
       "1500,12,1000,8,1,2284.7947,2249.0947,4533.8894\n", ""},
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
      {"A NaN result is written without its sign, as the reply is as given", "-nan,12,200,8,2\n",
       "-nan,12,200,8,2,nan,nan,nan\n", ""},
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
      {"Quoted fields: blanks around them, a doubled quote inside (no unit: the line skipped)",
       " \"100\" ,\"12\",200,8,\"2\"\n"
       "100,12,200,8,\"2\"\"\"\n",
       "100,12,200,8,2,30.4639,28.5599,59.0239\n",
       "steamhp: line 2: field 5 (rod_in): more than a number and a unit of its column; line "
       "skipped\n"},
      {"Units of each column converted; anything else after a number skips its line",
       "7bar,300mm,200,200 MM,0\n"
       "0.7 MPa,0.3 m,200,20cm,0\n"
       "100 kPa,1 ft,200,8 in.,2 inches\n"
       "100,12 mmm,200,8,2\n"
       "100,12,200 rpm,8,2\n"
       "7 barrels,12,200,8,2\n"
       "100,12,200,8,\"1,5\"\n"
       "100,12,200,8 in. long,2\n"
       "100,12,200,8,2 psi\n",
       "101.526416411,11.811023622,200,7.874015748,0,29.4906,0.0000,29.4906\n"
       "101.526416411,11.811023622,200,7.874015748,0,29.4906,0.0000,29.4906\n"
       "14.503773773,12,200,8,2,4.4184,4.1423,8.5607\n",
       "steamhp: line 4: field 2 (stroke_in): more than a number and a unit of its column; line "
       "skipped\n"
       "steamhp: line 5: field 3 (strokes_per_min): more than a number and a unit of its column; "
       "line skipped\n"
       "steamhp: line 6: field 1 (pressure_psi): more than a number and a unit of its column; "
       "line skipped\n"
       "steamhp: line 7: field 5 (rod_in): more than a number and a unit of its column; line "
       "skipped\n"
       "steamhp: line 8: field 4 (piston_in): more than a number and a unit of its column; line "
       "skipped\n"
       "steamhp: line 9: field 5 (rod_in): more than a number and a unit of its column; line "
       "skipped\n"},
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
      EXPECT_EQ(skipped, !c.err.empty());
    }
  }
}

// The columns each option adds or renames, for one engine given in inches (the metric table
// converts it).
TEST(CsvTest, ColumnsOfEachOption) {
  using steamhp::Acting;
  using steamhp::PowerUnit;
  using steamhp::UnitSystem;
  const struct {
    bool explain;
    steamhp::Settings settings;
    std::string header;
    std::string line;
  } cases[] = {
      {true,
       {},
       "pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,primary_hp,secondary_hp,total_hp,"
       "piston_speed_ft_min,primary_kw,secondary_kw,total_kw\n",
       "100,12,200,8,2,30.4639,28.5599,59.0239,400.0000,22.7169,21.2971,44.0141\n"},
      {false,
       {Acting::double_acting, UnitSystem::imperial, PowerUnit::hp, 85},
       "pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,primary_hp,secondary_hp,total_hp,"
       "brake_hp\n",
       "100,12,200,8,0,30.4639,30.4639,60.9279,51.7887\n"},
      {true,
       {Acting::single_acting, UnitSystem::imperial, PowerUnit::ps, 0},
       "pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,primary_ps,secondary_ps,total_ps,"
       "piston_speed_ft_min,primary_kw,secondary_kw,total_kw\n",
       "100,12,200,8,2,30.8865,0.0000,30.8865,400.0000,22.7169,0.0000,22.7169\n"},
      {true,
       {Acting::by_rod, UnitSystem::metric, PowerUnit::kw, 90},
       "pressure_bar,stroke_mm,strokes_per_min,piston_mm,rod_mm,primary_kw,secondary_kw,total_kw,"
       "brake_kw,piston_speed_m_s\n",
       "6.894757293,304.8,200,203.2,50.8,22.7169,21.2971,44.0141,39.6127,2.0320\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    steamhp::CsvTable t(c.explain, c.settings);
    steamhp::CsvText text;
    t.feed(c.settings.units == UnitSystem::metric ? "100psi,12in,200,8in,2in\n"
                                                  : "100,12,200,8,\"2\"\n",
           text);
    if (c.settings.acting == Acting::double_acting) {
      text = {};
      t.feed("100,12,200,8,0\n", text);
    }
    EXPECT_EQ(t.header(), c.header);
    EXPECT_EQ(text.out, c.line);
  }
}

}  // namespace
