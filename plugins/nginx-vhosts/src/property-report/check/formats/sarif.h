// The check as one SARIF 2.1.0 log, for code-scanning services: the tool
// with every rule of the catalogue, then one result per problem, written as
// they come.
#pragma once

#include <span>
#include <string_view>

#include "check/formats/counts.h"
#include "check/formats/summary.h"
#include "check/run/check.h"
#include "common/output.h"

namespace check {

// The log up to its results: the tool, its version and manual page, and
// every rule (id, title, explanation, default level; a retired one is not
// enabled). Relative file paths are read from the working directory, which
// the log names as the base PWD.
void AppendSarifOpening(common::OutputBuffer& out, std::string_view version);

// One result: its rule, level and message, the file that holds the value
// with the line and column where the problem lies, and a certain fix as a
// replacement of the file's whole content. An ignored problem is a result
// suppressed by --ignore.
void AppendSarifResult(common::OutputBuffer& out, const Problem& problem, bool first, bool ignored);

// The end of the log, ending in a line feed.
std::string_view SarifClosing();

// The log on standard output; the reach of a change and the summary on
// standard error.
struct SarifWriter {
    common::OutputBuffer out;
    bool first = true;
    StderrSummary summary;
};

void Open(SarifWriter& writer);
void Shown(SarifWriter& writer, const Problem& problem);
// Code scanning shows what was left out on purpose as suppressed.
void Ignored(SarifWriter& writer, const Problem& problem);
void Removed(SarifWriter& writer, const Problem& problem);
void Reached(SarifWriter& writer, std::span<const Reach> reach);
void Close(SarifWriter& writer, const Counts& counts);

}  // namespace check
