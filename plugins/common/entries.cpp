/*
 * Lists a level's directory as far as it can and reports no failure of its own. The app name is
 * tested before it becomes part of a path, and a listing cut short by an error or lack of memory
 * keeps the names read so far.
 */
#include "common/entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <new>

#include "common/interrupted.h"
#include "common/paths.h"

namespace common {

std::vector<std::string> LevelEntryNames(std::string_view plugin, std::string_view app) {
    std::vector<std::string> names;
    if (!internal::isPathComponent(app)) {
        return names;
    }
    try {
        const std::string path = internal::getPluginAppPropertyPath(plugin, app);
        const int fd =
            RetryInterrupted([&] { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK); });
        if (fd < 0) {
            return names;
        }
        DIR* directory = fdopendir(fd);
        if (directory == nullptr) {
            // fdopendir takes over the descriptor only when it succeeds; after that closedir
            // closes it.
            close(fd);
            return names;
        }
        while (true) {
            // readdir leaves errno alone at the end of the directory, so an old EINTR would make
            // this loop run forever.
            errno = 0;
            const dirent* entry = readdir(directory);
            if (entry == nullptr && errno == EINTR) {
                continue;
            }
            if (entry == nullptr) {
                break;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                try {
                    names.emplace_back(name);
                } catch (const std::bad_alloc&) {
                    break;  // what is listed so far is still looked at
                }
            }
        }
        closedir(directory);
    } catch (const std::bad_alloc&) {
        names.clear();
    }
    return names;
}

}  // namespace common
