// The check's verdicts held against the host's own nginx (--confirm): the
// values of every level judged, as the template gets them, confirmed once
// before the walk; each problem of a level that nginx took says so, and
// what nginx rejects that the check passed is an error of its own.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/confirm/confirm.h"
#include "check/formats/problem.h"
#include "options.h"

namespace check {

struct Confirmed {
    std::vector<LevelValues> levels;
    // The levels' values as stored, which an entry of nginx's shows.
    std::vector<std::array<std::string, nginx_vhosts::catalogueSize>> stored;
    std::vector<std::array<nginx_vhosts::Source, nginx_vhosts::catalogueSize>> sources;
    Confirmation confirmation;
    // The values that the check found an error in: level and property.
    std::set<std::pair<std::size_t, std::size_t>> errors;
};

// The levels of the run (the platform's, or each app's), read with the
// change where it applies, and confirmed.
Confirmed ConfirmLevels(const report::Request& request, const std::vector<std::string>& apps,
                        const nginx_vhosts::Host& host, const Interfaces& interfaces);

// The problem as a run with --confirm says it: where nginx took its level,
// that this host's nginx takes the value. Its errors are kept.
void NoteConfirmed(Confirmed& confirmed, Problem& problem);

// What nginx says that the check did not: its rejections of values that
// the check passed or only warned about, and a confirmation that could not
// be had, which fails the run as an error does.
std::vector<Problem> ConfirmationProblems(const Confirmed& confirmed);

}  // namespace check
