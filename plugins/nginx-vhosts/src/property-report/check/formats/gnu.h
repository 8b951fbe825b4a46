// The check for editors: "FILE:LINE:COLUMN: error|warning: MESSAGE [CODE]"
// on standard output, one line per entry; the reach of a change and the
// summary on standard error.
#pragma once

#include <span>

#include "check/formats/counts.h"
#include "check/formats/problem.h"
#include "check/formats/summary.h"
#include "common/output.h"

namespace check {

// FILE the path of the file that holds the value as ZUVRA_LIB_ROOT names
// it, LINE and COLUMN the byte of the value where the problem lies (1:1 for
// the whole value); a problem in no file names the program instead.
void AppendProblemGnu(common::OutputBuffer& out, const Problem& problem, bool markBlocking = false,
                      bool nameApp = false);

struct GnuWriter {
    common::OutputBuffer out;
    bool change = false;
    bool nameApp = false;  // the run is over every app: companions name their app
    StderrSummary summary;
};

void Open(GnuWriter& writer);
void Shown(GnuWriter& writer, const Problem& problem);
void Ignored(GnuWriter& writer, const Problem& problem);
void Removed(GnuWriter& writer, const Problem& problem);
void Reached(GnuWriter& writer, std::span<const Reach> reach);
void Close(GnuWriter& writer, const Counts& counts);

}  // namespace check
