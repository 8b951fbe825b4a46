#include "check/formats/sarif.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "check/formats/entry.h"
#include "check/formats/entry_writer.h"
#include "check/formats/message.h"
#include "check/rules/rules.h"
#include "common/quote.h"
#include "json_bytes.h"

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

// A relative path is read from the working directory, the base PWD; an
// absolute one from the root of the file system, the base ROOT. No
// "file:" URI: on a dashboard it would point at the viewer's own disk.
void appendLocation(common::OutputBuffer& out, std::string_view path) {
    const bool absolute = path.starts_with('/');
    const std::size_t start = absolute ? path.find_first_not_of('/') : 0;
    AppendOutput(out, "{\"uri\": ");
    appendString(out, uriOf(start == std::string_view::npos ? std::string_view() : path.substr(start)));
    AppendOutput(out, absolute ? ", \"uriBaseId\": \"ROOT\"}" : ", \"uriBaseId\": \"PWD\"}");
}

// The column of the problem in code points, from 1.
std::size_t codePointColumn(const Problem& problem) {
    std::string_view before = TextBeforeProblem(problem);
    std::size_t column = 1;
    while (!before.empty()) {
        before.remove_prefix(common::FirstCharacterLength(before));
        ++column;
    }
    return column;
}

// 64-bit FNV-1a over each piece with its length, as 16 hex digits: the same
// in every run, on every host.
std::string fingerprint(std::initializer_list<std::string_view> pieces) {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    };
    for (const std::string_view piece : pieces) {
        add(std::to_string(piece.size()));
        add(":");
        add(piece);
    }
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string out(16, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        out[15 - i] = hex[(hash >> (4 * i)) & 0xFU];
    }
    return out;
}

// What identifies a finding: its rule, app and property, and what of the
// value makes it one (the value itself; a stray file's name). Never a path
// of the host, which would change with the library root.
std::string fingerprintOf(const Problem& problem) {
    std::string_view what = problem.value.value_or(std::string_view());
    if (problem.file) {
        const std::string_view file = *problem.file;
        what = file.substr(file.rfind('/') + 1);
    }
    return fingerprint({Info(problem.rule).code, problem.app.value_or(""), problem.property.value_or(""), what});
}

// The message as the text line gives it: with the apps that inherit it, the
// fix and the companions.
std::string messageOf(const Problem& problem, bool nameApp) {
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
        text.append(" (set with it: ")
            .append(CompanionsLevel(problem, nameApp))
            .append(property)
            .append("=")
            .append(value)
            .append(")");
    }
    return text;
}

// The log up to its results: the tool, its version and every rule (id,
// name, title, explanation, default level; a retired one is not enabled;
// the security rules tagged, with their severity), the automation's
// category, the unit of columns, and the base of relative paths.
void appendOpening(common::OutputBuffer& out, std::string_view version) {
    AppendOutput(out,
                 "{\"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\", \"version\": \"2.1.0\", \"runs\": "
                 "[{\n\"tool\": {\"driver\": {\"name\": \"property-report\", \"fullName\": ");
    appendString(out, "property-report " + std::string(version) + ", the check of the platform's nginx properties");
    AppendOutput(out, ", \"version\": ");
    appendString(out, version);
    AppendOutput(out, ", \"rules\": [");
    bool first = true;
    for (const RuleInfo& rule : Rules()) {
        AppendOutput(out, first ? "\n  {\"id\": \"" : ",\n  {\"id\": \"");
        first = false;
        AppendOutput(out, rule.code);
        AppendOutput(out, "\", \"name\": \"");
        AppendOutput(out, RuleName(rule));
        AppendOutput(out, "\", \"shortDescription\": {\"text\": ");
        appendString(out, rule.title);
        AppendOutput(out, "}, \"fullDescription\": {\"text\": ");
        appendString(out, rule.explanation);
        AppendOutput(out, "}, \"help\": {\"text\": ");
        appendString(out, ExplainText(rule));
        AppendOutput(out, "}, \"defaultConfiguration\": {\"level\": \"");
        AppendOutput(out, SeverityName(rule.severity));
        AppendOutput(out, Retired(rule) ? "\", \"enabled\": false}" : "\"}");
        if (const std::string_view security = SecuritySeverity(rule.rule); !security.empty()) {
            AppendOutput(out, ", \"properties\": {\"tags\": [\"security\"], \"security-severity\": \"");
            AppendOutput(out, security);
            AppendOutput(out, "\"}");
        }
        AppendOutput(out, "}");
    }
    // The working directory is named in words: a URI of it would point at
    // the viewer's own disk.
    AppendOutput(out,
                 "\n]}},\n\"automationDetails\": {\"id\": \"property-report/check/\"}, \"columnKind\": "
                 "\"unicodeCodePoints\",\n\"originalUriBaseIds\": {\"PWD\": {\"description\": {\"text\": ");
    std::array<char, 4096> cwd{};
    const std::string base = getcwd(cwd.data(), cwd.size()) != nullptr ? std::string(cwd.data()) : std::string();
    appendString(out, "the working directory of the run" + (base.empty() ? std::string() : ": " + base));
    AppendOutput(out,
                 "}}, \"ROOT\": {\"description\": {\"text\": \"the root of the file system, /\"}}},\n\"results\": [");
}

