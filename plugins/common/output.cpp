#include "common/output.h"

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

}  // namespace

void WriteAll(int fd, std::string_view text) {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = write(fd, next, left);
        if (written >= 0) {
            next += written;
            left -= static_cast<std::size_t>(written);
        } else if (errno == EPIPE) {
            dieOfBrokenPipe();
        } else if (errno != EINTR) {
            return;
        }
    }
}

}  // namespace common
