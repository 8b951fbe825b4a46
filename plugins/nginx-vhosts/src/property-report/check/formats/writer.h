// The seam between the check's run and its formats. The run hands on each
// entry once it is final (fix, companions and the apps that inherit it
// included), the reach of a platform-wide change, and the counts at the
// end; the writer of the format asked for, chosen here and nowhere else,
// writes them. A format that needs the whole run before it writes a part
// keeps that part itself.
//
// A new format: a file beside the others with its writer and the function
// that opens it (see entry_writer.h), and its line in formats.def.
#pragma once

#include <memory>
#include <span>

#include "check/formats/counts.h"
#include "check/formats/entry_writer.h"
#include "check/formats/problem.h"
#include "options.h"

namespace check {

struct Writer {
    std::unique_ptr<EntryWriter> format;
};

// The writer of the request's format, its opening written; change says
// whether the run judges a change.
Writer OpenWriter(const report::Request& request, bool change);

// A problem shown: one found, or one already there that a change's run
// shows.
void WriteShown(Writer& writer, const Problem& problem);

// A problem left out by --ignore.
void WriteIgnored(Writer& writer, const Problem& problem);

// A problem that the change takes away.
void WriteRemoved(Writer& writer, const Problem& problem);

// How far a change reaches: in a change's run, once, before the close (for
// one made at the platform level of a run over every app, a member per
// property changed).
void WriteReach(Writer& writer, std::span<const Reach> reach);

// Writes what has gathered, so that the output leaves level by level.
void FlushWriter(Writer& writer);

// The end: the counts, then everything is written.
void CloseWriter(Writer& writer, const Counts& counts);

}  // namespace check
