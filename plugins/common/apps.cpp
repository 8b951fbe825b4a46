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

#include "common/errors.h"
#include "common/interrupted.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/read_file.h"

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
    return RetryInterrupted([&] { return fstatat(directory, entry.d_name, &status, 0); }) == 0 &&
           S_ISDIR(status.st_mode);
}

// Every directory entry of the open directory, sorted; nothing when reading
// fails or memory runs out, with why. Closes the directory.
std::optional<std::vector<std::string>> readApps(DIR* directory, std::string_view& failure) {
    std::optional<std::vector<std::string>> apps;
    try {
        apps.emplace();
        while (true) {
            errno = 0;
            const dirent* entry = readdir(directory);
            if (entry == nullptr && errno == EINTR) {
                continue;  // nothing was read: the same entries come again
            }
            if (entry == nullptr) {
                if (errno != 0) {
                    failure = DescribeError(errno);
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
        failure = internal::noMemoryFailure;
        apps.reset();
    }
    closedir(directory);
    return apps;
}

}  // namespace

AppList ListAppsStored(std::string_view plugin) {
    const std::string path = internal::getPluginConfigPath(plugin);
    const int fd =
        RetryInterrupted([&] { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0 && IsAbsence(errno)) {
        return {};
    }
    AppList list;
    list.unlistable = fd < 0 ? DescribeError(errno) : std::string_view();
    // fdopendir looks at the descriptor first (fstat, fcntl): a signal
    // there is no answer either. Its two calls are made anew each time, so
    // the attempts are bounded.
    DIR* directory = nullptr;
    for (int attempt = 0; attempt < 16 && fd >= 0; ++attempt) {
        directory = fdopendir(fd);
        if (directory != nullptr || errno != EINTR) {
            break;
        }
    }
    if (directory == nullptr && fd >= 0) {
        list.unlistable = DescribeError(errno);
        close(fd);
    }
    std::optional<std::vector<std::string>> apps;
    if (directory != nullptr) {
        apps = readApps(directory, list.unlistable);
    }
    if (!apps) {
        LogWarn({"Unable to list ", plugin, " apps"});
        list.directory = path;
        return list;
    }
    list.apps = std::move(*apps);
    return list;
}

std::vector<std::string> ListApps(std::string_view plugin) { return ListAppsStored(plugin).apps; }

}  // namespace common
