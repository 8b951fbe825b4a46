// The check's findings as text for people (one line per problem and a
// summary) or as one JSON document for scripts.
#pragma once

#include <cstddef>
#include <string_view>

#include "check.h"
#include "common/output.h"

namespace check {

// "APP PROPERTY SOURCE: error|warning: MESSAGE (fix: "VALUE") [CODE]" ("-"
// for the platform, and for the property and source of an entry of a whole
// level).
void AppendProblemLine(common::OutputBuffer& out, const Problem& problem);

struct Counts {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t ignored = 0;
    std::size_t checked = 0;
};

// "N errors, M warnings[, I ignored], V values checked", or "no problems,
// [I ignored, ]V values checked".
void AppendSummaryLine(common::OutputBuffer& out, const Counts& counts);

std::string_view ProblemsOpening();

// One object per line; first says whether it is the first.
void AppendProblemJson(common::OutputBuffer& out, const Problem& problem, bool first);

std::string_view ProblemsClosing();

}  // namespace check
