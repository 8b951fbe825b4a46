// The rules that nginx checks between the proxy buffer directives when it
// merges them, with its own defaults for the temporary-file sizes.
#pragma once

#include <cstdint>
#include <string>

namespace check {

struct ProxyBuffers {
    std::uint64_t bufferSize;  // proxy_buffer_size
    std::uint64_t count;       // proxy_buffers: the number
    std::uint64_t size;        // proxy_buffers: the size of one
    std::uint64_t busySize;    // proxy_busy_buffers_size
};

// The first rule that the values break, in nginx's order, as a sentence;
// empty when they keep every one.
std::string BrokenBufferRule(const ProxyBuffers& buffers);

}  // namespace check
