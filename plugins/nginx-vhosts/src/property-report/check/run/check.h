// The check of one level (the platform, or one app): each value judged
// where the template puts it, once, at the level where it is stored, as
// the platform's scripts receive it, and the rules between values.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/formats/problem.h"
#include "check/judges/judges.h"
#include "check/rules/rules.h"
#include "nginx-vhosts/origin.h"

namespace check {

inline constexpr std::size_t catalogueSize = nginx_vhosts::catalogueSize;

// A set of properties, by their place in the catalogue.
using Members = std::bitset<catalogueSize>;

std::size_t CatalogueIndex(const nginx_vhosts::Property& property);

// Takes a problem, with the properties whose values it is about; the views
// last as long as the call.
using Sink = std::function<void(const Problem& problem, const Members& involved)>;

// What one level holds while its values come in one by one: the values that
// the rules between values need, and what belongs to the level.
struct LevelCheck {
    bool platform = false;
    std::string_view app;
    Members selected;  // the properties the run reports; the others are read for the rules
    Members own;       // the properties whose values are the level's own, judged here
    struct Kept {
        bool seen = false;
        bool judged = false;  // small enough to be judged beside others
        std::string value;    // as the render gets it
        std::string stored;   // as stored, for an entry
        nginx_vhosts::Source source = nginx_vhosts::Source::platformDefault;
        bool given = false;
        bool platformOff = false;  // the access-log path: the platform level's is off
    };
    std::array<Kept, catalogueSize> kept;
    bool formatPending = false;  // the level's own access-log format waits for the path
    // Why no value of the level could be read, its directory being out of
    // reach: one entry for the level, not one per value.
    std::string_view levelUnreadable;
    // The problems of values read with others for the rules between values
    // whose fix waits for those others: a fix must keep those rules too.
    struct PendingFix {
        Problem problem;  // its value a view of the kept value
        std::size_t index;
    };
    std::vector<PendingFix> pendingFixes;
};

LevelCheck StartLevel(bool platform, std::string_view app, const Members& selected);

// The values judged at the level: its own among those selected.
std::size_t Checked(const LevelCheck& level);

// Judges the property's value at this level when it belongs to it: at the
// platform level every value; at an app's, the app's own values (also one
// that cannot be read) and the defaults made from its name.
void CheckValue(LevelCheck& level, const nginx_vhosts::Property& property, const nginx_vhosts::Origin& origin,
                const Context& context, const Sink& sink);

// Judges what needed the whole level: the access-log format beside its
// path, and the rules between values.
void FinishLevel(LevelCheck& level, const Context& context, const Sink& sink);

}  // namespace check
