/*
 * Turns one problem at a time into bytes on an output buffer, either as a text line or as a JSON
 * object. A JSON document is whole only when the opening, the objects in turn and the closing are
 * appended in that order; the opening and the closing alone also make a valid, empty list. Nothing
 * is counted or kept here: the caller passes the totals and says which object is the first.
 */
#include "problems.h"

#include <string>

#include "common/quote.h"
#include "json.h"
#include "text.h"

namespace check {
namespace {

using common::AppendOutput;

std::string_view severityName(Severity severity) { return severity == Severity::error ? "error" : "warning"; }

// Only 1 takes the singular: 0 gives "0 errors".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void AppendProblemLine(common::OutputBuffer& out, const Problem& problem) {
    // An app named "-" is quoted, so that it cannot pass for the platform.
    AppendOutput(out, !problem.app          ? std::string("-")
                      : *problem.app == "-" ? common::QuoteText(*problem.app)
                                            : report::DisplayForm(*problem.app));
    AppendOutput(out, ' ');
    AppendOutput(out, problem.property);
    AppendOutput(out, ' ');
    AppendOutput(out, nginx_vhosts::SourceName(problem.source));
    AppendOutput(out, ": ");
    AppendOutput(out, severityName(problem.severity));
    AppendOutput(out, ": ");
    AppendOutput(out, problem.message);
    AppendOutput(out, '\n');
}

void AppendSummaryLine(common::OutputBuffer& out, std::size_t errors, std::size_t warnings, std::size_t checked) {
    const std::string values = counted(checked, "value", "values") + " checked\n";
    if (errors == 0 && warnings == 0) {
        AppendOutput(out, "no problems, " + values);
        return;
    }
    AppendOutput(out,
                 counted(errors, "error", "errors") + ", " + counted(warnings, "warning", "warnings") + ", " + values);
}

std::string_view ProblemsOpening() { return "{\"problems\": ["; }

void AppendProblemJson(common::OutputBuffer& out, const Problem& problem, bool first) {
    // The separator goes before an object, not after it, so the closing can follow the last one
    // without a trailing comma.
    AppendOutput(out, first ? "\n  {\"app\": " : ",\n  {\"app\": ");
    if (problem.app) {
        report::AppendJsonBytes(out, *problem.app);
    } else {
        AppendOutput(out, "null");
    }
    AppendOutput(out, ", \"property\": ");
    report::AppendJsonBytes(out, problem.property);
    // The source and the severity go between literal quotes unescaped, so their names must hold
    // nothing that JSON escapes; the other strings go through AppendJsonBytes.
    AppendOutput(out, ", \"source\": \"");
    AppendOutput(out, nginx_vhosts::SourceName(problem.source));
    AppendOutput(out, "\", \"value\": ");
    report::AppendJsonBytes(out, problem.value);
    AppendOutput(out, ", \"severity\": \"");
    AppendOutput(out, severityName(problem.severity));
    AppendOutput(out, "\", \"message\": ");
    report::AppendJsonBytes(out, problem.message);
    AppendOutput(out, '}');
}

std::string_view ProblemsClosing() { return "\n]}\n"; }

}  // namespace check