// One result: its rule, level and message, where it is with the line and
// column where the problem lies, a fingerprint, and a certain fix as a
// replacement of the file's whole content. An ignored problem is a result
// suppressed by --ignore.
void appendResult(common::OutputBuffer& out, const Problem& problem, bool first, bool ignored, bool nameApp) {
    const RuleInfo& rule = Info(problem.rule);
    AppendOutput(out, first ? "\n  {\"ruleId\": \"" : ",\n  {\"ruleId\": \"");
    AppendOutput(out, rule.code);
    AppendOutput(out, "\", \"ruleIndex\": ");
    AppendOutput(out, std::to_string(static_cast<std::size_t>(problem.rule)));
    AppendOutput(out, ", \"level\": \"");
    AppendOutput(out, SeverityName(rule.severity));
    AppendOutput(out, "\", \"message\": {\"text\": ");
    appendString(out, messageOf(problem, nameApp));
    AppendOutput(out, "}");
    const std::size_t line = ProblemLine(problem);
    AppendOutput(out, ", \"locations\": [{\"physicalLocation\": {\"artifactLocation\": ");
    appendLocation(out, ProblemPlace(problem));
    AppendOutput(out, ", \"region\": {\"startLine\": " + std::to_string(line) +
                          ", \"startColumn\": " + std::to_string(codePointColumn(problem)) + "}}}]");
    AppendOutput(out, ", \"partialFingerprints\": {\"propertyFinding/v1\": \"" + fingerprintOf(problem) + "\"}");
    // A fix replaces the whole content of the file that holds the value.
    const std::optional<std::string> file = ProblemFile(problem);
    if (file && problem.fix && problem.value) {
        AppendOutput(out, ", \"fixes\": [{\"description\": {\"text\": ");
        appendString(out, "store \"" + *problem.fix + "\" in place of the value");
        AppendOutput(out, "}, \"artifactChanges\": [{\"artifactLocation\": ");
        appendLocation(out, *file);
        AppendOutput(out, ", \"replacements\": [{\"deletedRegion\": {\"byteOffset\": 0, \"byteLength\": " +
                              std::to_string(problem.value->size()) + "}, \"insertedContent\": {\"text\": ");
        appendString(out, *problem.fix);
        AppendOutput(out, "}}]}]}]");
    }
    if (ignored) {
        AppendOutput(out, ", \"suppressions\": [{\"kind\": \"external\", \"justification\": \"--ignore\"}]");
    }
    AppendOutput(out, "}");
}

// An entry that keeps the store, or a level, from being judged: the run
// did not succeed, and says why.
void noteBlocking(SarifWriter& writer, const Problem& problem) {
    if (!Blocking(problem)) {
        return;
    }
    common::OutputBuffer note{{}, SIZE_MAX};
    AppendOutput(note, writer.judged ? "\n  {\"level\": \"error\", \"message\": {\"text\": "
                                     : ",\n  {\"level\": \"error\", \"message\": {\"text\": ");
    appendString(note, messageOf(problem, writer.nameApp));
    AppendOutput(note, "}, \"associatedRule\": {\"id\": \"");
    AppendOutput(note, Info(problem.rule).code);
    AppendOutput(note, "\", \"index\": " + std::to_string(static_cast<std::size_t>(problem.rule)) + "}}");
    writer.notifications += note.bytes;
    writer.judged = false;
}

}  // namespace

void Open(SarifWriter& writer) { appendOpening(writer.out, PROPERTY_REPORT_VERSION); }

void Shown(SarifWriter& writer, const Problem& problem) {
    appendResult(writer.out, problem, writer.first, false, writer.nameApp);
    writer.first = false;
    noteBlocking(writer, problem);
}

void Ignored(SarifWriter& writer, const Problem& problem) {
    appendResult(writer.out, problem, writer.first, true, writer.nameApp);
    writer.first = false;
    noteBlocking(writer, problem);
}

// Counted in the summary, not listed.
void Removed(SarifWriter&, const Problem&) {}

void Reached(SarifWriter& writer, std::span<const Reach> reach) { AppendReach(writer.summary, reach); }

void Close(SarifWriter& writer, const Counts& counts) {
    AppendOutput(writer.out, "\n],\n\"invocations\": [{\"executionSuccessful\": ");
    AppendOutput(writer.out, writer.judged && (!counts.confirm.asked || counts.confirm.confirmed) ? "true" : "false");
    // The nginx that confirmed the check, as the invocation's own facts.
    if (counts.confirm.asked) {
        AppendOutput(writer.out, ", \"properties\": {\"confirmedBy\": {\"nginx\": ");
        report::AppendJsonBytes(writer.out, counts.confirm.nginx);
        AppendOutput(writer.out, ", \"version\": ");
        report::AppendJsonBytes(writer.out, counts.confirm.version);
        AppendOutput(writer.out, counts.confirm.confirmed ? ", \"confirmed\": true}}" : ", \"confirmed\": false}}");
    }
    if (!writer.judged) {
        AppendOutput(writer.out, ", \"toolExecutionNotifications\": [");
        AppendOutput(writer.out, writer.notifications);
        AppendOutput(writer.out, "\n]");
    }
    AppendOutput(writer.out, "}]}]}\n");
    Close(writer.summary, writer.out, counts);
}

std::unique_ptr<EntryWriter> OpenSarif(const report::Request& request, bool /*change*/) {
    return OpenFormat<SarifWriter>([&request](SarifWriter& sarif) { sarif.nameApp = request.allApps; });
}

}  // namespace check
