// SPDX-License-Identifier: MIT
#include "gtest_notification.h"

#include <windows.h>

namespace testing::internal {

// Manual reset: once notified, every wait returns.
Notification::Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
Notification::~Notification() {
  CloseHandle(event_);
}
void Notification::Notify() {
  SetEvent(event_);
}
void Notification::WaitForNotification() {
  WaitForSingleObject(event_, INFINITE);
}

}  // namespace testing::internal
