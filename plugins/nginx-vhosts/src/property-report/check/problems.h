// The check's findings as text for people (one line per problem and a
// summary) or as one JSON document for scripts.
#pragma once

#include <cstddef>
#include <string_view>

#include "check.h"
#include "common/output.h"

namespace check {

// "APP PROPERTY SOURCE: error|warning: MESSAGE" ("-" for the platform).
void AppendProblemLine(common::OutputBuffer& out, const Problem& problem);

// "N errors, M warnings, V values checked", or "no problems, V values checked".
void AppendSummaryLine(common::OutputBuffer& out, std::size_t errors, std::size_t warnings, std::size_t checked);

std::string_view ProblemsOpening();

// One object per line; first says whether it is the first.
void AppendProblemJson(common::OutputBuffer& out, const Problem& problem, bool first);

std::string_view ProblemsClosing();

}  // namespace check
