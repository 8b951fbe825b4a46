#include "common/output.h"

#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "common/interrupted.h"
#include "common/log.h"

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
// next write will name. Returns 0, or the error that made waiting
// impossible.
int waitUntilWritable(int fd) {
    pollfd entry{fd, POLLOUT, 0};
    while (true) {
        const int ready = RetryInterrupted([&entry] { return poll(&entry, 1, -1); });
        if (ready > 0) {
            return (entry.revents & POLLNVAL) == 0 ? 0 : EBADF;
        }
        if (ready < 0) {
            return errno;
        }
    }
}

}  // namespace

int WriteAll(int fd, std::string_view text) {
    const char* next = text.data();
    std::size_t left = text.size();
    bool stalled = false;  // the last write took nothing without an error
    while (left > 0) {
        const ssize_t written = RetryInterrupted([&] { return write(fd, next, left); });
        if (written > 0) {
            next += written;
            left -= static_cast<std::size_t>(written);
            stalled = false;
            continue;
        }
        if (written < 0 && errno == EPIPE) {
            dieOfBrokenPipe();
        }
        // A descriptor in non-blocking mode that is full says "try again".
        // One that took nothing without an error is waited on once the same
        // way; taking nothing twice in a row is a failure, not a reason to spin.
        const int failure = written == 0 ? EIO : errno;
        const bool tryAgain = written == 0 ? !stalled : failure == EAGAIN || failure == EWOULDBLOCK;
        if (!tryAgain) {
            return failure;
        }
        const int waitFailure = waitUntilWritable(fd);
        if (waitFailure != 0) {
            return waitFailure;
        }
        stalled = written == 0;
    }
    return 0;
}

void WriteOutput(std::string_view text) {
    const int failure = WriteAll(STDOUT_FILENO, text);
    if (failure != 0) {
        throw OutputUnwritten{failure};
    }
}

void AppendOutput(OutputBuffer& out, std::string_view text) {
    if (out.bytes.size() + text.size() <= out.limit) {
        out.bytes.append(text);
        return;
    }
    FlushOutput(out);
    if (text.size() >= out.limit) {
        WriteOutput(text);
    } else {
        out.bytes.append(text);
    }
}

void AppendOutput(OutputBuffer& out, char c) {
    if (out.bytes.size() >= out.limit) {
        FlushOutput(out);
    }
    out.bytes.push_back(c);
}

void FlushOutput(OutputBuffer& out) {
    WriteOutput(out.bytes);
    out.bytes.clear();
}

}  // namespace common
