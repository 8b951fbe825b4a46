// One run of the check: the levels that the request covers, read once each,
// their problems written as they are found, and the exit status.
#pragma once

#include "options.h"

namespace check {

// 0 when no error is left (warnings and ignored problems pass), 1 when one
// is.
int RunCheck(const report::Request& request);

}  // namespace check
