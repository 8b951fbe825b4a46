#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "capture.h"
#include "common/log.h"
#include "common/output.h"

namespace {

TEST(LogWarn, WritesOneDiagnosticLineWithTheMessageUnchanged) {
    EXPECT_EQ(test_support::captureFd(STDERR_FILENO, [] { common::LogWarn("disk 100% %s"); }), " !     disk 100% %s\n");
    EXPECT_EQ(test_support::captureFd(STDERR_FILENO, [] { common::LogWarn("two\nlines"); }), " !     two\nlines\n");
    EXPECT_EQ(test_support::captureFd(STDERR_FILENO, [] { common::LogWarn(""); }), " !     \n");
}

// Pieces are joined in order, on the stack up to 4 KiB and beyond it too.
TEST(LogWarn, JoinsPiecesIntoOneLine) {
    const std::string longPiece(10000, 'x');
    const struct {
        std::initializer_list<std::string_view> pieces;
        std::string line;
    } cases[] = {
        {{"Unable to read ", "nginx", " property ", "web", ".", "hsts"},
         " !     Unable to read nginx property web.hsts\n"},
        {{}, " !     \n"},
        {{"a", "", "b"}, " !     ab\n"},
        {{std::string_view(longPiece.data(), 4096 - 8)}, " !     " + longPiece.substr(0, 4096 - 8) + "\n"},
        {{std::string_view(longPiece.data(), 4096 - 7)}, " !     " + longPiece.substr(0, 4096 - 7) + "\n"},
        {{"<", longPiece, ">"}, " !     <" + longPiece + ">\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.size());
        EXPECT_EQ(test_support::captureFd(STDERR_FILENO, [&] { common::LogWarn(c.pieces); }), c.line);
    }
}

TEST(LogFailDeathTest, WritesTheLineAndExitsWithStatusOne) {
    EXPECT_EXIT(common::LogFail("it broke"), ::testing::ExitedWithCode(1), "^ !     it broke\n$");
}

void onAlarm(int) {}

// Signals that interrupt a long write make the kernel return short counts
// and EINTR; every byte must still arrive once and in order.
TEST(WriteAll, ContinuesAfterPartialAndInterruptedWrites) {
    std::string text(std::size_t{8} << 20U, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(i % 253);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    struct sigaction action {};
    action.sa_handler = onAlarm;  // no SA_RESTART: writes come back early
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    const itimerval every{{0, 200}, {0, 200}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);

    // The reader thread must not take the signal, or the writer sees none.
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarmOnly, nullptr);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(fds[0], buffer, sizeof buffer)) != 0) {
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
            }
        }
    });
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);

    common::WriteAll(fds[1], text);
    const itimerval stop{};
    setitimer(ITIMER_REAL, &stop, nullptr);
    close(fds[1]);
    reader.join();
    close(fds[0]);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_TRUE(received == text) << "received " << received.size() << " of " << text.size() << " bytes";
}

// A non-blocking pipe that is full says "try again"; the writer waits for
// room instead of dropping the rest, however late the reader comes.
TEST(WriteAll, WaitsOnAFullNonBlockingPipe) {
    std::string text(std::size_t{1} << 20U, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(i % 241);
    }
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        char buffer[1024];
        while (true) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n == 0) {
                break;
            }
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
            } else {
                pollfd entry{fds[0], POLLIN, 0};
                poll(&entry, 1, -1);
            }
        }
    });
    common::WriteAll(fds[1], text);
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_TRUE(received == text) << "received " << received.size() << " of " << text.size() << " bytes";
}

// A failure that is not a broken pipe ends the write without looping and is
// handed back; the alarm kills a writer that keeps retrying.
void writeToFailingDescriptors() {
    alarm(5);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    const int noSpace = common::WriteAll(full, "lost");
    close(full);
    const int badDescriptor = common::WriteAll(-1, "lost");
    const int nothing = common::WriteAll(-1, "");  // nothing to write cannot fail
    _exit(noSpace == ENOSPC && badDescriptor == EBADF && nothing == 0 ? 0 : 1);
}

TEST(WriteAllDeathTest, HandsBackFailuresOtherThanABrokenPipe) {
    EXPECT_EXIT(writeToFailingDescriptors(), ::testing::ExitedWithCode(0), "");
}

int writeLost(int /*argc*/, char** /*argv*/) {
    common::WriteOutput("");  // nothing written: no failure
    common::WriteOutput("lost");
    _exit(0);  // must not be reached
}

void writeOutputTo(const char* path) {
    const int fd = path == nullptr ? -1 : open(path, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
    } else {
        close(STDOUT_FILENO);
    }
    _exit(common::RunCommand(writeLost, 0, nullptr));
}

TEST(WriteOutputDeathTest, AFailedWriteEndsTheRunWithStatusOne) {
    EXPECT_EXIT(writeOutputTo("/dev/full"), ::testing::ExitedWithCode(1),
                "^ !     Unable to write to standard output: No space left on device\n$");
    EXPECT_EXIT(writeOutputTo(nullptr), ::testing::ExitedWithCode(1),
                "^ !     Unable to write to standard output: Bad file descriptor\n$");
}

void writeToBrokenPipe(bool block, bool nonBlocking = false) {
    if (block) {
        sigset_t pipeOnly;
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        sigprocmask(SIG_BLOCK, &pipeOnly, nullptr);
    } else {
        (void)signal(SIGPIPE, SIG_IGN);
    }
    int fds[2];
    if (pipe2(fds, nonBlocking ? O_NONBLOCK : 0) != 0) {
        _exit(3);
    }
    // A full non-blocking pipe first says "try again"; the reader then leaves.
    std::thread leaver;
    if (nonBlocking) {
        leaver = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            close(fds[0]);
        });
    } else {
        close(fds[0]);
    }
    common::WriteAll(fds[1], std::string(std::size_t{1} << 20U, 'v'));
    _exit(0);  // must not be reached
}

TEST(WriteAllDeathTest, BrokenPipeKillsBySigpipeWhateverWasInherited) {
    EXPECT_EXIT(writeToBrokenPipe(false), ::testing::KilledBySignal(SIGPIPE), "");
    EXPECT_EXIT(writeToBrokenPipe(true), ::testing::KilledBySignal(SIGPIPE), "");
    EXPECT_EXIT(writeToBrokenPipe(false, true), ::testing::KilledBySignal(SIGPIPE), "");
}

}  // namespace
