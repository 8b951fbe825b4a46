// Shell words for any POSIX shell: the variable of a property, and bytes in
// single quotes.
#pragma once

#include <string>
#include <string_view>

#include "common/output.h"

namespace report {

// NGINX_ and the property name upper-cased, each "-" as "_".
std::string ShellVariable(std::string_view property);

// The bytes in POSIX single quotes, each "'" written '\'' (the only byte
// that is special inside them).
void AppendShellQuoted(common::OutputBuffer& out, std::string_view bytes);

}  // namespace report
