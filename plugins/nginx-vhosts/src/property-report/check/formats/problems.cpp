/*
 * Turns problems and counts into the check's three outputs: the GNU form for editors, plain text
 * lines and a JSON document. The text forms share appendSeverity and appendMessage and differ in
 * how they say where the problem lies, for which the GNU form takes ProblemFile and
 * ProblemPosition. The JSON document is made in steps that have to follow one another:
 * ProblemsOpening, AppendProblemJson for each entry, then AppendProblemsEnd. The functions keep no
 * state between calls, so the caller tracks which entry is the first.
 */
#include "check/formats/problems.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "check/run/change.h"
#include "common/quote.h"
#include "json.h"
#include "shell.h"
#include "terminal.h"
#include "text.h"

namespace check {
namespace {

using common::AppendOutput;

// Only a count of 1 takes the singular: 0 gives "0 warnings", 1 gives "1 warning".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// An option ready to paste into a shell: bare when no byte of it is special
// there, else in single quotes.
std::string pasteable(std::string_view text) {
    // Empty text counts as not plain, although all_of would hold for it: left bare, it would
    // vanish from the command line.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("-_=.,/:+@%").find(c) != std::string_view::npos;
    });
    if (plain) {
        return std::string(text);
    }
    common::OutputBuffer quoted{{}, SIZE_MAX};
    report::AppendShellQuoted(quoted, text);
    return quoted.bytes;
}

}  // namespace

// The number in front is of all names, even when the list is cut: five names with shown at 3 give
// "5 apps: a, b, c, ...".
std::string NamesShown(std::span<const std::string> names, std::size_t shown) {
    std::string out = std::to_string(names.size()) + (names.size() == 1 ? " app: " : " apps: ");
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += report::DisplayForm(names[i]);
    }
    if (names.size() > shown) {
        out += ", ...";
    }
    return out;
}

// Only an error on no single property blocks, such as one about a whole level; a warning, or an
// error in one property's value, does not.
bool Blocking(const Problem& problem) { return !problem.property && Info(problem.rule).severity == Severity::error; }

// Gives a path only for a value that is really stored: a given value, a platform default and an
// entry without property or source have no file to point to.
std::optional<std::string> ProblemFile(const Problem& problem) {
    const bool stored = problem.property && problem.source && !problem.given &&
                        *problem.source != nginx_vhosts::Source::platformDefault;
    if (!stored) {
        return std::nullopt;
    }
    // The source decides before the app does: a value that an app inherits from the global level
    // lies in the global file, even though the entry names the app. Without an app the global file
    // is meant too, so the app is read only where it is set.
    const bool global = *problem.source == nginx_vhosts::Source::global || !problem.app;
    return nginx_vhosts::PropertyFilePath(global ? "--global" : *problem.app, *problem.property);
}

namespace {

// What follows the severity: the message, the apps that inherit it, the
// fix and the companions, and the code.
void appendMessage(common::OutputBuffer& out, const Problem& problem, bool colored) {
    AppendOutput(out, problem.message);
    // A list that is set but empty is passed over, as NamesShown would make "0 apps: " of it.
    if (problem.inheritedBy && !problem.inheritedBy->empty()) {
        AppendOutput(out, " (inherited by " + NamesShown(*problem.inheritedBy) + ")");
    }
    if (problem.fix) {
        AppendOutput(out, " (fix: ");
        AppendOutput(out, colored ? report::green : "");
        AppendOutput(out, common::QuoteText(*problem.fix));
        AppendOutput(out, colored ? report::plain : "");
        AppendOutput(out, ")");
    }
    // Each pair is quoted as one shell word, so a=1 and b=2 give " (set with it: --with a=1 --with
    // b=2)" and a value with a blank stays one argument.
    if (!problem.companions.empty()) {
        AppendOutput(out, " (set with it:");
        for (const auto& [property, value] : problem.companions) {
            AppendOutput(out, " --with " + pasteable(Join({property, "=", value})));
        }
        AppendOutput(out, ")");
    }
    // The reset comes before the line feed, so that the colour ends with the line it belongs to.
    AppendOutput(out, colored ? std::string(" ").append(report::cyan).append("[") : std::string(" ["));
    AppendOutput(out, Info(problem.rule).code);
    AppendOutput(out, colored ? std::string("]").append(report::plain).append("\n") : std::string("]\n"));
}

// Only the word itself is coloured; the mark and the colon follow after the reset. The mark
// appears only where the caller asks for it with markBlocking.
void appendSeverity(common::OutputBuffer& out, const Problem& problem, bool markBlocking, bool colored) {
    const Severity severity = Info(problem.rule).severity;
    if (colored) {
        AppendOutput(out, severity == Severity::error ? report::boldRed : report::boldYellow);
    }
    AppendOutput(out, SeverityName(severity));
    if (colored) {
        AppendOutput(out, report::plain);
    }
    AppendOutput(out, markBlocking && Blocking(problem) ? " (blocking): " : ": ");
}

}  // namespace

