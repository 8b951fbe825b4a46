/*
 * Finds what a mistyped property, name or rule code was plainly meant to be, for use in hints.
 * Each public function first returns empty for a name that is known as it stands. Properties and
 * codes are then retried in their usual spelling, and last comes a search for a single known name
 * one slip away. An empty result therefore stands both for nothing to correct and for no clear
 * guess.
 */
#include "names.h"

#include <algorithm>
#include <string>
#include <utility>

#include "check/grammar/slips.h"
#include "check/rules/rules.h"
#include "nginx-vhosts/catalogue.h"

namespace report {

namespace {

// The one name of those given (each read through nameOf) one slip from
// name; empty for none or more than one.
template <typename Range, typename NameOf>
std::string_view oneSlipFrom(std::string_view name, const Range& known, NameOf nameOf) {
    std::string_view found;
    for (const auto& each : known) {
        const std::string_view candidate = nameOf(each);
        if (check::OneSlip(name, candidate)) {
            // Two different candidates make the guess ambiguous and give empty; the same name
            // listed twice does not.
            if (!found.empty() && found != candidate) {
                return {};
            }
            found = candidate;
        }
    }
    return found;
}

}  // namespace

std::string_view PropertyMeant(std::string_view name) {
    if (nginx_vhosts::FindProperty(name) != nullptr) {
        return {};
    }
    // The name as a property would be written: "-" for "_", lower case.
    std::string written(name);
    for (char& c : written) {
        if (c == '_') {
            c = '-';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (const nginx_vhosts::Property* property = nginx_vhosts::FindProperty(written)) {
        return property->name;
    }
    // Slips are measured from the name as typed, not from the rewritten copy.
    return oneSlipFrom(name, nginx_vhosts::Catalogue(),
                       [](const nginx_vhosts::Property& property) { return property.name; });
}

std::string_view NameMeant(std::string_view name, std::span<const std::string> known) {
    if (std::find(known.begin(), known.end(), name) != known.end()) {
        return {};
    }
    // The view must be of the listed string itself, not of a copy, as the result points into
    // known.
    return oneSlipFrom(name, known, [](const std::string& each) { return std::string_view(each); });
}

std::string_view CodeMeant(std::string_view code) {
    if (check::FindRule(code) != nullptr) {
        return {};
    }
    std::string written(code.size(), '\0');
    std::transform(code.begin(), code.end(), written.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    if (const check::RuleInfo* rule = check::FindRule(written)) {
        return rule->code;
    }
    return oneSlipFrom(written, check::Rules(), [](const check::RuleInfo& rule) { return rule.code; });
}

}  // namespace report
