// How the report and the check show an app, a property or a value to
// people: as it is when that is unambiguous, otherwise quoted.
#pragma once

#include <string>
#include <string_view>

#include "common/output.h"

namespace report {

// The text as it is when it is non-empty, printable, neither begins nor
// ends with a blank and does not begin with '"'; otherwise its quoted form
// (as in messages), so that no control character reaches the terminal and
// no value can pass for another.
std::string DisplayForm(std::string_view text);

// The same, appended in bounded pieces however large the text is.
void AppendDisplayForm(common::OutputBuffer& out, std::string_view text);

}  // namespace report
