// Bytes shown as lower-case hex pairs, for failure messages about text that
// may hold any bytes.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

std::string hexBytes(std::string_view bytes);

}  // namespace test_support
