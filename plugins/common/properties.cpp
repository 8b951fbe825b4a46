#include "common/properties.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <optional>

#include "common/common.h"
#include "common/log.h"
#include "common/properties_internal.h"

namespace common {
namespace internal {
namespace {

constexpr char libraryRootVariable[] = "ZUVRA_LIB_ROOT";

std::string joinPath(std::string_view head, std::string_view tail) {
    std::string joined;
    joined.reserve(head.size() + 1 + tail.size());
    joined.append(head).append("/").append(tail);
    return cleanPath(joined);
}

}  // namespace

std::string cleanPath(std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    std::string clean = rooted ? "/" : "";
    clean.reserve(path.size());
    // Everything before this offset is the root or kept ".." elements, which
    // a later ".." must not remove.
    std::size_t floor = clean.size();

    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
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
    return clean;
}

bool isPathComponent(std::string_view name) {
    return name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string getPluginConfigPath(const std::string& plugin) {
    return joinPath(joinPath(MustGetEnv(libraryRootVariable), "config"), plugin);
}

std::string getPluginAppPropertyPath(const std::string& plugin, const std::string& app) {
    return joinPath(getPluginConfigPath(plugin), app);
}

std::string getPropertyPath(const std::string& plugin, const std::string& app, const std::string& property) {
    return joinPath(getPluginAppPropertyPath(plugin, app), property);
}

}  // namespace internal

namespace {

// Reads the whole file, however large, and whatever size it reports.
std::optional<std::string> readFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string content;
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_size > 0) {
        content.resize(static_cast<std::size_t>(status.st_size));
    }
    std::size_t filled = 0;
    bool failed = false;
    std::array<char, 65536> overflow;  // past the reported size
    while (true) {
        const bool inBuffer = filled < content.size();
        char* target = inBuffer ? content.data() + filled : overflow.data();
        const std::size_t room = inBuffer ? content.size() - filled : overflow.size();
        const ssize_t got = read(fd, target, room);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failed = true;
            break;
        }
        if (inBuffer) {
            filled += static_cast<std::size_t>(got);
        } else {
            content.append(overflow.data(), static_cast<std::size_t>(got));
            filled = content.size();
        }
    }
    close(fd);
    if (failed) {
        return std::nullopt;
    }
    content.resize(filled);  // the file shrank since fstat
    return content;
}

}  // namespace

bool PropertyExists(const std::string& plugin, const std::string& app, const std::string& property) {
    const std::string path = internal::getPropertyPath(plugin, app, property);
    // A name that is not one path component could reach outside the plugin
    // config directory; such a property is treated as absent.
    if (!internal::isPathComponent(plugin) || !internal::isPathComponent(app) || !internal::isPathComponent(property)) {
        return false;
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 || errno != ENOENT;
}

std::string PropertyGet(const std::string& plugin, const std::string& app, const std::string& property) {
    return PropertyGetDefault(plugin, app, property, "");
}

std::string PropertyGetDefault(const std::string& plugin, const std::string& app, const std::string& property,
                               const std::string& defaultValue) {
    if (!PropertyExists(plugin, app, property)) {
        return defaultValue;
    }
    std::optional<std::string> content = readFile(internal::getPropertyPath(plugin, app, property));
    if (!content) {
        LogWarn("Unable to read " + plugin + " property " + app + "." + property);
        return "";
    }
    return std::move(*content);
}

}  // namespace common
