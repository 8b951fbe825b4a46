// The property store: one file per property, per plugin and per app, at
// <library root>/config/<plugin>/<app>/<property>.
//
// Each name is one path component. The plugin and property names are the
// caller's to keep so; an app name that holds "/" or NUL, or is "." or "..",
// reaches no file: its properties are absent. The empty app name leaves its
// level out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// True unless the property file is absent (its status query fails with
// ENOENT). Every other outcome, a failure to look, counts as present.
bool PropertyExists(std::string_view plugin, std::string_view app, std::string_view property);

// The property's bytes, unchanged; the empty value when it is absent.
std::string PropertyGet(std::string_view plugin, std::string_view app, std::string_view property);

// The property's bytes, unchanged; nothing when it is absent; the empty
// value, after a warning, when it is present but cannot be read. The two
// reads below are this one with a default put in for nothing.
std::optional<std::string> PropertyRead(std::string_view plugin, std::string_view app, std::string_view property);

// The property's bytes, unchanged; the default when it is absent; the empty
// value, after a warning, when it is present but cannot be read. Only a
// regular file (after links are followed) can be read, and only when its
// value fits in the memory that the process may use; opening never blocks.
std::string PropertyGetDefault(std::string_view plugin, std::string_view app, std::string_view property,
                               std::string defaultValue);

}  // namespace common
