// SPDX-License-Identifier: MIT
// The working shown after the results, for a table of engines, against fixed text.
#include "explain.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The start of every explanation: what the formula's letters stand for here.
std::string letters(const std::string& pressure, const std::string& stroke,
                    const std::string& strokes) {
  // Builds the part that has the same wording for every engine; the arguments are pasted in as
  // text. `stroke` is the whole conversion, so "12 in / 12 = 1 ft" gives the line "L = 12 in / 12
  // = 1 ft, the stroke in feet". The blank line at the end separates this part from the working.
  std::string text = "\nHow these were found:\n";
  text += "  hp = P x L x A x N / 33,000 at each end of the piston, where\n";
  text += "    P = " + pressure + " psi, the mean effective pressure on the piston\n";
  text += "    L = " + stroke + ", the stroke in feet\n";
  text += "    A = the area in sq in that the steam works on at that end\n";
  text += "    N = " + strokes + ", the strokes per minute, the same at each end\n";
  text += "    33,000 ft-lbf per minute make one horsepower.\n";
  text += "  The pressure is taken as the mean effective pressure: no rule of thumb (a\n";
  text += "  share of the boiler pressure) is applied to it.\n\n";
  return text;
}

// The factor behind the kilowatt figures in the table: 30.4639 hp x 0.745699872 = 22.7169 kW. The
// working has to end with a newline because this line follows it directly.
const std::string kLastLine =
    "  1 hp = 745.699872 W, the mechanical horsepower (33,000 ft-lbf/min).\n";

