// The check as one SARIF 2.1.0 log, for code-scanning services: the tool
// with every rule of the catalogue, then one result per problem, written as
// they come.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "check/formats/counts.h"
#include "check/formats/problem.h"
#include "check/formats/summary.h"
#include "common/output.h"

namespace check {

// The log on standard output; the reach of a change and the summary on
// standard error.
struct SarifWriter {
    common::OutputBuffer out;
    bool first = true;
    bool nameApp = false;  // the run is over every app: companions name their app
    StderrSummary summary;
    // Whether the store could be judged, and the entries that kept it from
    // being: the invocation's notifications, written at the end.
    bool judged = true;
    std::string notifications;
};

void Open(SarifWriter& writer);
void Shown(SarifWriter& writer, const Problem& problem);
// Code scanning shows what was left out on purpose as suppressed.
void Ignored(SarifWriter& writer, const Problem& problem);
void Removed(SarifWriter& writer, const Problem& problem);
void Reached(SarifWriter& writer, std::span<const Reach> reach);
void Close(SarifWriter& writer, const Counts& counts);

}  // namespace check
