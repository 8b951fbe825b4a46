// What the platform level's entries mean for the apps of a run that judges
// apps: which apps inherit what each is about, with a change and without
// it, and how far a platform-wide change reaches. The apps come one by one;
// the entries wait for them.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/formats/counts.h"
#include "check/run/change.h"
#include "check/run/check.h"
#include "check/run/entries.h"

namespace check {

struct Inheritance {
    // In an --app run the platform level counts only for what the apps
    // named inherit: its problems about values are held until the apps show
    // whether one of them inherits what each is about.
    struct Held {
        Problem problem;
        Members involved;
        std::optional<std::string> value;
        bool shown = false;
        bool shownChanged = false;
        std::vector<std::string> apps;         // those that inherit it
        std::vector<std::string> appsChanged;  // the same with the change
    };
    std::deque<Held> held;
    // A change at the platform level of a run over every app: per property
    // changed, the apps that take the new value and those that keep their
    // own.
    std::vector<Reach> reach;
};

// Keeps a platform-level problem about values until the apps are judged.
void Hold(Inheritance& inheritance, const Problem& problem, const Members& involved);

// Follows each property changed to the apps.
void FollowReach(Inheritance& inheritance, Changes changes);

// One app judged: own holds the properties whose values are its own as
// stored, ownChanged as they would be with the change. Also names it in the
// entries that wait.
void Inherit(Inheritance& inheritance, Entries& entries, std::string_view app, const Members& own,
             const Members& ownChanged);

// The held problems that an app inherits, each with those apps: found,
// already there or removed, as the change decides.
void ReleaseHeld(Inheritance& inheritance, Entries& entries);

}  // namespace check
