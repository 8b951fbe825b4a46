// The check for people: one line per entry, then the reach of a
// platform-wide change and the summary line; coloured on a terminal.
#pragma once

#include <span>

#include "check/formats/counts.h"
#include "check/formats/problem.h"
#include "common/output.h"

namespace check {

// "APP PROPERTY SOURCE: error|warning: MESSAGE (fix: "VALUE") [CODE]" ("-"
// for the platform, and for the property and source of an entry of a whole
// level). In a change's run, an entry that blocks its judging is marked so;
// when coloured, the severity word is in bold red or yellow, the code and
// the fix set apart.
void AppendProblemLine(common::OutputBuffer& out, const Problem& problem, bool markBlocking = false,
                       bool colored = false, bool nameApp = false);

struct TextWriter {
    common::OutputBuffer out;
    bool change = false;
    bool colored = false;
    bool nameApp = false;  // the run is over every app: companions name their app
};

void Open(TextWriter& writer);
void Shown(TextWriter& writer, const Problem& problem);
void Ignored(TextWriter& writer, const Problem& problem);
void Removed(TextWriter& writer, const Problem& problem);
void Reached(TextWriter& writer, std::span<const Reach> reach);
void Close(TextWriter& writer, const Counts& counts);

}  // namespace check
