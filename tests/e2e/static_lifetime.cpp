// SPDX-License-Identifier: MIT
// A library user who writes from the constructor and the destructor of a global object.
#include "valio/valio.h"

namespace {

struct Announcer {
  Announcer() {
    double before = 1;
    valio::vpr("Before main", before, "lf\n");
  }
  ~Announcer() {
    double after = 3;
    valio::vpr("After main", after, "lf\n");
  }
} announcer;

}  // namespace

int main() {
  double during = 2;
  valio::vpr("In main", during, "lf\n");
}
