// An entry's words as the text lines and the GNU form give them: the
// severity, then the message with the apps that inherit it, the fix, the
// companions and the code.
#pragma once

#include "check/formats/problem.h"
#include "common/output.h"

namespace check {

// "error: " or "warning: ", "error (blocking): " for an entry that blocks a
// change's judging (markBlocking); when coloured, the word in bold red or
// yellow.
void AppendSeverity(common::OutputBuffer& out, const Problem& problem, bool markBlocking, bool colored);

// "MESSAGE (inherited by ...) (fix: "VALUE") (set with it: --with ...)
// [CODE]" and a line feed; when coloured, the fix and the code set apart.
// nameApp: the run is not at the entry's app (a run over every app), so
// the values to set with it name their level: --app APP --with ...
void AppendMessage(common::OutputBuffer& out, const Problem& problem, bool colored, bool nameApp);

// "--app APP " (the app as a shell word) when nameApp and the entry is an
// app's, else nothing: what goes before the --with of its companions.
std::string CompanionsLevel(const Problem& problem, bool nameApp);

}  // namespace check
