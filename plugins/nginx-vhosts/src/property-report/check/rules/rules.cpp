/*
 * Builds the rule table at compile time from rules.def and answers questions about it: lookup by
 * enum value or code, names, and the text that explains a rule. The enum Rule in the header is
 * expanded from the same entries, so a rule's enum value is also its index in the table. A second
 * pass over rules.def collects the security severities into a smaller table, searched by rule. The
 * views and pointers handed out refer to these constant tables and stay valid for the whole run.
 */
#include "check/rules/rules.h"

#include <algorithm>
#include <array>

#include "common/quote.h"

namespace check {
namespace {

// The literal's bytes, NUL bytes inside it included.
template <std::size_t size>
constexpr std::string_view bytes(const char (&literal)[size]) {
    // The array's size counts the terminating NUL, which is taken off; building the view from a
    // plain pointer would instead stop at the first NUL inside.
    return {literal, size - 1};
}

// Each of these macros expands to the last six members of RuleInfo in their declared order:
// exampleKind, property, bad, fix, head, repeat. A change to the order in the struct must be made
// here too.
#define CHECK_VALUE(property, bad, fix) ExampleKind::value, property, bytes(bad), bytes(fix), "", 0
#define CHECK_VALUES(lines) ExampleKind::values, "", lines, "", "", 0
#define CHECK_LONG(property, head, repeat, what) ExampleKind::described, property, what, "", head, repeat
#define CHECK_STORE(what) ExampleKind::store, "", what, "", "", 0
#define CHECK_CONFIRM(what) ExampleKind::confirm, "", what, "", "", 0
#define CHECK_RETIRED(why) ExampleKind::retired, "", why, "", "", 0
constexpr std::array rules{
#define CHECK_RULE(id, code, severity, kind, title, explanation, example) \
    RuleInfo{Rule::id, #id, code, Severity::severity, RuleKind::kind, title, explanation, example},
#include "check/rules/rules.def"
};

struct Security {
    Rule rule;
    // cppcheck-suppress unusedStructMember ; read through the iterator that find_if returns
    std::string_view severity;
};

// CHECK_RULE expands to nothing in this pass, so only the CHECK_SECURITY entries leave a row.
constexpr std::array security{
#define CHECK_RULE(id, code, severity, kind, title, explanation, example)
#define CHECK_SECURITY(id, severity) Security{Rule::id, severity},
#include "check/rules/rules.def"
};

// Lines of at most width columns, broken at blanks.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t column = 0;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // The 1 is the blank before the word: with width 76 and column 70, a word of 5 bytes still
        // fits (76) and one of 6 starts a new line. A word longer than the width is not split and
        // gets a line of its own. Columns are counted in bytes.
        if (column > 0 && column + 1 + word.size() > width) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out.append(word);
        column += word.size();
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    return out + '\n';
}

}  // namespace

std::span<const RuleInfo> Rules() { return rules; }

// Indexes without a bounds check, which holds as long as the value is one of the enumerators.
const RuleInfo& Info(Rule rule) { return rules[static_cast<std::size_t>(rule)]; }

std::string_view SecuritySeverity(Rule rule) {
    const auto* found =
        std::find_if(security.begin(), security.end(), [rule](const Security& each) { return each.rule == rule; });
    return found == security.end() ? std::string_view() : found->severity;
}

std::string RuleName(const RuleInfo& rule) {
    std::string name(rule.id);
    // Only ASCII a to z is raised, whatever the locale; an empty name or another first byte stays
    // as it is.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return name;
}

const RuleInfo* FindRule(std::string_view code) {
    const auto* found =
        std::find_if(rules.begin(), rules.end(), [code](const RuleInfo& rule) { return rule.code == code; });
    return found == rules.end() ? nullptr : found;
}

std::string_view SeverityName(Severity severity) { return severity == Severity::error ? "error" : "warning"; }

bool Retired(const RuleInfo& rule) { return rule.exampleKind == ExampleKind::retired; }

// Retired is asked first, because a retired rule still carries a severity in the table.
std::string_view StatusName(const RuleInfo& rule) { return Retired(rule) ? "retired" : SeverityName(rule.severity); }

bool AboutWhatItDoes(Rule rule) { return Info(rule).kind == RuleKind::aboutWhatItDoes; }

bool DependsOnHost(Rule rule) { return Info(rule).kind == RuleKind::dependsOnHost; }

std::string ExplainText(const RuleInfo& rule) {
    std::string text = std::string(rule.code) + " (" + std::string(StatusName(rule)) + "): " + std::string(rule.title) +
                       "\n\n" + wrapped(rule.explanation, 76) + "\n";
    switch (rule.exampleKind) {
        case ExampleKind::value:
            text += "Example: " + std::string(rule.property) + " " + common::QuoteText(rule.bad) + "\n";
            text += rule.fix.empty() ? std::string("Fix: none is certain; see above.\n")
                                     : "Fix: " + common::QuoteText(rule.fix) + "\n";
            break;
        case ExampleKind::values: {
            text += "Example, read together:\n";
            std::string_view lines = rule.bad;
            while (!lines.empty()) {
                const std::size_t end = lines.find('\n');
                const std::string_view line = lines.substr(0, end);
                // The first equals sign splits the line, so further ones stay in the value. Every
                // line of the example needs one: without it, the whole line would be taken both as
                // the name and as the value.
                const std::size_t equals = line.find('=');
                text += "  " + std::string(line.substr(0, equals)) + " " + common::QuoteText(line.substr(equals + 1)) +
                        "\n";
                // A newline at the end of the last line leaves an empty rest, which ends the loop
                // without an extra entry.
                lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
            }
            text +=
                "Fix: change the values that break it, one or more, as each entry says; which value to keep is "
                "yours to choose.\n";
            break;
        }
        case ExampleKind::described:
            text += "Example: " + std::string(rule.property) + " holding " + std::string(rule.bad) + "\n";
            text += "Fix: none is certain; see above.\n";
            break;
        case ExampleKind::store:
        case ExampleKind::confirm: text += "Example: " + std::string(rule.bad) + "\n"; break;
        case ExampleKind::retired: text += "Retired: " + std::string(rule.bad) + ".\n"; break;
    }
    return text;
}

}  // namespace check
