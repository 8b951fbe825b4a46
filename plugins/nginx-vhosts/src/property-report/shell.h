// The report as shell assignments, NGINX_<NAME>='<value>', one per line,
// for eval in any POSIX shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "section.h"

namespace report {

// NGINX_ and the property name upper-cased, each "-" as "_".
std::string ShellVariable(std::string_view property);

// The bytes in POSIX single quotes, each "'" written '\'' (the only byte
// that is special inside them).
void AppendShellQuoted(std::string& out, std::string_view bytes);

// Appends one line per row. A value that holds a NUL byte cannot be a shell
// variable: its line is left out, and its property is returned.
std::vector<std::string_view> AppendShellSection(std::string& out, const Section& section);

}  // namespace report
