// Names one slip from a known one: a mistyped property on the command line
// or in the store, a mistyped variable in a value.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace report {

// The one property of the catalogue that the name plainly means: one slip
// from it, or it written with "_" for "-" or in capitals. Empty when the
// name is a property, or means none or more than one.
std::string_view PropertyMeant(std::string_view name);

// The one name of those known that the name plainly means: one slip from
// it. Empty when the name is one of them, or means none or more than one.
std::string_view NameMeant(std::string_view name, std::span<const std::string> known);

// The one rule code that a code plainly means: one slip from it, in any
// case. Empty when it is a code, or means none or more than one.
std::string_view CodeMeant(std::string_view code);

}  // namespace report
