// A system call that a signal interrupted is made again: EINTR says
// nothing of what was asked about, so it must never pass for an answer.
#pragma once

#include <cerrno>

namespace common {

// The call's result, made again for as long as it fails with EINTR.
template <typename Call>
auto RetryInterrupted(Call call) {
    while (true) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR)) {
            return result;
        }
    }
}

// Whether a failed look at a path says that it is not there: no such
// entry, or a file where a directory of the way should be. Any other
// failure says only that the look failed.
inline bool IsAbsence(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace common
