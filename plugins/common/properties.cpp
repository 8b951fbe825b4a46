#include "common/properties.h"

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
#include <optional>
#include <stdexcept>

#include "common/common.h"
#include "common/log.h"
#include "common/properties_internal.h"

namespace common {
namespace internal {
namespace {

constexpr char libraryRootVariable[] = "ZUVRA_LIB_ROOT";

// Room for "/config/<plugin>/<app>/<property>" after the root, so that a
// path is usually built in one allocation.
constexpr std::size_t spareForNames = 96;

// True when cleaning would not change the path: no empty, "." or ".."
// element and no trailing "/", as library roots usually are. It looks only
// at the start of each element.
bool isClean(std::string_view path) {
    const std::size_t size = path.size();
    if (size == 0 || (size > 1 && path[size - 1] == '/')) {
        return false;
    }
    const char* next = path.data();
    const char* const end = next + size;
    if (*next == '/') {
        ++next;
    }
    while (next < end) {  // next is the start of an element
        if (*next == '/') {
            return false;  // an empty element
        }
        if (*next == '.') {
            const std::size_t left = static_cast<std::size_t>(end - next);
            if (left == 1 || next[1] == '/' || (next[1] == '.' && (left == 2 || next[2] == '/'))) {
                return false;
            }
        }
        next = static_cast<const char*>(std::memchr(next, '/', static_cast<std::size_t>(end - next)));
        if (next == nullptr) {
            break;
        }
        ++next;
    }
    return true;
}

// Appends the clean form of path to clean, which must be empty.
void cleanInto(std::string& clean, std::string_view path) {
    if (isClean(path)) {
        clean.append(path);
        return;
    }
    const bool rooted = !path.empty() && path.front() == '/';
    if (rooted) {
        clean.push_back('/');
    }
    // Everything before this offset is the root or kept ".." elements, which
    // a later ".." must not remove.
    std::size_t floor = clean.size();
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = start;
        while (end < path.size() && path[end] != '/') {
            ++end;
        }
        const std::string_view element = path.substr(start, end - start);
        start = end + 1;

        if (element.empty() || element == ".") {
            continue;
        }
        if (element == "..") {
            if (clean.size() > floor) {
                const std::size_t slash = clean.rfind('/');
                clean.resize(slash == std::string::npos || slash < floor ? floor : slash);
                continue;
            }
            if (rooted) {
                continue;  // the parent of the root is the root
            }
        }
        if (clean.size() > (rooted ? 1U : 0U)) {
            clean.push_back('/');
        }
        clean.append(element);
        if (element == "..") {
            floor = clean.size();
        }
    }
    if (clean.empty()) {
        clean.push_back('.');
    }
}

// Turns the clean path into the clean form of path + "/" + name, for a name
// that is one path component. Other names are refused before any file is
// touched, so their paths are never used.
void appendElement(std::string& path, std::string_view name) {
    if (name.empty()) {
        return;
    }
    if (path.size() == 1 && path[0] == '.') {
        path.assign(name.data(), name.size());
        return;
    }
    if (path.size() != 1 || path[0] != '/') {
        path.push_back('/');
    }
    path.append(name.data(), name.size());
}

}  // namespace

std::string cleanPath(std::string_view path) {
    std::string clean;
    clean.reserve(path.size());
    cleanInto(clean, path);
    return clean;
}

bool isPathComponent(std::string_view name) {
    if (name == "." || name == "..") {
        return false;
    }
    return std::memchr(name.data(), '/', name.size()) == nullptr &&
           std::memchr(name.data(), '\0', name.size()) == nullptr;
}

std::string getPluginConfigPath(std::string_view plugin) {
    const std::string_view root = MustGetEnv(libraryRootVariable);
    std::string path;
    path.reserve(root.size() + spareForNames);
    cleanInto(path, root);
    appendElement(path, "config");
    appendElement(path, plugin);
    return path;
}

std::string getPluginAppPropertyPath(std::string_view plugin, std::string_view app) {
    std::string path = getPluginConfigPath(plugin);
    appendElement(path, app);
    return path;
}

std::string getPropertyPath(std::string_view plugin, std::string_view app, std::string_view property) {
    std::string path = getPluginAppPropertyPath(plugin, app);
    appendElement(path, property);
    return path;
}

}  // namespace internal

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

// Reads the open regular file to its end into one buffer, however large,
// and whatever size it reports: bytes past the reported size are read too.
// Anything but a regular file (a directory, a FIFO, a socket, a device)
// holds no value: a device may never end, and the others may never answer.
std::optional<std::string> readOpenFile(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string content;
    const std::size_t expected = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    if (expected > 0) {
        content.reserve(expected);
        adviseHugePages(content.data(), expected);
    }
    std::size_t filled = 0;
    std::array<char, 65536> overflow;  // for what comes past the reported size
    while (true) {
        const bool inBuffer = filled < expected;
        if (inBuffer && filled == content.size()) {
            content.resize(std::min(expected, filled + readWindow));
        }
        char* const target = inBuffer ? content.data() + filled : overflow.data();
        const std::size_t room = inBuffer ? content.size() - filled : overflow.size();
        const ssize_t got = read(fd, target, room);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The file was opened without blocking; a file system that
            // honours that for regular files gets a blocking read instead.
            const int flags = errno == EAGAIN ? fcntl(fd, F_GETFL) : -1;
            if (flags >= 0 && (flags & O_NONBLOCK) != 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
                continue;
            }
            return std::nullopt;
        }
        const auto count = static_cast<std::size_t>(got);
        if (!inBuffer) {
            content.append(target, count);
        }
        filled += count;
    }
    content.resize(filled);  // the file may have shrunk since fstat
    return content;
}

// Opens without blocking, so that a FIFO cannot stall the run, and closes
// again on every path. A value larger than the memory that the process may
// use cannot be read.
std::optional<std::string> readFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    try {
        content = readOpenFile(fd);
    } catch (const std::bad_alloc&) {
        content.reset();
    } catch (const std::length_error&) {
        content.reset();
    }
    close(fd);
    return content;
}

}  // namespace

bool PropertyExists(std::string_view plugin, std::string_view app, std::string_view property) {
    std::string path;
    try {
        // The library root is consulted first, so that a missing one is
        // fatal whatever the names.
        path = internal::getPropertyPath(plugin, app, property);
    } catch (const std::bad_alloc&) {
        return true;  // no memory to look: a failure to look counts as present
    }
    // An app name that is not one path component could reach outside the
    // plugin config directory; such a property is treated as absent. Plugin
    // and property names come from the program itself.
    if (!internal::isPathComponent(app)) {
        return false;
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 || errno != ENOENT;
}

std::string PropertyGet(std::string_view plugin, std::string_view app, std::string_view property) {
    return PropertyGetDefault(plugin, app, property, std::string());
}

std::optional<std::string> PropertyRead(std::string_view plugin, std::string_view app, std::string_view property) {
    if (!PropertyExists(plugin, app, property)) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    try {
        content = readFile(internal::getPropertyPath(plugin, app, property));
    } catch (const std::bad_alloc&) {
        content.reset();  // no memory for the path
    }
    if (!content) {
        LogWarn({"Unable to read ", plugin, " property ", app, ".", property});
        return std::string();
    }
    return content;
}

std::string PropertyGetDefault(std::string_view plugin, std::string_view app, std::string_view property,
                               std::string defaultValue) {
    std::optional<std::string> stored = PropertyRead(plugin, app, property);
    return stored ? std::move(*stored) : std::move(defaultValue);
}

}  // namespace common
