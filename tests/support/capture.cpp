/*
 * Points a descriptor at a temporary file while an action runs, then returns what was written to
 * it.
 */
#include "capture.h"

#include <unistd.h>
#include <cstdio>
#include <stdexcept>

namespace test_support {

std::string captureFd(int fd, const std::function<void()>& action) {
    std::FILE* sink = std::tmpfile();
    if (sink == nullptr) {
        throw std::runtime_error("tmpfile failed");
    }
    const int saved = dup(fd);
    dup2(fileno(sink), fd);
    action();
    dup2(saved, fd);
    close(saved);
    std::string captured;
    // The duplicated descriptor shares its file offset with sink, so the writes left it at the
    // end.
    std::rewind(sink);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, sink)) > 0) {
        captured.append(buffer, n);
    }
    (void)std::fclose(sink);  // a temporary file, read already
    return captured;
}

}  // namespace test_support
