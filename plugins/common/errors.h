// The system's own words for what went wrong, for messages.
#pragma once

#include <string_view>

namespace common {

// The text of an error number ("Permission denied"), the same in every
// locale.
std::string_view DescribeError(int error);

}  // namespace common
