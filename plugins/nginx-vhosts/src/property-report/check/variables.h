// The variables in a value that nginx compiles as a script: "$name",
// "${name}" and the captures "$1" to "$9".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "finding.h"

namespace check {

// True for a name that nginx itself defines, compared regardless of case
// as nginx compares it, its families ("http_...", "arg_...") included.
bool KnownVariable(std::string_view name);

// nginx's own names, sorted, and the prefixes of its families.
std::span<const std::string_view> OwnVariables();
std::span<const std::string_view> VariableFamilies();

// Judges the variables of one word (its escapes undone) and gives their
// names in lower case, a capture as its digit; nothing after an error.
std::vector<std::string> JudgeVariables(std::string_view word, Findings& findings);

}  // namespace check
