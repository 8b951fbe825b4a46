/*
 * Words the end of a run: which apps take or keep each changed property, then one line of counts.
 * The line builders append to whatever buffer they are given, so they serve both the text format
 * and StderrSummary, which holds its lines in memory until Close writes them out.
 */
#include "check/formats/summary.h"

#include <unistd.h>
#include <string>

#include "check/formats/entry.h"
#include "common/quote.h"

namespace check {
namespace {

// Only exactly 1 takes the singular: "1 value", but "0 values".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void AppendReachLines(common::OutputBuffer& out, std::span<const Reach> reach) {
    for (const Reach& each : reach) {
        common::AppendOutput(out, std::string(each.property->name) + ": taken by " +
                                      (each.apps.empty() ? std::string("no app") : NamesShown(each.apps)) +
                                      "; kept by " +
                                      (each.kept.empty() ? std::string("no app") : NamesShown(each.kept)) + "\n");
    }
}

void AppendSummaryLine(common::OutputBuffer& out, const Counts& counts) {
    // The tail is built first because both endings below share it. A change with 2 errors, no
    // warnings, 1 ignored, 3 already there, none removed and 9 checked gives "the change brings 2
    // errors, 0 warnings, 1 ignored, 3 already there, 0 removed, 9 values checked".
    std::string values = counts.ignored > 0 ? std::to_string(counts.ignored) + " ignored, " : std::string();
    if (counts.change) {
        values += std::to_string(counts.already) + " already there";
        if (counts.blocking > 0) {
            values += " (" +
                      counted(counts.blocking, "error of the store that keeps", "errors of the store that keep") +
                      " the change from being judged in full)";
        }
        values += ", " + std::to_string(counts.removed) + " removed, ";
    }
    values += counted(counts.checked, "value", "values") + " checked";
    if (!counts.unusedIgnores.empty()) {
        values += "; --ignore matched nothing:";
        for (const std::string_view ignore : counts.unusedIgnores) {
            values += ' ';
            values += common::QuoteText(ignore);
        }
    }
    values += '\n';
    const std::string brings = counts.change ? "the change brings " : "";
    // Ignored entries and those already there do not count here, so the line can say "no problems"
    // and still list them.
    if (counts.errors == 0 && counts.warnings == 0) {
        common::AppendOutput(out, brings + "no problems, " + values);
        return;
    }
    common::AppendOutput(out, brings + counted(counts.errors, "error", "errors") + ", " +
                                  counted(counts.warnings, "warning", "warnings") + ", " + values);
}

void AppendReach(StderrSummary& summary, std::span<const Reach> reach) { AppendReachLines(summary.lines, reach); }

// The document goes first, so that where both streams share a terminal the summary comes after it.
void Close(StderrSummary& summary, common::OutputBuffer& document, const Counts& counts) {
    AppendSummaryLine(summary.lines, counts);
    common::FlushOutput(document);
    (void)common::WriteAll(STDERR_FILENO, summary.lines.bytes);
}

}  // namespace check
