// What the routines of valio's front share.
#pragma once

#include "valio/spec.h"

namespace valio::detail {

// What `cf` writes: the line "cf ERROR" when the code is negative.
void report_unrecognised(TypeCode code);

}  // namespace valio::detail
