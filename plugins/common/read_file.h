// Reading one file of the property store whole, private to the library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common::internal {

// Why a value that the run could not hold is missing.
inline constexpr std::string_view noMemoryFailure = "larger than the memory this run may use";

struct FileContent {
    // The bytes, or nothing when the file could not be opened or read, is
    // not a regular file, or does not fit in the memory the process may use.
    std::optional<std::string> bytes;
    int openError = 0;  // errno of a failed open; 0 when it opened
    // Why the bytes are missing, as the system says it ("Permission
    // denied", "is a FIFO", ...); empty when they were read.
    std::string_view failure;
};

// Opens path (relative to the directory descriptor, or AT_FDCWD) read-only
// without blocking and reads it to its end, however large and whatever size
// it reports. The descriptor is closed again on every path.
FileContent readWholeFile(int directory, const char* path);

}  // namespace common::internal
