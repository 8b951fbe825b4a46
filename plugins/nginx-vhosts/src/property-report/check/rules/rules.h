// The check's rules as a table: each with its stable code, severity, title,
// explanation and example (rules.def).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace check {

enum class Severity { error, warning };

// What a warning is about, beside how a value is written (rules.def).
enum class RuleKind { plain, aboutWhatItDoes, dependsOnHost };

enum class Rule {
#define CHECK_RULE(id, code, severity, kind, title, explanation, example) id,
#include "check/rules/rules.def"
};

// Where a rule's example applies.
enum class ExampleKind {
    value,      // one value of property: bad, and fix ("" when none is certain)
    values,     // several values read together: bad holds "property=value" lines
    described,  // one value of property, too long to write: bad describes it
    store,      // the store itself: bad describes it
    confirm,    // a run that the host's nginx confirms: bad describes it
    retired,    // no longer reported: bad says why, briefly
};

struct RuleInfo {
    Rule rule;
    std::string_view id;  // the rule's name in the catalogue, such as forgeableHeader
    std::string_view code;
    Severity severity;
    RuleKind kind;
    std::string_view title;
    std::string_view explanation;
    ExampleKind exampleKind;
    std::string_view property;  // for value and described examples
    std::string_view bad;       // for described examples, what the value is
    std::string_view fix;
    // A described example's value: head, then repeat bytes "a".
    std::string_view head;
    std::size_t repeat;
};

// Every rule, in code order.
std::span<const RuleInfo> Rules();

const RuleInfo& Info(Rule rule);

// The rule of the code, compared exactly; nullptr for none.
const RuleInfo* FindRule(std::string_view code);

std::string_view SeverityName(Severity severity);

// A retired rule is never reported; its code stays reserved and may still
// be ignored.
bool Retired(const RuleInfo& rule);

// The severity's name, or "retired".
std::string_view StatusName(const RuleInfo& rule);

// Whether the rule is a warning about what a well-written value does (a
// header that a client writes, bodies of any size, underscores let
// through), not about how it is written or whether nginx takes it.
bool AboutWhatItDoes(Rule rule);

// The severity of what a rule about the platform's security warns of, as
// code-scanning services rank it ("6.5"); empty for the other rules.
std::string_view SecuritySeverity(Rule rule);

// The rule's name as an identifier in PascalCase: ForgeableHeader.
std::string RuleName(const RuleInfo& rule);

// Whether the rule is a warning about what depends on the host that runs
// nginx (an address it holds, a directory it has, a variable its
// configuration defines), not about how the value is written.
bool DependsOnHost(Rule rule);

// What --explain prints: the code and title, the explanation, the example
// and its fix.
std::string ExplainText(const RuleInfo& rule);

}  // namespace check
