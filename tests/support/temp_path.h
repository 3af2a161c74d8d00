// SPDX-License-Identifier: MIT
// A file name in the test's temporary folder that no other test process uses at the same time:
// ctest runs each test as a process of its own, and several builds' suites may share /tmp.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace testing_support {

inline std::string process_temp_path(const std::string& name) {
  return testing::TempDir() + name + "." + std::to_string(::getpid());
}

}  // namespace testing_support
