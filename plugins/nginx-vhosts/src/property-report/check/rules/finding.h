// What a judge finds: the rule a value breaks, the sentence that says how,
// and the value that fixes it where one is certain.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/rules/rules.h"
#include "nginx-vhosts/origin.h"

namespace check {

struct Finding {
    Rule rule;
    std::string message;
    std::optional<std::string> fix;   // passes every rule in the same place
    std::optional<std::size_t> at{};  // the byte of the value where it lies, when one does
    // The fix is the value meant, what was pasted around it taken off: it
    // is offered though it draws a warning, which the message then says.
    bool fixIsMeant = false;
    // For a warning of the host about a name that it must define or
    // resolve (a log format, a host to listen on or log to): that name.
    std::string named{};
};

using Findings = std::vector<Finding>;

void Add(Findings& findings, Rule rule, std::string message, std::optional<std::string> fix = std::nullopt);

// The text quoted for a message, blanks and control bytes visible; a long
// one shortened to a bounded prefix, with its length in bytes.
std::string Shown(std::string_view text);

// The pieces joined (operator+ on a literal trips a false warning of g++ 12).
std::string Join(std::initializer_list<std::string_view> pieces);

// How a value's source is named: "given" for a value given to the run.
std::string_view SourceShown(nginx_vhosts::Source source, bool given);

}  // namespace check
