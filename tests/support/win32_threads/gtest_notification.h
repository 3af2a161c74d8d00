// SPDX-License-Identifier: MIT
// GoogleTest's Notification for a standard library without std::mutex (MinGW-w64's win32 thread
// model), where GoogleTest's own needs one: a Windows event. Included ahead of every GoogleTest
// header, which then takes this one instead of its own.
#pragma once

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
 public:
  Notification();
  ~Notification();
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify();
  void WaitForNotification();

 private:
  void* event_;
};

}  // namespace testing::internal
