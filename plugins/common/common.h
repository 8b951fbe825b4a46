// The environment that every plugin relies on.
#pragma once

#include <string_view>

namespace common {

// Returns the value of the environment variable, never empty: the text after
// the first "=" of the first entry with that name. It views the process
// environment, which this program never changes. An unset or empty variable
// is fatal: "<name> not set!" and exit status 1.
std::string_view MustGetEnv(std::string_view name);

}  // namespace common
