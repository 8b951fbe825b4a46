// What the run hands its writer besides the entries: the summary's counts,
// and how far a platform-wide change reaches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "nginx-vhosts/catalogue.h"

namespace check {

struct Counts {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t ignored = 0;
    std::size_t checked = 0;
    // A run that judges a change: errors, warnings and ignored count what it
    // brings.
    bool change = false;
    std::size_t already = 0;   // problems there with it and without it
    std::size_t removed = 0;   // problems that it takes away
    std::size_t blocking = 0;  // of those already there, errors of the store or of a whole level
    // Of those already there, the entries of the store, a whole level or
    // the host, which a change's run shows beside what it brings.
    std::size_t shownErrors = 0;
    std::size_t shownWarnings = 0;
    // The --ignore items, as given, that matched no problem of the run.
    std::vector<std::string_view> unusedIgnores;
    // With --confirm: whether the host's nginx gave its verdict, and which.
    struct Confirm {
        bool asked = false;
        bool confirmed = false;
        std::string nginx;
        std::string version;
    } confirm;
};

// A change at the platform level in a run that judges apps: for one
// property changed, the apps that take the new value and those that keep
// their own.
struct Reach {
    const nginx_vhosts::Property* property;
    std::vector<std::string> apps;
    std::vector<std::string> kept;
};

}  // namespace check