// The cases take the branches of the text: a rod inside the piston, no rod, a rod wider than the
// piston, and no strokes. For the first, the areas are pi/4 x 64 = 50.2655 and 50.2655 - 3.1416 =
// 47.1239 sq in, which give 30.4639 and 28.5599 hp. The figures shown are rounded one by one from
// unrounded values, so a printed sum can be off in the last place: 30.4639 + 28.5599 is 59.0238,
// but the total reads 59.0239. Do not "correct" such lines by adding up what is printed.
TEST(ExplainTest, EngineTable) {
  const struct {
    // With a rod of 0 the annulus lines disappear and the rod end counts as 0, not as a full
    // piston area. With a 10 in rod in an 8 in bore the annulus is 50.2655 - 78.5398 = -28.2743 sq
    // in, and its -17.1360 hp is taken off the total.
    steamhp::Engine engine;  // pressure, stroke, strokes per minute, piston, rod
    const char* pressure;
    // The conversion from inches as it is shown, with at most four decimals: 7 / 12 appears as
    // 0.5833, while a whole foot is plain 1.
    const char* stroke;
    const char* strokes;
    const char* working;  // from the areas to the total
  } cases[] = {
      // The engine of the handbook check: double acting, 8 in bore, 2 in rod.
      {{100, 12, 200, 8, 2},
       "100",
       "12 in / 12 = 1 ft",
       "200",
       "  Piston area           pi/4 x d^2 = pi/4 x 8 x 8 = 50.2655 sq in\n"
       "                        with pi/4 = 0.78539816339745\n"
       "  Rod area              pi/4 x 2 x 2 = 3.1416 sq in\n"
       "  Annulus               50.2655 - 3.1416 = 47.1239 sq in\n"
       "                        the area the rod end works on\n"
       "  Piston speed          L x N = 1 x 200 = 200 ft/min\n"
       "\n"
       "  Primary (head) end    100 x 1 x 50.2655 x 200 / 33,000\n"
       "                        = 30.4639 hp = 22.7169 kW\n"
       "  Secondary (rod) end   100 x 1 x 47.1239 x 200 / 33,000\n"
       "                        = 28.5599 hp = 21.2971 kW\n"
       "  Total                 30.4639 + 28.5599\n"
       "                        = 59.0239 hp = 44.0141 kW\n"},
      // Single acting: a rod of 0.
      {{100, 12, 200, 8, 0},
       "100",
       "12 in / 12 = 1 ft",
       "200",
       "  Piston area           pi/4 x d^2 = pi/4 x 8 x 8 = 50.2655 sq in\n"
       "                        with pi/4 = 0.78539816339745\n"
       "  Rod area              none: a rod of 0 means single acting,\n"
       "                        so the rod end gives nothing\n"
       "  Piston speed          L x N = 1 x 200 = 200 ft/min\n"
       "\n"
       "  Primary (head) end    100 x 1 x 50.2655 x 200 / 33,000\n"
       "                        = 30.4639 hp = 22.7169 kW\n"
       "  Secondary (rod) end   none, single acting\n"
       "                        = 0.0000 hp = 0.0000 kW\n"
       "  Total                 30.4639 + 0.0000\n"
       "                        = 30.4639 hp = 22.7169 kW\n"},
      // A rod wider than the piston: the rod end's area and horsepower below 0.
      {{100, 12, 200, 8, 10},
       "100",
       "12 in / 12 = 1 ft",
       "200",
       "  Piston area           pi/4 x d^2 = pi/4 x 8 x 8 = 50.2655 sq in\n"
       "                        with pi/4 = 0.78539816339745\n"
       "  Rod area              pi/4 x 10 x 10 = 78.5398 sq in\n"
       "  Annulus               50.2655 - 78.5398 = -28.2743 sq in\n"
       "                        the area the rod end works on\n"
       "                        (below 0: the rod is wider than the piston)\n"
       "  Piston speed          L x N = 1 x 200 = 200 ft/min\n"
       "\n"
       "  Primary (head) end    100 x 1 x 50.2655 x 200 / 33,000\n"
       "                        = 30.4639 hp = 22.7169 kW\n"
       "  Secondary (rod) end   100 x 1 x -28.2743 x 200 / 33,000\n"
       "                        = -17.1360 hp = -12.7783 kW\n"
       "  Total                 30.4639 + -17.1360\n"
       "                        = 13.3280 hp = 9.9387 kW\n"},
      // No strokes: no speed and no horsepower; a stroke in feet with more than four decimals.
      {{100, 7, 0, 8, 2},
       "100",
       "7 in / 12 = 0.5833 ft",
       "0",
       "  Piston area           pi/4 x d^2 = pi/4 x 8 x 8 = 50.2655 sq in\n"
       "                        with pi/4 = 0.78539816339745\n"
       "  Rod area              pi/4 x 2 x 2 = 3.1416 sq in\n"
       "  Annulus               50.2655 - 3.1416 = 47.1239 sq in\n"
       "                        the area the rod end works on\n"
       "  Piston speed          L x N = 0.5833 x 0 = 0 ft/min\n"
       "\n"
       "  Primary (head) end    100 x 0.5833 x 50.2655 x 0 / 33,000\n"
       "                        = 0.0000 hp = 0.0000 kW\n"
       "  Secondary (rod) end   100 x 0.5833 x 47.1239 x 0 / 33,000\n"
       "                        = 0.0000 hp = 0.0000 kW\n"
       "  Total                 0.0000 + 0.0000\n"
       "                        = 0.0000 hp = 0.0000 kW\n"},
  };
  for (const auto& c : cases) {
    const std::string text = steamhp::explanation(c.engine);
    // The cases have no names, so the expected working tells which engine failed.
    SCOPED_TRACE(c.working);
    // Compares the whole text at once, so a changed space or line break in any part fails here.
    EXPECT_EQ(text, letters(c.pressure, c.stroke, c.strokes) + c.working + kLastLine);
    // Also holds the text to 79 characters a line, which fits an 80-column screen. getline drops
    // the newline, so the size counts what is shown, and a line that is too long is printed with
    // the failure. Wording added to the explanation has to keep within this width even when long
    // figures are pasted in.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
}

}  // namespace
