// SPDX-License-Identifier: MIT
// The one check of a finished run: it ended by itself, with this output, error output and status.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "process.h"

namespace e2e {

inline void expect_run(const RunResult& r, const std::string& out, const std::string& err,
                       int status) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, err);
  EXPECT_EQ(r.status, status);
}

}  // namespace e2e
