// The environment that every plugin relies on.
#pragma once

#include <string>

namespace common {

// Returns the value of the environment variable, never empty. An unset or
// empty variable is fatal: "<name> not set!" and exit status 1.
std::string MustGetEnv(const std::string& name);

}  // namespace common
