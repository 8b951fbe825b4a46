// The check's findings as text for people (one line per problem and a
// summary) or as one JSON document for scripts.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/run/check.h"
#include "common/output.h"

namespace check {

// "APP PROPERTY SOURCE: error|warning: MESSAGE (fix: "VALUE") [CODE]" ("-"
// for the platform, and for the property and source of an entry of a whole
// level).
// In a change's run, an entry that blocks its judging is marked so; when
// coloured, the severity word is in bold red or yellow, the code and the fix
// set apart.
void AppendProblemLine(common::OutputBuffer& out, const Problem& problem, bool markBlocking = false,
                       bool colored = false);

// The GNU form of a message about a file, for editors:
// "FILE:LINE:COLUMN: error|warning: MESSAGE [CODE]", FILE the path of the
// file that holds the value as ZUVRA_LIB_ROOT names it, LINE and COLUMN the
// byte of the value where the problem lies (1:1 for the whole value); a
// problem in no file names the program instead.
void AppendProblemGnu(common::OutputBuffer& out, const Problem& problem, bool markBlocking = false);

// Where in the stored value the problem lies, as a line and a column of
// bytes, each from 1; 1:1 for the whole value.
std::pair<std::size_t, std::size_t> ProblemPosition(const Problem& problem);

// The file that holds the entry's value, as ZUVRA_LIB_ROOT names it; nothing
// where no file does (a default, a given value, a whole level).
std::optional<std::string> ProblemFile(const Problem& problem);

// "N apps: a, b, c, ..." with at most shown names, for a line of text.
std::string NamesShown(std::span<const std::string> names, std::size_t shown = 3);

// Whether the entry keeps the store, or a whole level, from being read: an
// error of no one value.
bool Blocking(const Problem& problem);

struct Counts {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t ignored = 0;
    std::size_t checked = 0;
    // A run that judges a change: errors, warnings and ignored count what it
    // brings.
    bool change = false;
    std::size_t already = 0;   // problems there with it and without it
    std::size_t removed = 0;   // problems that it takes away
    std::size_t blocking = 0;  // of those already there, errors of the store or of a whole level
    // The --ignore items, as given, that matched no problem of the run.
    std::vector<std::string_view> unusedIgnores;
};

// "N errors, M warnings[, I ignored], V values checked", or "no problems,
// [I ignored, ]V values checked". For a change, "the change brings ..."
// and then "A already there, R removed" before the values checked.
void AppendSummaryLine(common::OutputBuffer& out, const Counts& counts);

std::string_view ProblemsOpening();

// One object per line; first says whether it is the first. "file" is the
// path of the file that holds the value, as ZUVRA_LIB_ROOT names it, or
// null where none does (a default, a given value, a whole level).
void AppendProblemJson(common::OutputBuffer& out, const Problem& problem, bool first);

// The end of the document: the problems' closing, the summary's counts (for
// a change also those already there, removed, and the errors of the store
// among those already there that fail the run) and, for a change, the
// problems it removes (their objects, as written by
// AppendProblemJson), ending in a line feed.
// more: members of the document that follow, each begun with ",\n".
void AppendProblemsEnd(common::OutputBuffer& out, const Counts& counts, std::string_view removed,
                       std::string_view more = {});

}  // namespace check
