/*
 * Scans one word for the variables that nginx would expand in it. The scan goes from one "$" to
 * the next, reads a capture digit, a braced name or a bare name, and looks names up in two tables
 * built from variables.inc: whole names and family prefixes. Problems go into the caller's
 * findings. A syntax error ends the scan with an empty list, while an unknown name is noted and
 * still returned.
 */
#include "variables.h"

#include <algorithm>
#include <iterator>

#include "numbers.h"
#include "tokens.h"

namespace check {
namespace {

// The list is included once per table, each time with the other macro expanding to nothing. Its
// whole names must stand in byte order and in lower case, because KnownVariable finds them by
// binary search with a lowered name.
constexpr std::string_view ownVariables[] = {
#define NGINX_VARIABLE(name) name,
#define NGINX_VARIABLE_FAMILY(prefix)
#include "variables.inc"
#undef NGINX_VARIABLE
#undef NGINX_VARIABLE_FAMILY
};

// Families whose names nginx makes from the request or the response.
constexpr std::string_view variableFamilies[] = {
#define NGINX_VARIABLE(name)
#define NGINX_VARIABLE_FAMILY(prefix) prefix,
#include "variables.inc"
#undef NGINX_VARIABLE
#undef NGINX_VARIABLE_FAMILY
};

bool isNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_'; }

}  // namespace

std::span<const std::string_view> OwnVariables() { return ownVariables; }

std::span<const std::string_view> VariableFamilies() { return variableFamilies; }

bool KnownVariable(std::string_view name) {
    const std::string lower = LowerCase(name);
    if (std::binary_search(std::begin(ownVariables), std::end(ownVariables), std::string_view(lower))) {
        return true;
    }
    // A family matches by prefix alone, so a name that is just the prefix with nothing after it
    // counts as known too.
    return std::any_of(std::begin(variableFamilies), std::end(variableFamilies),
                       [&lower](std::string_view family) { return lower.starts_with(family); });
}

std::vector<std::string> JudgeVariables(std::string_view word, Findings& findings) {
    std::vector<std::string> names;
    // Each branch leaves at just past what it consumed, so the next search cannot find the same
    // "$" again: in "$a$b" the name "a" ends at 2, where the second "$" is found.
    for (std::size_t at = word.find('$'); at != std::string_view::npos; at = word.find('$', at)) {
        ++at;
        // "$0" is not taken here: 0 is a name character, so it goes on to the bare-name branch and
        // is looked up as the name "0".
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
            // The name is cut out before the bracket is checked so that the message can quote it:
            // "${host-x}" stops at "-" and reports "host".
            name = word.substr(at + 1, end - at - 1);
            if (end == word.size() || word[end] != '}') {
                Add(findings, Rule::variableSyntax,
                    Shown(word) + " holds \"${\" whose name is not closed by \"}\" (nginx: the closing bracket in " +
                        Shown(name) + " variable is missing)");
                // Names already collected are dropped as well, so a caller never gets a partial
                // list from a word with a syntax error.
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
            if (end == at) {
                Add(findings, Rule::variableSyntax,
                    Shown(word) + " holds a \"$\" that starts no variable name (nginx: invalid variable name)");
                return {};
            }
            name = word.substr(at, end - at);
            at = end;
        }
        if (!KnownVariable(name)) {
            Add(findings, Rule::unknownVariable,
                Join({"$", name,
                      " is not a variable that nginx defines: nginx accepts it only where the host's configuration "
                      "defines it (map, geo or set)"}));
        }
        // Unknown names are kept and repeats are not merged: "$Host$1$host" gives "host", "1",
        // "host".
        names.push_back(LowerCase(name));
    }
    return names;
}

}  // namespace check
