/*
 * Forks a child that prepares itself and execs the program, while the parent gathers its output
 * until it ends or the limit passes. Two pipes join them: output carries what the program prints,
 * and report carries a setup failure, or closes silently when exec succeeds. The parent reads
 * report first, so it knows whether the program started at all before it waits for anything else.
 * Afterwards the process group is killed, the child reaped and the rest of the output drained, and
 * only then is the wait status turned into a result.
 */
#include "check/confirm/nginx_run.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/errors.h"
#include "common/interrupted.h"

namespace check {
namespace {

// What the child says before it runs nginx, on a pipe that its exec closes.
enum class Setup : char { noNamespace = 'n', noAddress = 'a', noExec = 'e' };

// As the kernel's in6_ifreq, which no C library header gives.
struct Ipv6Request {
    in6_addr address;
    std::uint32_t prefixLength;
    int index;
};

// The most of nginx's words kept: its messages are lines, not pages.
constexpr std::size_t outputKept = 65536;

// errno is saved first, before write can change it. The message is one byte for the step and then
// the error number, small enough for a pipe to take in one piece. _exit skips the exit handlers
// and buffered output that the fork copied from the parent.
[[noreturn]] void childFails(int report, Setup setup) {
    const int error = errno;
    char message[1 + sizeof(int)];
    message[0] = static_cast<char>(setup);
    std::memcpy(message + 1, &error, sizeof(int));
    (void)!write(report, message, sizeof message);
    _exit(127);
}

bool writeProcFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The text must go in with one write, as the kernel takes a uid_map or gid_map only once; a
    // short write therefore counts as failure.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// In the child: a network namespace of its own (and, without root, a user
// namespace in which it is root), its loopback up and holding the host's
// addresses.
void isolate(const NginxRun& run, int report) {
    // The ids are read before unshare: in a new user namespace without a map yet, they would read
    // as the overflow id.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const bool root = geteuid() == 0;
    if (unshare(CLONE_NEWNET | (root ? 0 : CLONE_NEWUSER)) != 0) {
        childFails(report, Setup::noNamespace);
    }
    // setgroups has to be denied before gid_map is written, or the kernel refuses the map to a
    // process without privileges. A map of "0 1000 1" makes user 1000 outside appear as 0 inside,
    // for that one id.
    if (!root && (!writeProcFile("/proc/self/setgroups", "deny") ||
                  !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                  !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
        childFails(report, Setup::noNamespace);
    }
    const int inet = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (inet < 0) {
        childFails(report, Setup::noNamespace);
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (ioctl(inet, SIOCGIFFLAGS, &request) != 0) {
        childFails(report, Setup::noNamespace);
    }
    // The loopback of a new network namespace starts down, and nothing can be reached over it
    // until it is brought up.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    if (ioctl(inet, SIOCSIFFLAGS, &request) != 0) {
        childFails(report, Setup::noNamespace);
    }
    std::size_t alias = 0;
    for (const std::array<std::uint8_t, 4>& address : run.ipv4) {
        if (address[0] == 127) {
            continue;  // the loopback's own net
        }
        ifreq aliased{};
        // Each address gets a label of its own, lo:1, lo:2 and so on, since SIOCSIFADDR replaces
        // the IPv4 address that a label already holds.
        const std::string name = "lo:" + std::to_string(++alias);
        std::strncpy(aliased.ifr_name, name.c_str(), IFNAMSIZ - 1);
        sockaddr_in in{};
        in.sin_family = AF_INET;
        std::memcpy(&in.sin_addr, address.data(), 4);
        std::memcpy(&aliased.ifr_addr, &in, sizeof in);
        if (ioctl(inet, SIOCSIFADDR, &aliased) != 0) {
            childFails(report, Setup::noAddress);
        }
    }
    close(inet);
    if (run.ipv6.empty()) {
        return;
    }
    // A failed socket is not reported yet: when ::1 is the only address listed, nothing has to be
    // added and the run can go on.
    const int inet6 = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int index = static_cast<int>(if_nametoindex("lo"));
    for (const std::array<std::uint8_t, 16>& address : run.ipv6) {
        static constexpr std::array<std::uint8_t, 16> loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        if (address == loopback) {
            continue;
        }
        Ipv6Request added{};
        std::memcpy(&added.address, address.data(), 16);
        // 128 bits cover the single address, so no wider net is routed to the loopback.
        added.prefixLength = 128;
        added.index = index;
        // A host without IPv6 has none to add, and binds none either.
        if (inet6 < 0 || ioctl(inet6, SIOCSIFADDR, &added) != 0) {
            childFails(report, Setup::noAddress);
        }
    }
    if (inet6 >= 0) {
        close(inet6);
    }
}

[[noreturn]] void child(const NginxRun& run, int output, int report) {
    // The parent makes the same call after the fork. Whichever comes first, the group exists
    // before either side relies on it.
    setpgid(0, 0);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The copies that dup2 makes do not carry O_CLOEXEC, so they stay open across exec while the
    // descriptors they came from close.
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        dup2(output, STDERR_FILENO) < 0) {
        childFails(report, Setup::noExec);
    }
    // Signals as a new program expects them, whatever this one did.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (run.isolate) {
        isolate(run, report);
    }
    // One element more than there are words: the last stays null, as execv requires.
    std::vector<char*> argv(run.argv.size() + 1, nullptr);
    std::transform(run.argv.begin(), run.argv.end(), argv.begin(),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    // execv does no lookup on PATH, so the first word must be a path. It returns only on failure,
    // with errno set for the report.
    execv(argv[0], argv.data());
    childFails(report, Setup::noExec);
}

// Never negative, because poll takes a negative timeout as no limit at all. 0 means that the time
// is up.
int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Reads what is there; false at the end of the output.
bool readSome(int fd, std::string& output) {
    char buffer[4096];
    const ssize_t got = common::RetryInterrupted([&] { return read(fd, buffer, sizeof buffer); });
    if (got <= 0) {
        return false;
    }
    // Past the limit the bytes are still read but dropped; if they were left in the pipe, a
    // talkative program would block on writing and never end.
    if (output.size() < outputKept) {
        output.append(buffer, std::min(static_cast<std::size_t>(got), outputKept - output.size()));
    }
    return true;
}

}  // namespace

NginxRan RunNginx(const NginxRun& run) {
    NginxRan ran;
    int output[2];
    int report[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        ran.failed = common::DescribeError(errno);
        return ran;
    }
    if (pipe2(report, O_CLOEXEC) != 0) {
        ran.failed = common::DescribeError(errno);
        close(output[0]);
        close(output[1]);
        return ran;
    }
    // Taken before the fork, so that setting up the namespace counts against the limit too.
    const auto deadline = std::chrono::steady_clock::now() + run.limit;
    const pid_t pid = fork();
    if (pid < 0) {
        ran.failed = common::DescribeError(errno);
        for (const int fd : {output[0], output[1], report[0], report[1]}) {
            close(fd);
        }
        return ran;
    }
    if (pid == 0) {
        child(run, output[1], report[1]);
    }
    setpgid(pid, pid);
    // The parent's copies of the write ends must go, or reading either pipe would never come to
    // its end.
    close(output[1]);
    close(report[1]);
    // The child's word before its exec, or the end of the pipe at the exec.
    char said[1 + sizeof(int)] = {};
    const ssize_t heard = common::RetryInterrupted([&] { return read(report[0], said, sizeof said); });
    close(report[0]);
    // Only a whole message means failure. A successful exec closes the pipe unwritten, and the
    // read then gives 0.
    if (heard == static_cast<ssize_t>(sizeof said)) {
        int error = 0;
        std::memcpy(&error, said + 1, sizeof(int));
        const auto setup = static_cast<Setup>(said[0]);
        // Set apart from the other failures, so that a caller can tell a system without namespaces
        // from a program that does not run.
        ran.unisolated = setup == Setup::noNamespace;
        ran.failed = setup == Setup::noExec ? common::DescribeError(error)
                     : setup == Setup::noAddress
                         ? "the host's addresses cannot be put on a private loopback: " +
                               std::string(common::DescribeError(error))
                         : "no network namespace of its own: " + std::string(common::DescribeError(error));
        (void)common::RetryInterrupted([&] { return waitpid(pid, nullptr, 0); });
        close(output[0]);
        return ran;
    }
    ran.started = true;
    // Lets poll wake as soon as the child ends, even when it prints nothing. It is negative where
    // the kernel does not offer it.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool open = true;
    bool ended = false;
    int waited = 0;
    while (!ended) {
        // Once the output has ended, only the second entry is polled: a closed pipe reports
        // POLLHUP at once each time, and the loop would spin.
        pollfd polled[2] = {{output[0], POLLIN, 0}, {pidfd, POLLIN, 0}};
        const int left = remainingMs(deadline);
        if (left == 0) {
            ran.timedOut = true;
            break;
        }
        // Without a pidfd, the child is asked after at most a tenth of a second.
        const int ready = poll(open ? polled : polled + 1, open ? (pidfd >= 0 ? 2 : 1) : (pidfd >= 0 ? 1 : 0),
                               pidfd >= 0 ? left : std::min(left, 100));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        // POLLHUP is read as well, since data may still be waiting in the pipe; the read that
        // gives 0 is what sets open to false.
        if (open && (polled[0].revents & (POLLIN | POLLHUP)) != 0) {
            open = readSome(output[0], ran.output);
        }
        // Gives 0 while the child still runs. It is asked on each round, so an interrupted poll or
        // a missing pidfd does no harm.
        const pid_t done = common::RetryInterrupted([&] { return waitpid(pid, &waited, WNOHANG); });
        ended = done == pid;
    }
    // The whole group, whatever is left of it.
    kill(-pid, SIGKILL);
    // Reached after a timeout or a failed poll. The child has just been sent SIGKILL, and this
    // wait reaps it so that no zombie remains.
    if (!ended) {
        (void)common::RetryInterrupted([&] { return waitpid(pid, &waited, 0); });
    }
    // What it wrote before it ended, to the end of the pipe that the killed
    // group held.
    while (open && !ran.timedOut) {
        // The deadline holds here too: a process that left the group may still have the pipe open,
        // and would otherwise keep this loop waiting.
        pollfd polled{output[0], POLLIN, 0};
        if (common::RetryInterrupted([&] { return poll(&polled, 1, remainingMs(deadline)); }) <= 0) {
            break;
        }
        open = readSome(output[0], ran.output);
    }
    close(output[0]);
    if (pidfd >= 0) {
        close(pidfd);
    }
    // The signal that ended the child was the one sent above, so it is not reported as the
    // program's own end.
    if (ran.timedOut) {
        return ran;
    }
    ran.exited = WIFEXITED(waited);
    // status is 0 for a child ended by a signal as well, so exited or signal has to be looked at
    // before it is taken as success.
    ran.status = ran.exited ? WEXITSTATUS(waited) : 0;
    ran.signal = WIFSIGNALED(waited) ? WTERMSIG(waited) : 0;
    return ran;
}

}  // namespace check
