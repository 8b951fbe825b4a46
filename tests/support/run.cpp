/*
 * Runs a program in a child process under chosen conditions and reports its output and how it
 * ended. The pipes and argument arrays are prepared before the fork; the child then arranges its
 * limits, descriptors, signals and directory and calls execve, while the parent reads both pipes
 * to their ends and only then collects the exit status. The child leads a process group of its
 * own, which is what a timeout kills.
 */
#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>
#include <vector>

namespace test_support {
namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe openPipe() {
    int fds[2];
    // Close-on-exec keeps the spare pipe ends out of the program; the copies made by dup2 do not
    // carry the flag, so its standard streams stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    return {fds[0], fds[1]};
}

// In the child: put the sink in place of fd. Only async-signal-safe calls.
void installSink(Sink sink, const Pipe& pipe, int fd) {
    switch (sink) {
        case Sink::capture:
        case Sink::brokenPipe: dup2(pipe.write, fd); break;
        case Sink::devFull: {
            // Writes to this device fail with ENOSPC, as on a full disk.
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, fd);
            close(full);
            break;
        }
        case Sink::closed: close(fd); break;
    }
}

// How the parent reads the child's pipes, and for how long.
struct Reader {
    int delayMillis;
    // Most bytes taken per read; 0 stands for the whole buffer.
    std::size_t chunk;
    int pauseMicros;
    int timeoutMillis;
    pid_t group;
};

using Clock = std::chrono::steady_clock;

// Reads both pipes to their ends; notes the capacity of the first just before
// closing it, when the writer has done with it. Past the deadline the child's
// process group is killed, and the pipes are drained of what is left.
bool drain(int outFd, int errFd, std::string& out, std::string& err, int& outPipeSize, const Reader& reader) {
    // Taken before the initial delay, so that delay uses up part of the timeout.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(reader.timeoutMillis);
    if (reader.delayMillis > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(reader.delayMillis));
    }
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* targets[2] = {&out, &err};
    // A descriptor of -1 stands for a pipe without a reader here; poll ignores it, and it is not
    // counted as open.
    int open = (outFd >= 0 ? 1 : 0) + (errFd >= 0 ? 1 : 0);
    bool timedOut = false;
    std::vector<char> buffer(65536);
    const std::size_t chunk = reader.chunk > 0 ? std::min(reader.chunk, buffer.size()) : buffer.size();
    while (open > 0) {
        // After the kill poll waits without limit, since the pipes end once their last writer is
        // gone.
        int wait = -1;
        if (!timedOut) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Clamped because a negative wait means forever to poll: 30 ms past the deadline gives
            // 0, not -30.
            wait = static_cast<int>(std::max<long long>(left, 0));
        }
        const int ready = poll(fds, 2, wait);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        if (ready == 0) {
            // A negative pid addresses the whole group, so processes started by the child are
            // killed as well.
            kill(-reader.group, SIGKILL);
            timedOut = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, including a hang-up without data, where read returns 0
            // and the pipe is closed below.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t n = read(fds[i].fd, buffer.data(), chunk);
            if (n > 0) {
                targets[i]->append(buffer.data(), static_cast<std::size_t>(n));
                if (reader.pauseMicros > 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(reader.pauseMicros));
                }
            } else if (n == 0 || errno != EINTR) {
                if (i == 0) {
                    outPipeSize = fcntl(fds[i].fd, F_GETPIPE_SZ);
                }
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return timedOut;
}

// The flag belongs to the open pipe end, not to the descriptor number, so the child's copies share
// it after fork and dup2. Existing flags are kept.
void setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        throw std::runtime_error("F_SETFL failed");
    }
}

}  // namespace

bool Outcome::exited(int code) const { return WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == code; }

bool Outcome::killedBy(int signal) const { return WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == signal; }

std::string Outcome::describe() const {
    if (timedOut) {
        // Output is cut to 200 bytes per stream, as a program that ran into the timeout may have
        // written without end.
        return "timed out and killed; stdout [" + out.substr(0, 200) + "]; stderr [" + err.substr(0, 200) + "]";
    }
    std::string how = WIFEXITED(waitStatus)     ? "exit status " + std::to_string(WEXITSTATUS(waitStatus))
                      : WIFSIGNALED(waitStatus) ? "signal " + std::to_string(WTERMSIG(waitStatus))
                                                : "unknown end";
    return how + "; stdout [" + out + "]; stderr [" + err + "]";
}

