// SPDX-License-Identifier: MIT
#include "horsepower.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/transcript.h"
#include "dialogue.h"

namespace {

using testing_support::printf_4f;

TEST(HorsepowerTest, Engines) {
  const struct {
    const char* name;
    steamhp::Engine engine;
    const char* primary;
    const char* secondary;
    const char* total;
  } cases[] = {
      {"defaults", steamhp::default_engine(), "0.4016", "0.3905", "0.7921"},
      {"full engine", {100, 12, 200, 8, 2}, "30.4639", "28.5599", "59.0239"},
      {"single acting", {60, 1.5, 1000, 1.5, 0}, "0.4016", "0.0000", "0.4016"},
      {"negative rod squares away", {100, 12, 200, 8, -2}, "30.4639", "28.5599", "59.0239"},
      {"rod wider than piston", {100, 12, 200, 8, 10}, "30.4639", "-17.1360", "13.3280"},
      {"negative pressure", {-100, 12, 200, 8, 2}, "-30.4639", "-28.5599", "-59.0239"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    steamhp::Horsepower hp = steamhp::indicated_horsepower(c.engine);
    EXPECT_EQ(printf_4f(hp.primary), c.primary);
    EXPECT_EQ(printf_4f(hp.secondary), c.secondary);
    EXPECT_EQ(printf_4f(hp.total()), c.total);
  }
}

TEST(HorsepowerTest, FollowsTheFormulaStepByStep) {
  // P * (L / 12) * A * N / 33000, with π/4 to 14 decimals and each product in the order written.
  steamhp::Engine e{100, 12, 200, 8, 2};
  volatile double stroke_ft = 12.0 / 12;
  volatile double area = (8 * 0.78539816339745) * 8;
  volatile double annulus = area - ((2 * 0.78539816339745) * 2);
  steamhp::Horsepower hp = steamhp::indicated_horsepower(e);
  EXPECT_EQ(hp.primary, (((100 * stroke_ft) * area) * 200) / 33000);
  EXPECT_EQ(hp.secondary, (((100 * stroke_ft) * annulus) * 200) / 33000);
  EXPECT_NE(steamhp::kQuarterPi, 0.7853981633974483);
}

}  // namespace
