// The lines that close the check's text: how far a platform-wide change
// reaches, and the counts. Text writes them to standard output; the formats
// for tools, whose standard output holds the problems alone, to standard
// error.
#pragma once

#include <span>

#include "check/formats/counts.h"
#include "common/output.h"

namespace check {

// "PROPERTY: taken by N apps: ...; kept by ..." for each property changed.
void AppendReachLines(common::OutputBuffer& out, std::span<const Reach> reach);

// "N errors, M warnings[, I ignored], V values checked", or "no problems,
// [I ignored, ]V values checked". For a change, "the change brings ..."
// and then "A already there, R removed" before the values checked.
void AppendSummaryLine(common::OutputBuffer& out, const Counts& counts);

// The lines for tools: gathered while the run goes on, and written to
// standard error once the document has left standard output.
struct StderrSummary {
    common::OutputBuffer lines{{}, SIZE_MAX};
};

void AppendReach(StderrSummary& summary, std::span<const Reach> reach);

// Flushes the document, then writes the reach and the counts to standard
// error.
void Close(StderrSummary& summary, common::OutputBuffer& document, const Counts& counts);

}  // namespace check
