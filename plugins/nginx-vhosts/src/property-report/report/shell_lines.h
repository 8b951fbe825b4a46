// The report as shell assignments, NGINX_<NAME>='<value>', one per line,
// for eval in any POSIX shell.
#pragma once

#include <string_view>

#include "common/output.h"
#include "nginx-vhosts/origin.h"

namespace report {

// Appends the row's line, with the value as $(property-inspector ...) gives
// it to a script: without its trailing line feeds. A value that holds a
// NUL byte cannot be a shell variable: its line is left out, and false is
// returned.
bool AppendShellRow(common::OutputBuffer& out, std::string_view property, const nginx_vhosts::Origin& origin);

}  // namespace report
