// Reading one file of the property store whole, private to the library.
#pragma once

#include <optional>
#include <string>

namespace common::internal {

struct FileContent {
    // The bytes, or nothing when the file could not be opened or read, is
    // not a regular file, or does not fit in the memory the process may use.
    std::optional<std::string> bytes;
    int openError = 0;  // errno of a failed open; 0 when it opened
};

// Opens path (relative to the directory descriptor, or AT_FDCWD) read-only
// without blocking and reads it to its end, however large and whatever size
// it reports. The descriptor is closed again on every path.
FileContent readWholeFile(int directory, const char* path);

}  // namespace common::internal
