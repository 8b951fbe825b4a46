#include "check/formats/sarif.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <string>

#include "check/formats/entry.h"
#include "check/rules/rules.h"
#include "common/quote.h"
#include "property-report/json.h"

namespace check {
namespace {

using common::AppendOutput;

// SARIF's strings are Unicode.
void appendString(common::OutputBuffer& out, std::string_view text) { report::AppendJsonBytes(out, ValidUtf8(text)); }

// A path as a URI reference: unreserved bytes and "/" as they are, every
// other byte percent-encoded.
std::string uriOf(std::string_view path) {
    static constexpr std::string_view hex = "0123456789ABCDEF";
    std::string uri;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (unreserved) {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(hex[byte >> 4U]);
            uri.push_back(hex[byte & 0xFU]);
        }
    }
    return uri;
}

void appendLocation(common::OutputBuffer& out, std::string_view path) {
    AppendOutput(out, "{\"uri\": ");
    if (path.starts_with('/')) {
        appendString(out, "file://" + uriOf(path));
        AppendOutput(out, "}");
    } else {
        appendString(out, uriOf(path));
        AppendOutput(out, ", \"uriBaseId\": \"PWD\"}");
    }
}

// The message as the text line gives it: with the apps that inherit it, the
// fix and the companions.
std::string messageOf(const Problem& problem) {
    std::string text;
    if (problem.app || problem.property) {
        text.append(problem.app ? *problem.app : std::string_view("-"));
        if (problem.property) {
            text.append(" ").append(*problem.property);
        }
        text.append(": ");
    }
    text.append(problem.message);
    if (problem.inheritedBy && !problem.inheritedBy->empty()) {
        text.append(" (inherited by ").append(NamesShown(*problem.inheritedBy)).append(")");
    }
    if (problem.fix) {
        text.append(" (fix: \"").append(*problem.fix).append("\")");
    }
    for (const auto& [property, value] : problem.companions) {
        text.append(" (set with it: ").append(property).append("=").append(value).append(")");
    }
    return text;
}

}  // namespace

void AppendSarifOpening(common::OutputBuffer& out, std::string_view version) {
    AppendOutput(out,
                 "{\"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\", \"version\": \"2.1.0\", \"runs\": "
                 "[{\n\"tool\": {\"driver\": {\"name\": \"property-report\", \"version\": ");
    appendString(out, version);
    AppendOutput(out, ", \"informationUri\": \"file:///usr/share/man/man1/property-report.1.gz\", \"rules\": [");
    bool first = true;
    for (const RuleInfo& rule : Rules()) {
        AppendOutput(out, first ? "\n  {\"id\": \"" : ",\n  {\"id\": \"");
        first = false;
        AppendOutput(out, rule.code);
        AppendOutput(out, "\", \"shortDescription\": {\"text\": ");
        appendString(out, rule.title);
        AppendOutput(out, "}, \"fullDescription\": {\"text\": ");
        appendString(out, rule.explanation);
        AppendOutput(out, "}, \"help\": {\"text\": ");
        appendString(out, ExplainText(rule));
        AppendOutput(out, "}, \"defaultConfiguration\": {\"level\": \"");
        AppendOutput(out, SeverityName(rule.severity));
        AppendOutput(out, Retired(rule) ? "\", \"enabled\": false}}" : "\"}}");
    }
    AppendOutput(out, "\n]}},\n\"originalUriBaseIds\": {\"PWD\": {\"uri\": ");
    std::array<char, 4096> cwd{};
    std::string base = getcwd(cwd.data(), cwd.size()) != nullptr ? std::string(cwd.data()) : std::string("/");
    if (!base.ends_with('/')) {
        base.push_back('/');
    }
    appendString(out, "file://" + uriOf(base));
    AppendOutput(out, "}},\n\"results\": [");
}

void AppendSarifResult(common::OutputBuffer& out, const Problem& problem, bool first, bool ignored) {
    const RuleInfo& rule = Info(problem.rule);
    AppendOutput(out, first ? "\n  {\"ruleId\": \"" : ",\n  {\"ruleId\": \"");
    AppendOutput(out, rule.code);
    AppendOutput(out, "\", \"ruleIndex\": ");
    AppendOutput(out, std::to_string(static_cast<std::size_t>(problem.rule)));
    AppendOutput(out, ", \"level\": \"");
    AppendOutput(out, SeverityName(rule.severity));
    AppendOutput(out, "\", \"message\": {\"text\": ");
    appendString(out, messageOf(problem));
    AppendOutput(out, "}");
    const std::optional<std::string> file = ProblemFile(problem);
    if (file) {
        const auto [line, column] = ProblemPosition(problem);
        AppendOutput(out, ", \"locations\": [{\"physicalLocation\": {\"artifactLocation\": ");
        appendLocation(out, *file);
        AppendOutput(out, ", \"region\": {\"startLine\": " + std::to_string(line) +
                              ", \"startColumn\": " + std::to_string(column) + "}}}]");
        if (problem.fix && problem.value) {
            AppendOutput(out, ", \"fixes\": [{\"description\": {\"text\": ");
            appendString(out, "store \"" + *problem.fix + "\" in place of the value");
            AppendOutput(out, "}, \"artifactChanges\": [{\"artifactLocation\": ");
            appendLocation(out, *file);
            AppendOutput(out, ", \"replacements\": [{\"deletedRegion\": {\"byteOffset\": 0, \"byteLength\": " +
                                  std::to_string(problem.value->size()) + "}, \"insertedContent\": {\"text\": ");
            appendString(out, *problem.fix);
            AppendOutput(out, "}}]}]}]");
        }
    }
    if (ignored) {
        AppendOutput(out, ", \"suppressions\": [{\"kind\": \"external\", \"justification\": \"--ignore\"}]");
    }
    AppendOutput(out, "}");
}

std::string_view SarifClosing() { return "\n]}]}\n"; }

void Open(SarifWriter& writer) { AppendSarifOpening(writer.out, PROPERTY_REPORT_VERSION); }

void Shown(SarifWriter& writer, const Problem& problem) {
    AppendSarifResult(writer.out, problem, writer.first, false);
    writer.first = false;
}

void Ignored(SarifWriter& writer, const Problem& problem) {
    AppendSarifResult(writer.out, problem, writer.first, true);
    writer.first = false;
}

// Counted in the summary, not listed.
void Removed(SarifWriter&, const Problem&) {}

void Reached(SarifWriter& writer, std::span<const Reach> reach) { AppendReach(writer.summary, reach); }

void Close(SarifWriter& writer, const Counts& counts) {
    common::AppendOutput(writer.out, SarifClosing());
    Close(writer.summary, writer.out, counts);
}

}  // namespace check
