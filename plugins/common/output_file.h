// Standard output sent to a file that replaces another whole: the bytes go
// to a new file in the same directory, which is renamed over the path once
// every byte is there, so that a reader sees the old file or the new one,
// never half of either.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace common {

struct OutputFile {
    std::string path;
    std::string directory;
    int fd = -1;
    // Where the new file is named before it is renamed: empty while it has
    // no name (O_TMPFILE), so that nothing is left when the run dies.
    std::string temporary;
    bool replaces = false;  // the path is a file already, whose mode the new one takes
    mode_t mode = 0;
};

// Opens the new file and makes it standard output. Returns the failure in
// words ("Unable to write FILE: REASON"), and then nothing was made.
std::string OpenOutputFile(OutputFile& file, std::string_view path);

// Puts the new file in the path's place: written to disk, given the old
// file's mode, renamed over the path. Returns the failure in words, and
// then the path is as it was and no new file is left.
std::string CommitOutputFile(OutputFile& file);

// Gives the new file up after a write to it failed with the error: closed,
// and gone when it has a name, so that the path is as it was. Returns the
// failure in words.
std::string AbandonOutputFile(OutputFile& file, int error);

}  // namespace common
