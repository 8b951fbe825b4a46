// A problem that the check found, as every format writes it: where it is
// (app, property, file or place), the value, the rule broken, what it says,
// its fix and the values to set with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/rules/rules.h"
#include "nginx-vhosts/origin.h"

namespace check {

struct Problem {
    std::optional<std::string_view> app;       // nothing at the platform level
    std::optional<std::string_view> property;  // nothing for an entry of the whole level
    std::optional<nginx_vhosts::Source> source;
    bool given = false;                     // the value is one given to the run, not the stored one
    std::optional<std::string_view> value;  // as stored; nothing when none could be read
    Rule rule = Rule::unreadable;
    std::string message;
    std::optional<std::string> fix;
    std::optional<std::size_t> at{};  // the byte of the value where the problem lies, when one does
    // The other values of the entry's group, each changed least, with which
    // its value holds as it is: property and value. For a value whose fix
    // holds only with others changed too, the fix comes first.
    std::vector<std::pair<std::string_view, std::string>> companions;
    // At the platform level, in a run that judges apps: the apps judged
    // that inherit what the entry is about.
    std::optional<std::vector<std::string>> inheritedBy;
    // An entry of no one value: the file that it is about, as
    // ZUVRA_LIB_ROOT names it (a stray file), or else the place, for
    // formats that give every entry one: the directory of the store or of
    // a level (ending in "/"), or the path that a probe of the host looked
    // at.
    std::optional<std::string> file;
    std::optional<std::string> place;
};

}  // namespace check
