#include "check/formats/gnu.h"

#include <string>

#include "check/formats/entry.h"
#include "check/formats/entry_writer.h"
#include "check/formats/message.h"
#include "common/quote.h"
#include "display.h"

namespace check {
namespace {

// The display column of the problem, from 1, as compilers count it for
// editors: tab stops every 8 columns, an East Asian wide or fullwidth
// character 2, a combining mark none, any other character and each byte
// that is no UTF-8 1.
std::size_t displayColumn(const Problem& problem) {
    std::string_view before = TextBeforeProblem(problem);
    std::size_t column = 0;
    while (!before.empty()) {
        const std::size_t length = common::FirstCharacterLength(before);
        column = before[0] == '\t' ? (column / 8 + 1) * 8 : column + common::DisplayWidth(before.substr(0, length));
        before.remove_prefix(length);
    }
    return column + 1;
}

}  // namespace

void AppendProblemGnu(common::OutputBuffer& out, const Problem& problem, bool markBlocking, bool nameApp) {
    using common::AppendOutput;
    const std::optional<std::string> file = ProblemFile(problem);
    if (file) {
        const std::size_t line = ProblemLine(problem);
        const std::size_t column = displayColumn(problem);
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
    AppendMessage(out, problem, false, nameApp);
}

void Open(GnuWriter&) {}

void Shown(GnuWriter& writer, const Problem& problem) {
    AppendProblemGnu(writer.out, problem, writer.change, writer.nameApp);
}

// Counted in the summary, not listed.
void Ignored(GnuWriter&, const Problem&) {}
void Removed(GnuWriter&, const Problem&) {}

void Reached(GnuWriter& writer, std::span<const Reach> reach) { AppendReach(writer.summary, reach); }

void Close(GnuWriter& writer, const Counts& counts) { Close(writer.summary, writer.out, counts); }

std::unique_ptr<EntryWriter> OpenGnu(const report::Request& request, bool change) {
    return OpenFormat<GnuWriter>([&request, change](GnuWriter& gnu) {
        gnu.change = change;
        gnu.nameApp = request.allApps;
    });
}

}  // namespace check
