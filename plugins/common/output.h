// Writing whole texts to a file descriptor.
#pragma once

#include <string_view>

namespace common {

// Hands the whole text to write(2): continues after a partial write,
// retries after EINTR, and waits for room (poll) when a non-blocking
// descriptor is full. A broken pipe ends the process by SIGPIPE whatever
// disposition or mask it inherited; every other failure is ignored.
void WriteAll(int fd, std::string_view text);

}  // namespace common
