/*
 * Writes each shown problem as a line of text the moment it arrives, and the reach and counts
 * after them into the same buffer. Nothing is tallied here: ignored and removed entries leave no
 * line, and their numbers come from the counts given to Close. The settings made in OpenText shape
 * every line.
 */
#include "check/formats/text.h"

#include <string>

#include "check/formats/entry_writer.h"
#include "check/formats/message.h"
#include "check/formats/summary.h"
#include "check/rules/finding.h"
#include "common/quote.h"
#include "display.h"
#include "terminal.h"

namespace check {

void AppendProblemLine(common::OutputBuffer& out, const Problem& problem, bool markBlocking, bool colored,
                       bool nameApp) {
    // An app named "-" is quoted, so that it cannot pass for the platform.
    common::AppendOutput(out, !problem.app          ? std::string("-")
                              : *problem.app == "-" ? common::QuoteText(*problem.app)
                                                    : report::DisplayForm(*problem.app));
    common::AppendOutput(out, ' ');
    // A dash holds the place of a missing property or source, so the line keeps its three leading
    // fields.
    common::AppendOutput(out, problem.property ? *problem.property : "-");
    common::AppendOutput(out, ' ');
    common::AppendOutput(out, problem.source ? SourceShown(*problem.source, problem.given) : "-");
    common::AppendOutput(out, ": ");
    AppendSeverity(out, problem, markBlocking, colored);
    AppendMessage(out, problem, colored, nameApp);
}

void Open(TextWriter&) {}

// The change flag is passed as markBlocking, so blocking entries are marked only in a change's
// run.
void Shown(TextWriter& writer, const Problem& problem) {
    AppendProblemLine(writer.out, problem, writer.change, writer.colored, writer.nameApp);
}

// Counted in the summary, not listed.
void Ignored(TextWriter&, const Problem&) {}
void Removed(TextWriter&, const Problem&) {}

void Reached(TextWriter& writer, std::span<const Reach> reach) { AppendReachLines(writer.out, reach); }

void Close(TextWriter& writer, const Counts& counts) { AppendSummaryLine(writer.out, counts); }

// The settings come from the request and the kind of run; Shown only reads them, so all lines of a
// run look alike.
std::unique_ptr<EntryWriter> OpenText(const report::Request& request, bool change) {
    return OpenFormat<TextWriter>([&request, change](TextWriter& text) {
        text.change = change;
        text.colored = report::ColorWanted(request.color);
        text.nameApp = request.allApps;
    });
}

}  // namespace check
