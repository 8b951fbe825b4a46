/*
 * Picks the writer for the requested format and passes each event of the run on to it. The
 * declarations and the table of openers both come from formats.def, so a format added there needs
 * no edit here.
 */
#include "check/formats/writer.h"

#include <array>

namespace check {

// Each format's opener, declared from its line; none stands for a format
// that the check does not write, which the options refuse.
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description) \
    std::unique_ptr<EntryWriter> checkOpener(const report::Request&, bool);
#include "formats.def"
#undef REPORT_FORMAT

namespace {

// One opener per line of formats.def, in that order. OpenWriter indexes the table with the
// format's numeric value, so the two orders must agree.
constexpr std::array<OpenEntryWriter, report::formatCount> openers{
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description) &(checkOpener),
#include "formats.def"
#undef REPORT_FORMAT
};

}  // namespace

// Gives no writer, and the functions below use the pointer unchecked, so such a format must be
// refused before OpenWriter.
std::unique_ptr<EntryWriter> none(const report::Request&, bool) { return nullptr; }

Writer OpenWriter(const report::Request& request, bool change) {
    return {openers[static_cast<std::size_t>(request.format)](request, change)};
}

void WriteShown(Writer& writer, const Problem& problem) { writer.format->Shown(problem); }

void WriteIgnored(Writer& writer, const Problem& problem) { writer.format->Ignored(problem); }

void WriteRemoved(Writer& writer, const Problem& problem) { writer.format->Removed(problem); }

void WriteReach(Writer& writer, std::span<const Reach> reach) { writer.format->Reached(reach); }

void FlushWriter(Writer& writer) { writer.format->Flush(); }

void CloseWriter(Writer& writer, const Counts& counts) { writer.format->Close(counts); }

}  // namespace check
