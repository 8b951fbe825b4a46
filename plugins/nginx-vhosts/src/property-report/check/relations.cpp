#include "relations.h"

#include <algorithm>

namespace check {
namespace {

// nginx's default for proxy_max_temp_file_size, which the template leaves
// alone: 1024m. proxy_temp_file_write_size defaults to twice the larger
// buffer, which is never less than it.
constexpr std::uint64_t maxTempFileSize = std::uint64_t{1024} << 20U;

}  // namespace

std::string BrokenBufferRule(const ProxyBuffers& buffers) {
    if (buffers.count < 2) {
        return "there must be at least 2 proxy_buffers";
    }
    const std::uint64_t larger = std::max(buffers.bufferSize, buffers.size);
    if (buffers.busySize < larger) {
        return "proxy_busy_buffers_size must be equal to or greater than the larger of proxy_buffer_size and one of "
               "the proxy_buffers";
    }
    // nginx multiplies in size_t, which wraps: so does this.
    const std::uint64_t allButOne = (buffers.count - 1) * buffers.size;
    if (buffers.busySize > allButOne) {
        return "proxy_busy_buffers_size must be less than the size of all proxy_buffers minus one buffer";
    }
    if (larger > maxTempFileSize) {
        return "the larger of proxy_buffer_size and one of the proxy_buffers must be at most 1024m, nginx's "
               "proxy_max_temp_file_size";
    }
    return {};
}

}  // namespace check
