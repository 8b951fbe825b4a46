// Captures what a piece of code writes to a file descriptor (standard error,
// say) while it runs in this process.
#pragma once

#include <functional>
#include <string>

namespace test_support {

std::string captureFd(int fd, const std::function<void()>& action);

}  // namespace test_support
