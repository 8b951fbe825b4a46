// Where the property store keeps a value: the path of each level, built
// textually from the library root and the names (no file is touched).
#pragma once

#include <string>
#include <string_view>

namespace common::internal {

// Purely textual clean-up of a path: folds repeated slashes, drops "."
// elements, lets ".." remove the element before it (at the root it is
// dropped; leading ".." of a relative path are kept). Never empty.
std::string cleanPath(std::string_view path);

// True when the name is one path component: no "/" or NUL, not "." or "..".
// The empty name is allowed; its level is left out of the path.
bool isPathComponent(std::string_view name);

// The library root as the environment gives it; fatal when unset or empty.
std::string_view getLibraryRoot();

// The path builders of the store. For names that are path components the
// result is cleanPath of the names joined with "/" after the library root.
std::string getPluginConfigPath(std::string_view plugin);
std::string getPluginAppPropertyPath(std::string_view plugin, std::string_view app);
std::string getPropertyPath(std::string_view plugin, std::string_view app, std::string_view property);

}  // namespace common::internal