// Line and column both count from 1, and the column counts bytes, not characters. In the value
// "a", line feed, "bcd" with at 4, the text before holds one line feed at index 1, so the line is
// 2 and the column 4 - 2 + 1 = 3, the "d".
std::pair<std::size_t, std::size_t> ProblemPosition(const Problem& problem) {
    // With no position, no value, or a position at or past the value's end, the problem is put at
    // the start. This also covers an empty value.
    if (!problem.at || !problem.value || *problem.at >= problem.value->size()) {
        return {1, 1};
    }
    const std::string_view before = problem.value->substr(0, *problem.at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    // On the first line there is no line feed to find, so the line starts at 0; otherwise it
    // starts one byte after the line feed.
    const std::size_t column = *problem.at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return {line, column};
}

void AppendProblemGnu(common::OutputBuffer& out, const Problem& problem, bool markBlocking) {
    const std::optional<std::string> file = ProblemFile(problem);
    if (file) {
        const auto [line, column] = ProblemPosition(problem);
        // Quoted only where a byte of it needs it.
        const std::string quoted = common::QuoteText(*file);
        // The test goes by length: the quotes alone add two bytes, so any other length means that
        // a byte was escaped and the quoted form has to be shown.
        AppendOutput(out, quoted.size() == file->size() + 2 ? std::string_view(*file) : std::string_view(quoted));
        AppendOutput(out, ":");
        AppendOutput(out, std::to_string(line));
        AppendOutput(out, ":");
        AppendOutput(out, std::to_string(column));
        AppendOutput(out, ": ");
    } else {
        AppendOutput(out, "property-report: ");
    }
    appendSeverity(out, problem, markBlocking, false);
    // Where no file says whose value it is, the message does.
    if (!file && (problem.app || problem.property)) {
        // The platform level has no app name, so "-" stands in for it.
        AppendOutput(out, !problem.app ? std::string("-") : report::DisplayForm(*problem.app));
        if (problem.property) {
            AppendOutput(out, " ");
            AppendOutput(out, *problem.property);
        }
        AppendOutput(out, ": ");
    }
    appendMessage(out, problem, false);
}

// A missing app, property or source is written as "-", so the three fields before the colon keep
// their places: an error on the whole level of the app web starts "web - -: error: ".
void AppendProblemLine(common::OutputBuffer& out, const Problem& problem, bool markBlocking, bool colored) {
    // An app named "-" is quoted, so that it cannot pass for the platform.
    AppendOutput(out, !problem.app          ? std::string("-")
                      : *problem.app == "-" ? common::QuoteText(*problem.app)
                                            : report::DisplayForm(*problem.app));
    AppendOutput(out, ' ');
    AppendOutput(out, problem.property ? *problem.property : "-");
    AppendOutput(out, ' ');
    AppendOutput(out, problem.source ? SourceShown(*problem.source, problem.given) : "-");
    AppendOutput(out, ": ");
    appendSeverity(out, problem, markBlocking, colored);
    appendMessage(out, problem, colored);
}

// Builds the tail of the line first, since it is the same whether or not there are problems. One
// error, no warnings, 2 ignored and 10 checked give "1 error, 0 warnings, 2 ignored, 10 values
// checked".
void AppendSummaryLine(common::OutputBuffer& out, const Counts& counts) {
    // Ignored entries are mentioned only when there are some, whereas a change always states its
    // already there and removed counts, even at 0.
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
    // Only errors and warnings decide this. A change with 3 already there, 1 removed and 5 checked
    // still reads "the change brings no problems, 3 already there, 1 removed, 5 values checked".
    if (counts.errors == 0 && counts.warnings == 0) {
        AppendOutput(out, brings + "no problems, " + values);
        return;
    }
    AppendOutput(out, brings + counted(counts.errors, "error", "errors") + ", " +
                          counted(counts.warnings, "warning", "warnings") + ", " + values);
}

// Opens an object and an array that AppendProblemsEnd closes.
std::string_view ProblemsOpening() { return "{\"problems\": ["; }

// The comma comes before each object but the first, so the caller has to pass first as true
// exactly once per array. A list of removed problems is an array of its own and starts again with
// true.
void AppendProblemJson(common::OutputBuffer& out, const Problem& problem, bool first) {
    // Null means that there is no text; an empty text is still written as a value.
    const auto optional = [&out](const std::optional<std::string_view>& text) {
        if (text) {
            report::AppendJsonBytes(out, *text);
        } else {
            AppendOutput(out, "null");
        }
    };
    AppendOutput(out, first ? "\n  {\"app\": " : ",\n  {\"app\": ");
    optional(problem.app);
    AppendOutput(out, ", \"property\": ");
    optional(problem.property);
    AppendOutput(out, ", \"source\": ");
    optional(problem.source ? std::optional<std::string_view>(SourceShown(*problem.source, problem.given))
                            : std::nullopt);
    AppendOutput(out, ", \"value\": ");
    optional(problem.value);
    AppendOutput(out, ", \"severity\": \"");
    AppendOutput(out, SeverityName(Info(problem.rule).severity));
    AppendOutput(out, "\", \"message\": ");
    report::AppendJsonBytes(out, problem.message);
    AppendOutput(out, ", \"code\": \"");
    AppendOutput(out, Info(problem.rule).code);
    AppendOutput(out, "\", \"fix\": ");
    optional(problem.fix ? std::optional<std::string_view>(*problem.fix) : std::nullopt);
    AppendOutput(out, ", \"file\": ");
    // The string has to outlive the view that the next line takes of it, hence the local.
    const std::optional<std::string> file = ProblemFile(problem);
    optional(file ? std::optional<std::string_view>(*file) : std::nullopt);
    AppendOutput(out, ", \"companions\": ");
    // An empty list becomes null here, while "inherited_by" below keeps an empty list as [] and
    // uses null only when none is set.
    if (problem.companions.empty()) {
        AppendOutput(out, "null");
    } else {
        bool firstCompanion = true;
        for (const auto& [property, value] : problem.companions) {
            AppendOutput(out, firstCompanion ? "{" : ", ");
            report::AppendJsonBytes(out, property);
            AppendOutput(out, ": ");
            report::AppendJsonBytes(out, value);
            firstCompanion = false;
        }
        AppendOutput(out, "}");
    }
    AppendOutput(out, ", \"inherited_by\": ");
    if (problem.inheritedBy) {
        AppendOutput(out, "[");
        for (std::size_t i = 0; i < problem.inheritedBy->size(); ++i) {
            AppendOutput(out, i == 0 ? "" : ", ");
            report::AppendJsonBytes(out, (*problem.inheritedBy)[i]);
        }
        AppendOutput(out, "]");
    } else {
        AppendOutput(out, "null");
    }
    AppendOutput(out, Blocking(problem) ? ", \"blocking\": true}" : ", \"blocking\": false}");
}

// removed and more are finished JSON text and go in unescaped. removed holds objects as
// AppendProblemJson writes them, and is used only for a change. more is either empty or whole
// members that bring their own leading comma, since it follows a closed member.
void AppendProblemsEnd(common::OutputBuffer& out, const Counts& counts, std::string_view removed,
                       std::string_view more) {
    // Each count leaves a comma for the member after it, except the last, which closes the
    // summary.
    const auto count = [&out](std::string_view name, std::size_t value, bool last = false) {
        AppendOutput(out, '"');
        AppendOutput(out, name);
        AppendOutput(out, "\": ");
        AppendOutput(out, std::to_string(value));
        AppendOutput(out, last ? "}" : ", ");
    };
    AppendOutput(out, "\n],\n\"summary\": {");
    count("errors", counts.errors);
    count("warnings", counts.warnings);
    count("ignored", counts.ignored);
    if (counts.change) {
        count("already", counts.already);
        count("removed", counts.removed);
        count("blocking", counts.blocking);
    }
    AppendOutput(out, "\"unused_ignores\": [");
    for (std::size_t i = 0; i < counts.unusedIgnores.size(); ++i) {
        AppendOutput(out, i == 0 ? "" : ", ");
        report::AppendJsonBytes(out, counts.unusedIgnores[i]);
    }
    AppendOutput(out, "], ");
    // Stays last in the summary because it writes the closing brace; the list above ends in a
    // comma on the strength of that.
    count("checked", counts.checked, true);
    if (counts.change) {
        AppendOutput(out, ",\n\"removed\": [");
        AppendOutput(out, removed);
        AppendOutput(out, "\n]");
    }
    AppendOutput(out, more);
    AppendOutput(out, "}\n");
}

}  // namespace check
