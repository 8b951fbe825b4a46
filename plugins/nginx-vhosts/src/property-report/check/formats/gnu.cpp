#include "check/formats/gnu.h"

#include <string>

#include "check/formats/entry.h"
#include "check/formats/message.h"
#include "common/quote.h"
#include "property-report/text.h"

namespace check {

void AppendProblemGnu(common::OutputBuffer& out, const Problem& problem, bool markBlocking) {
    using common::AppendOutput;
    const std::optional<std::string> file = ProblemFile(problem);
    if (file) {
        const auto [line, column] = ProblemPosition(problem);
        // Quoted only where a byte of it needs it.
        const std::string quoted = common::QuoteText(*file);
        AppendOutput(out, quoted.size() == file->size() + 2 ? std::string_view(*file) : std::string_view(quoted));
        AppendOutput(out, ":");
        AppendOutput(out, std::to_string(line));
        AppendOutput(out, ":");
        AppendOutput(out, std::to_string(column));
        AppendOutput(out, ": ");
    } else {
        AppendOutput(out, "property-report: ");
    }
    AppendSeverity(out, problem, markBlocking, false);
    // Where no file says whose value it is, the message does.
    if (!file && (problem.app || problem.property)) {
        AppendOutput(out, !problem.app ? std::string("-") : report::DisplayForm(*problem.app));
        if (problem.property) {
            AppendOutput(out, " ");
            AppendOutput(out, *problem.property);
        }
        AppendOutput(out, ": ");
    }
    AppendMessage(out, problem, false);
}

void Open(GnuWriter&) {}

void Shown(GnuWriter& writer, const Problem& problem) { AppendProblemGnu(writer.out, problem, writer.change); }

// Counted in the summary, not listed.
void Ignored(GnuWriter&, const Problem&) {}
void Removed(GnuWriter&, const Problem&) {}

void Reached(GnuWriter& writer, std::span<const Reach> reach) { AppendReach(writer.summary, reach); }

void Close(GnuWriter& writer, const Counts& counts) { Close(writer.summary, writer.out, counts); }

}  // namespace check
