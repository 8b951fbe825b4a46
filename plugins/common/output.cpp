#include "common/output.h"

#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace common {
namespace {

// The reader has gone away: die the way a program with the default action
// would, so the caller sees a SIGPIPE death even if we inherited SIG_IGN or
// a blocked mask.
[[noreturn]] void dieOfBrokenPipe() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipeOnly, nullptr);
    // Nothing is left to report a failure to: the exit below is the fallback.
    (void)raise(SIGPIPE);
    // cppcheck-suppress unreachableCode ; raise returns when delivery fails
    _exit(128 + SIGPIPE);
}

// Waits until fd takes more bytes, or reports a hang-up or error that the
// next write will name. False when waiting itself is impossible.
bool waitUntilWritable(int fd) {
    pollfd entry{fd, POLLOUT, 0};
    while (true) {
        const int ready = poll(&entry, 1, -1);
        if (ready > 0) {
            return (entry.revents & POLLNVAL) == 0;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

void WriteAll(int fd, std::string_view text) {
    const char* next = text.data();
    std::size_t left = text.size();
    bool stalled = false;  // the last write took nothing without an error
    while (left > 0) {
        const ssize_t written = write(fd, next, left);
        if (written > 0) {
            next += written;
            left -= static_cast<std::size_t>(written);
            stalled = false;
            continue;
        }
        if (written < 0 && errno == EPIPE) {
            dieOfBrokenPipe();
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A descriptor in non-blocking mode that is full says "try again".
        // One that took nothing without an error is waited on once the same
        // way; taking nothing twice in a row is a failure, not a reason to spin.
        const bool tryAgain = written == 0 ? !stalled : errno == EAGAIN || errno == EWOULDBLOCK;
        if (!tryAgain || !waitUntilWritable(fd)) {
            return;
        }
        stalled = written == 0;
    }
}

}  // namespace common
