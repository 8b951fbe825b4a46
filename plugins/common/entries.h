// The names of what one level's directory holds, whatever they are: for the
// check, which looks for files that nobody reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// Every entry of <library root>/config/<plugin>/<app> but "." and "..", in
// the order of the directory; nothing when it cannot be listed (the reads
// of its values say why) or the app name is no path component.
std::vector<std::string> LevelEntryNames(std::string_view plugin, std::string_view app);

}  // namespace common
