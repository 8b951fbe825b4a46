#include "common/apps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "common/log.h"
#include "common/paths.h"

namespace common {
namespace {

bool isDirectoryEntry(int directory, const dirent& entry) {
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat status {};
    return fstatat(directory, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// Every directory entry of the open directory, sorted; nothing when reading
// fails or memory runs out. Closes the directory.
std::optional<std::vector<std::string>> readApps(DIR* directory) {
    std::optional<std::vector<std::string>> apps;
    try {
        apps.emplace();
        while (true) {
            errno = 0;
            const dirent* entry = readdir(directory);
            if (entry == nullptr) {
                if (errno != 0) {
                    apps.reset();
                }
                break;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != ".." && isDirectoryEntry(dirfd(directory), *entry)) {
                apps->emplace_back(name);
            }
        }
        if (apps) {
            std::sort(apps->begin(), apps->end());  // char_traits<char> compares as unsigned bytes
        }
    } catch (const std::bad_alloc&) {
        apps.reset();
    }
    closedir(directory);
    return apps;
}

}  // namespace

std::vector<std::string> ListApps(std::string_view plugin) {
    const std::string path = internal::getPluginConfigPath(plugin);
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        return {};
    }
    DIR* directory = fd < 0 ? nullptr : fdopendir(fd);
    if (directory == nullptr && fd >= 0) {
        close(fd);
    }
    std::optional<std::vector<std::string>> apps;
    if (directory != nullptr) {
        apps = readApps(directory);
    }
    if (!apps) {
        LogWarn({"Unable to list ", plugin, " apps"});
        return {};
    }
    return std::move(*apps);
}

}  // namespace common
