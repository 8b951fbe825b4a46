#include "names.h"

#include <string>
#include <utility>

#include "check/rules/rules.h"
#include "nginx-vhosts/catalogue.h"

namespace report {

bool OneSlip(std::string_view one, std::string_view other) {
    if (one.size() < other.size()) {
        std::swap(one, other);
    }
    if (one.size() - other.size() > 1) {
        return false;
    }
    std::size_t first = 0;
    while (first < other.size() && one[first] == other[first]) {
        ++first;
    }
    if (one.size() != other.size()) {
        return one.substr(first + 1) == other.substr(first);
    }
    if (first == one.size()) {
        return false;  // the same
    }
    if (one.substr(first + 1) == other.substr(first + 1)) {
        return true;
    }
    return first + 1 < one.size() && one[first] == other[first + 1] && one[first + 1] == other[first] &&
           one.substr(first + 2) == other.substr(first + 2);
}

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
    std::string_view found;
    for (const nginx_vhosts::Property& property : nginx_vhosts::Catalogue()) {
        if (OneSlip(name, property.name)) {
            if (!found.empty()) {
                return {};
            }
            found = property.name;
        }
    }
    return found;
}

std::string_view NameMeant(std::string_view name, std::span<const std::string> known) {
    std::string_view found;
    for (const std::string& each : known) {
        if (each == name) {
            return {};
        }
        if (OneSlip(name, each)) {
            if (!found.empty() && found != each) {
                return {};
            }
            found = each;
        }
    }
    return found;
}

std::string_view CodeMeant(std::string_view code) {
    if (check::FindRule(code) != nullptr) {
        return {};
    }
    std::string written(code);
    for (char& c : written) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (const check::RuleInfo* rule = check::FindRule(written)) {
        return rule->code;
    }
    std::string_view found;
    for (const check::RuleInfo& rule : check::Rules()) {
        if (OneSlip(written, rule.code)) {
            if (!found.empty()) {
                return {};
            }
            found = rule.code;
        }
    }
    return found;
}

}  // namespace report
