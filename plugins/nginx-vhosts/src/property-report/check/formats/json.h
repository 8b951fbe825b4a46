// The check as one JSON document for scripts: the problems, one object per
// line as they come, then the summary's counts and, for a change, what it
// removes and how far it reaches.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "check/formats/counts.h"
#include "check/formats/problem.h"
#include "common/output.h"

namespace check {

// One object; first says whether it is the first. "file" is the path of the
// file that holds the value, as ZUVRA_LIB_ROOT names it, or null where none
// does (a default, a given value, a whole level).
void AppendProblemJson(common::OutputBuffer& out, const Problem& problem, bool first);

struct JsonWriter {
    common::OutputBuffer out;
    bool first = true;
    // What a change removes, and its reach: members after the summary.
    common::OutputBuffer removed{{}, SIZE_MAX};
    bool firstRemoved = true;
    common::OutputBuffer reach{{}, SIZE_MAX};
};

void Open(JsonWriter& writer);
void Shown(JsonWriter& writer, const Problem& problem);
void Ignored(JsonWriter& writer, const Problem& problem);
void Removed(JsonWriter& writer, const Problem& problem);
void Reached(JsonWriter& writer, std::span<const Reach> reach);
// The end of the document: the problems' closing, the summary's counts (for
// a change also those already there, removed, and the errors of the store
// among those already there that fail the run) and, for a change, the
// problems it removes and its reach, ending in a line feed.
void Close(JsonWriter& writer, const Counts& counts);

}  // namespace check
