// The entries that are about no one value: the store, the probes of the
// host, the list of apps, a whole level, and the files that nobody reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/judges/judges.h"
#include "check/run/check.h"
#include "common/properties.h"
#include "nginx-vhosts/origin.h"

namespace check {

// The entry of the store when it is not as it should be: not there, empty,
// or out of reach.
std::optional<Problem> StoreProblem(const common::StoreState& store);

// Whether the store's entry says why no level could be read: then no
// level's entry says it again (a look that failed leaves the levels to say
// what they hold).
bool StoreReported(const common::StoreState& store);

// The entries of the host's probes that failed, where the run judges what
// depends on them: one per cause, saying what was assumed in its place.
std::vector<Problem> HostProblems(const nginx_vhosts::Host& host, const Interfaces& interfaces,
                                  const Members& selected);

// The entry of a list of apps that could not be read.
Problem AppsUnlistable(const nginx_vhosts::AppList& listed);

// What a whole level's entry is about: every value of it.
Members WholeLevel();

// A file of a level's directory that is no property read but whose name
// plainly means one.
// (cppcheck does not see the members read through a structured binding.)
struct Stray {
    // cppcheck-suppress unusedStructMember
    std::string name;
    // cppcheck-suppress unusedStructMember
    std::string_view meant;
};

// Keeps the other entries of a listing that plainly mean a property.
nginx_vhosts::EntryVisitor KeepStrays(std::vector<Stray>& strays);

// The entries of a whole level: an app with no directory, a level whose
// directory could not be listed, and one whose directory is out of reach;
// none where the store's own entry already says why (one cause, one
// entry). A change that stores a value at an app with no directory would
// be its first (firstValue): the name may be mistyped all the same, so the
// entry stays, and says so.
void LevelEntries(const LevelCheck& level, const nginx_vhosts::LevelLook& look, bool storeReported, bool firstValue,
                  const Sink& sink);

// The files of the level that nobody reads but whose names plainly mean a
// property that the run selects: one warning each.
std::vector<Problem> StrayFiles(const LevelCheck& level, const std::vector<Stray>& strays);

}  // namespace check
