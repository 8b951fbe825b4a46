#include "common/read_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "common/errors.h"
#include "common/interrupted.h"

namespace common::internal {
namespace {

// Page faults are what a large value costs most: ask for huge pages for
// the part of the buffer that can have them, before it is first touched.
constexpr std::size_t hugePage = std::size_t{2} << 20U;

void adviseHugePages(char* buffer, std::size_t size) {
    if (size < 2 * hugePage) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (start + size) & ~(hugePage - 1);
    if (last > first) {
        // A hint: a failure only costs speed.
        (void)madvise(buffer + (first - start), last - first, MADV_HUGEPAGE);
    }
}

// The buffer grows by this much at a time up to the reported size, so that
// the zeroing that resize does stays in the cache for the read that follows.
constexpr std::size_t readWindow = std::size_t{1} << 20U;

// What a file that holds no value is, for a message.
std::string_view describeKind(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFDIR: return DescribeError(EISDIR);
        case S_IFIFO: return "is a FIFO";
        case S_IFSOCK: return "is a socket";
        case S_IFCHR: return "is a character device";
        case S_IFBLK: return "is a block device";
        default: break;
    }
    return "is not a regular file";
}

struct OpenFileContent {
    std::optional<std::string> bytes;
    std::string_view failure;
};

OpenFileContent failed(std::string_view failure) { return {std::nullopt, failure}; }

// Reads the open regular file to its end into one buffer, however large,
// and whatever size it reports: bytes past the reported size are read too.
// Anything but a regular file (a directory, a FIFO, a socket, a device)
// holds no value: a device may never end, and the others may never answer.
//
// A read of a regular file returns fewer bytes than asked for only when no
// more are there: the kernel does not cut such a read short for a signal
// (bar one that kills the process) or for lack of data in flight. So when
// the file reports its size, the buffer gets one byte of room past it, and
// the read that comes back short is the last: a file that has not grown is
// read in one call, one that has grown fills the spare byte and is read on.
// A file that reports no size (as generated ones do) is read until a read
// returns nothing.
OpenFileContent readOpenFile(int fd) {
    struct stat status {};
    if (RetryInterrupted([&] { return fstat(fd, &status); }) != 0) {
        return failed(DescribeError(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return failed(describeKind(status.st_mode));
    }
    std::string content;
    const std::size_t reported = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    const std::size_t sized = reported > 0 ? reported + 1 : 0;  // the buffer's part
    if (sized > 0) {
        content.reserve(sized);
        adviseHugePages(content.data(), sized);
    }
    std::size_t filled = 0;
    std::array<char, 65536> overflow;  // for what comes past the reported size
    while (true) {
        const bool inBuffer = filled < sized;
        if (inBuffer && filled == content.size()) {
            content.resize(std::min(sized, filled + readWindow));
        }
        char* const target = inBuffer ? content.data() + filled : overflow.data();
        const std::size_t room = inBuffer ? content.size() - filled : overflow.size();
        const ssize_t got = RetryInterrupted([&] { return read(fd, target, room); });
        if (got == 0) {
            break;
        }
        if (got < 0) {
            // The file was opened without blocking; a file system that
            // honours that for regular files gets a blocking read instead.
            const int flags = errno == EAGAIN ? fcntl(fd, F_GETFL) : -1;
            const int error = errno;
            if (flags >= 0 && (flags & O_NONBLOCK) != 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
                continue;
            }
            return failed(DescribeError(error));
        }
        const auto count = static_cast<std::size_t>(got);
        if (!inBuffer) {
            content.append(target, count);
        }
        filled += count;
        if (reported > 0 && count < room) {
            break;  // a short read: the end (see above)
        }
    }
    content.resize(filled);  // the file may have shrunk since fstat
    return {std::move(content), {}};
}

}  // namespace

FileContent readWholeFile(int directory, const char* path) {
    FileContent content;
    const int fd =
        RetryInterrupted([&] { return openat(directory, path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    if (fd < 0) {
        content.openError = errno;
        content.failure = DescribeError(errno);
        return content;
    }
    try {
        OpenFileContent read = readOpenFile(fd);
        content.bytes = std::move(read.bytes);
        content.failure = read.failure;
    } catch (const std::bad_alloc&) {
        content.bytes.reset();
        content.failure = noMemoryFailure;
    } catch (const std::length_error&) {
        content.bytes.reset();
        content.failure = noMemoryFailure;
    }
    close(fd);
    return content;
}

}  // namespace common::internal
