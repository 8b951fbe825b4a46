/*
 * Finds the variables in one word and judges each name against the names and family prefixes that
 * nginx defines. The walk goes from one "$" to the next: broken syntax adds a finding and ends it
 * with an empty list, while an unknown name adds a finding, perhaps with a suggestion, and the
 * walk goes on. An empty list can therefore mean a word without variables as well as a broken one;
 * the findings tell them apart.
 */
#include "check/grammar/variables.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "check/grammar/numbers.h"
#include "check/grammar/slips.h"
#include "check/grammar/tokens.h"

namespace check {
namespace {

// The list is included twice, each time with the other macro expanding to nothing, so both tables
// come from one source. Names there must be in lower case and sorted, or the lookups below miss
// them.
constexpr std::string_view ownVariables[] = {
#define NGINX_VARIABLE(name) name,
#define NGINX_VARIABLE_FAMILY(prefix)
#include "check/grammar/variables.inc"
#undef NGINX_VARIABLE
#undef NGINX_VARIABLE_FAMILY
};

// Families whose names nginx makes from the request or the response.
constexpr std::string_view variableFamilies[] = {
#define NGINX_VARIABLE(name)
#define NGINX_VARIABLE_FAMILY(prefix) prefix,
#include "check/grammar/variables.inc"
#undef NGINX_VARIABLE
#undef NGINX_VARIABLE_FAMILY
};

// A "-" is not among them, so "$remote-addr" ends its name after "remote".
bool isNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_'; }

}  // namespace

std::string_view OneSlipFrom(std::string_view name) {
    const std::string lower = LowerCase(name);
    std::string_view found;
    for (const std::string_view own : ownVariables) {
        if (OneSlip(lower, own)) {
            // A second match makes the meaning ambiguous, so no name is suggested. A name listed
            // twice in the table would count as ambiguous too.
            if (!found.empty()) {
                return {};
            }
            found = own;
        }
    }
    return found;
}

std::span<const std::string_view> OwnVariables() { return ownVariables; }

std::span<const std::string_view> VariableFamilies() { return variableFamilies; }

bool KnownVariable(std::string_view name) {
    const std::string lower = LowerCase(name);
    // The order is by byte value, where "_" comes after the digits and before the lower-case
    // letters.
    if (std::binary_search(std::begin(ownVariables), std::end(ownVariables), std::string_view(lower))) {
        return true;
    }
    // The prefix alone is enough, so a family's bare prefix also passes as known.
    return std::any_of(std::begin(variableFamilies), std::end(variableFamilies),
                       [&lower](std::string_view family) { return lower.starts_with(family); });
}

std::vector<std::string> JudgeVariables(std::string_view word, Findings& findings, bool whole) {
    std::vector<std::string> names;
    // Each turn leaves the index just past the name it read, so the search resumes in the text
    // that follows.
    for (std::size_t at = word.find('$'); at != std::string_view::npos; at = word.find('$', at)) {
        ++at;
        // "$12" is the capture 1 followed by the text "2". "$0" is no capture and goes on as an
        // ordinary name.
        if (at < word.size() && word[at] >= '1' && word[at] <= '9') {
            names.emplace_back(1, word[at]);  // a capture: one digit, what follows is text
            ++at;
            continue;
        }
        std::string_view name;
        if (at < word.size() && word[at] == '{') {
            std::size_t end = at + 1;
            while (end < word.size() && isNameCharacter(word[end])) {
                ++end;
            }
            name = word.substr(at + 1, end - at - 1);
            // "${" at the very end is no name at all to nginx.
            if (at + 1 == word.size()) {
                Add(findings, Rule::variableSyntax,
                    Shown(word) + " ends in \"${\", which names no variable (nginx: invalid variable name)");
                return {};
            }
            if (end == word.size() || word[end] != '}') {
                Add(findings, Rule::variableSyntax,
                    Shown(word) + " holds \"${\" whose name is not closed by \"}\" (nginx: the closing bracket in " +
                        Shown(name) + " variable is missing)");
                return {};
            }
            if (name.empty()) {
                Add(findings, Rule::variableSyntax,
                    Shown(word) +
                        " holds \"${}\", which names no variable (nginx: "
                        "invalid variable name)");
                return {};
            }
            at = end + 1;
        } else {
            std::size_t end = at;
            while (end < word.size() && isNameCharacter(word[end])) {
                ++end;
            }
            // Reached by a "$" at the end of the word or before a character such as "-". Names
            // gathered earlier are dropped with the return.
            if (end == at) {
                Add(findings, Rule::variableSyntax,
                    Shown(word) + " holds a \"$\" that starts no variable name (nginx: invalid variable name)");
                return {};
            }
            name = word.substr(at, end - at);
            at = end;
        }
        if (!KnownVariable(name)) {
            // What was likely meant: the name, or the name with a "-" and
            // the name characters after it, as one.
            std::size_t tail = at;
            // Needs a name character after the "-", so a lone trailing "-" is left as text.
            if (tail + 1 < word.size() && word[tail] == '-' && isNameCharacter(word[tail + 1])) {
                ++tail;
                while (tail < word.size() && isNameCharacter(word[tail])) {
                    ++tail;
                }
            }
            // The name is a view into the word, so the pointer difference is its offset there. For
            // "$remote-addr" this takes 11 bytes from offset 1, "remote-addr", one character away
            // from remote_addr.
            const std::string_view meant = word.substr(name.data() - word.data(), tail - (name.data() - word.data()));
            std::string_view slip = tail > at ? OneSlipFrom(meant) : std::string_view();
            const bool withTail = !slip.empty();
            // The longer reading goes first; the name by itself is tried where that gives nothing.
            if (slip.empty()) {
                slip = OneSlipFrom(name);
            }
            std::string message = Join({"$", name,
                                        " is not a variable that nginx defines: nginx accepts it only where the "
                                        "host's configuration defines it (map, geo or set)"});
            std::optional<std::string> fix;
            if (!slip.empty()) {
                const std::string_view replaced = withTail ? meant : name;
                message += withTail ? Join({"; did you mean $", slip, "? nginx reads $", name, " and then ",
                                            Shown(word.substr(at, tail - at))})
                                    : Join({"; did you mean $", slip, "?"});
                if (whole) {
                    // Replaces the name alone and keeps what surrounds it, braces included:
                    // "${shceme}" becomes "${scheme}".
                    const std::size_t from = static_cast<std::size_t>(replaced.data() - word.data());
                    fix = Join({word.substr(0, from), slip, word.substr(from + replaced.size())});
                }
            }
            Add(findings, Rule::unknownVariable, std::move(message), std::move(fix));
        }
        // Unknown names are listed as well, as nginx reads them and not as the suggestion has
        // them.
        names.push_back(LowerCase(name));
    }
    return names;
}

}  // namespace check
