// The variables in a value that nginx compiles as a script: "$name",
// "${name}" and the captures "$1" to "$9".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/rules/finding.h"

namespace check {

// True for a name that nginx itself defines, compared regardless of case
// as nginx compares it, its families ("http_...", "arg_...") included.
bool KnownVariable(std::string_view name);

// nginx's own names, sorted, and the prefixes of its families.
std::span<const std::string_view> OwnVariables();
std::span<const std::string_view> VariableFamilies();

// Judges the variables of one word (its escapes undone) and gives their
// names in lower case, a capture as its digit; nothing after an error. A
// name that nginx does not define but that is one slip from exactly one of
// its own ($shceme, or $remote-addr, which nginx reads as $remote and then
// "-addr") is asked about; when the word is the whole value (whole), the
// word with that name is the fix.
std::vector<std::string> JudgeVariables(std::string_view word, Findings& findings, bool whole = false);

// The one name of nginx's own that is one slip (a character more, less,
// other, or two swapped) from the name; empty when none or several are.
std::string_view OneSlipFrom(std::string_view name);

}  // namespace check