// Root would pass permission checks that a test expects to fail, so setpriv switches to id 65534
// and drops extra groups first. Its path is absolute because execve does not search PATH, and "--"
// ends its options before the program.
Invocation unprivileged(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env) {
    Invocation call;
    if (geteuid() == 0) {
        call.argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", program};
    } else {
        call.argv = {program};
    }
    call.argv.insert(call.argv.end(), args.begin(), args.end());
    call.env = env;
    return call;
}

Outcome run(const Invocation& call) {
    const Pipe outPipe = openPipe();
    const Pipe errPipe = openPipe();
    if (call.outPipeSize > 0 && fcntl(outPipe.write, F_SETPIPE_SZ, call.outPipeSize) < 0) {
        throw std::runtime_error("F_SETPIPE_SZ failed");
    }
    if (call.nonBlocking) {
        setNonBlocking(outPipe.write);
        setNonBlocking(errPipe.write);
    }
    // A broken pipe has no reader from the start.
    if (call.out == Sink::brokenPipe) {
        // Closed before the fork, so the child does not inherit a read end that would keep the
        // pipe whole.
        close(outPipe.read);
    }
    if (call.err == Sink::brokenPipe) {
        close(errPipe.read);
    }

    // execve takes char* const[]; it does not write through them.
    const auto pointers = [](const std::vector<std::string>& texts) {
        // The extra slot stays null and ends the array as execve requires. The pointers refer to
        // the strings in call, not to copies.
        std::vector<char*> out(texts.size() + 1, nullptr);
        std::transform(texts.begin(), texts.end(), out.begin(),
                       [](const std::string& text) { return const_cast<char*>(text.c_str()); });
        return out;
    };
    // Built before the fork, because allocating memory is not async-signal-safe in the child.
    std::vector<char*> argv = pointers(call.argv);
    std::vector<char*> envp = pointers(call.env);

    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // A group of its own, so that a timeout ends whatever it started.
        setpgid(0, 0);
        if (call.addressSpaceLimit > 0) {
            const rlimit limit{call.addressSpaceLimit, call.addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                // Distinct statuses tell setup failures apart: 125 for the memory limit, 126 for
                // the directory, 127 for execve.
                _exit(125);
            }
        }
        installSink(call.out, outPipe, STDOUT_FILENO);
        installSink(call.err, errPipe, STDERR_FILENO);
        sigset_t mask;
        sigemptyset(&mask);
        if (call.sigpipe == SigpipeSetup::blocked) {
            sigaddset(&mask, SIGPIPE);
        }
        // Replaces the whole mask, since blocked and ignored signals survive execve and the
        // program would otherwise inherit those of the test process.
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        (void)signal(SIGPIPE, call.sigpipe == SigpipeSetup::ignored ? SIG_IGN : SIG_DFL);
        if (!call.cwd.empty() && chdir(call.cwd.c_str()) != 0) {
            _exit(126);
        }
        execve(call.program.empty() ? argv[0] : call.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // As long as the parent holds a write end, the reader would not see the end of the pipe.
    close(outPipe.write);
    close(errPipe.write);
    Outcome outcome;
    // Set here too, so that the group exists before a timeout may need it.
    setpgid(child, child);
    const Reader reader{call.readerDelayMillis, call.slowChunk, call.slowPauseMicros, call.timeoutMillis, child};
    outcome.timedOut =
        drain(call.out == Sink::brokenPipe ? -1 : outPipe.read, call.err == Sink::brokenPipe ? -1 : errPipe.read,
              outcome.out, outcome.err, outcome.outPipeSize, reader);
    // Reached once both pipes have ended; a wait interrupted by a signal is repeated.
    while (waitpid(child, &outcome.waitStatus, 0) < 0 && errno == EINTR) {
    }

    return outcome;
}

}  // namespace test_support
