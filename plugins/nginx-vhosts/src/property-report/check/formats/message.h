// An entry's words as the text lines and the GNU form give them: the
// severity, then the message with the apps that inherit it, the fix, the
// companions and the code.
#pragma once

#include "check/run/check.h"
#include "common/output.h"

namespace check {

// "error: " or "warning: ", "error (blocking): " for an entry that blocks a
// change's judging (markBlocking); when coloured, the word in bold red or
// yellow.
void AppendSeverity(common::OutputBuffer& out, const Problem& problem, bool markBlocking, bool colored);

// "MESSAGE (inherited by ...) (fix: "VALUE") (set with it: --with ...)
// [CODE]" and a line feed; when coloured, the fix and the code set apart.
void AppendMessage(common::OutputBuffer& out, const Problem& problem, bool colored);

}  // namespace check
