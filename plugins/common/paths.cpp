#include "common/paths.h"

#include <cstring>

#include "common/common.h"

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

std::string_view getLibraryRoot() { return MustGetEnv(libraryRootVariable); }

std::string getPluginConfigPath(std::string_view plugin) {
    const std::string_view root = getLibraryRoot();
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
}  // namespace common
