/*
 * Puts an entry's severity and message into words for the line-based formats. A caller writes
 * AppendSeverity first, then, where it needs to, whose value it is, and AppendMessage last, since
 * that one ends the line.
 */
#include "check/formats/message.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/formats/entry.h"
#include "check/rules/finding.h"
#include "common/quote.h"
#include "shell_quote.h"
#include "terminal.h"

namespace check {
namespace {

using common::AppendOutput;

// An option ready to paste into a shell: bare when no byte of it is special
// there, else in single quotes.
std::string pasteable(std::string_view text) {
    // The test for empty text is needed because all_of holds for an empty range, and an empty word
    // left bare would vanish from the command.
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

// Ends in a blank, so that the first --with can follow directly.
std::string CompanionsLevel(const Problem& problem, bool nameApp) {
    return nameApp && problem.app ? "--app " + pasteable(*problem.app) + " " : std::string();
}

void AppendMessage(common::OutputBuffer& out, const Problem& problem, bool colored, bool nameApp) {
    AppendOutput(out, problem.message);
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
    // For the app web with nameApp and the companions a=1 and b=2 this gives " (set with it: --app
    // web --with a=1 --with b=2)". Property, equals sign and value are quoted together, as one
    // shell word.
    if (!problem.companions.empty()) {
        AppendOutput(out, " (set with it: " + CompanionsLevel(problem, nameApp));
        bool first = true;
        for (const auto& [property, value] : problem.companions) {
            AppendOutput(out, (first ? "--with " : " --with ") + pasteable(Join({property, "=", value})));
            first = false;
        }
        AppendOutput(out, ")");
    }
    // The colour is reset before the line feed, so it does not run into the next line.
    AppendOutput(out, colored ? std::string(" ").append(report::cyan).append("[") : std::string(" ["));
    AppendOutput(out, Info(problem.rule).code);
    AppendOutput(out, colored ? std::string("]").append(report::plain).append("\n") : std::string("]\n"));
}

void AppendSeverity(common::OutputBuffer& out, const Problem& problem, bool markBlocking, bool colored) {
    const Severity severity = Info(problem.rule).severity;
    if (colored) {
        AppendOutput(out, severity == Severity::error ? report::boldRed : report::boldYellow);
    }
    AppendOutput(out, SeverityName(severity));
    if (colored) {
        AppendOutput(out, report::plain);
    }
    // The mark stands outside the coloured word, and only where the caller asks for it.
    AppendOutput(out, markBlocking && Blocking(problem) ? " (blocking): " : ": ");
}

}  // namespace check
