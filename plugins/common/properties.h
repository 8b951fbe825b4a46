// The property store: one file per property, per plugin and per app, at
// <library root>/config/<plugin>/<app>/<property>.
#pragma once

#include <string>

namespace common {

// True unless the property file is absent (its status query fails with
// ENOENT). Every other outcome, a failure to look, counts as present.
bool PropertyExists(const std::string& plugin, const std::string& app, const std::string& property);

// The property's bytes, unchanged; the empty value when it is absent.
std::string PropertyGet(const std::string& plugin, const std::string& app, const std::string& property);

// The property's bytes, unchanged; the default when it is absent; the empty
// value, after a warning, when it is present but cannot be read.
std::string PropertyGetDefault(const std::string& plugin, const std::string& app, const std::string& property,
                               const std::string& defaultValue);

}  // namespace common
