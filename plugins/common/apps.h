// The apps of a plugin, as its config directory lists them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The names of the entries of <library root>/config/<plugin> that are
// directories, after links are followed, in byte order; "." and ".." are
// left out. No such directory means no apps. One that cannot be listed
// gives a warning and no apps. An unset or empty library root is fatal.
std::vector<std::string> ListApps(std::string_view plugin);

// ListApps, and why the directory could not be listed, as the system says
// it ("Permission denied"); empty when it was listed or is absent.
struct AppList {
    std::vector<std::string> apps;
    std::string_view unlistable;
    std::string directory;  // the directory's path, when it could not be listed
};
AppList ListAppsStored(std::string_view plugin);

}  // namespace common
