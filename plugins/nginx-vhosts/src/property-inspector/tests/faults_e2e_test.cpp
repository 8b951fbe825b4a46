// Runs the property-inspector executable where real hosts make trouble: a
// non-blocking pipe with a slow reader, files that are not regular files,
// memory limits, system calls that fail, and files replaced while they are
// read. Nothing may be lost, nothing may hang, and nothing may crash.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "run.h"
#include "temp_tree.h"

namespace {

using test_support::Invocation;
using test_support::Outcome;
using test_support::propertyFile;
using test_support::TempTree;

constexpr char inspectorPath[] = PROPERTY_INSPECTOR_PATH;
constexpr bool staticBinary = PROPERTY_INSPECTOR_STATIC_BINARY;
constexpr char stracePath[] = "/usr/bin/strace";

// A run that would hang fails the test instead.
constexpr int quickTimeoutMillis = 10000;

std::string warningFor(const std::string& app, const std::string& property) {
    return " !     Unable to read nginx property " + app + "." + property + "\n";
}

std::string patterned(std::size_t size) {
    std::string value(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        value[i] = static_cast<char>('a' + i % 23 + (i / 4096) % 3);
    }
    return value;
}

std::string unknownFlagMessage(const std::string& name) { return "unknown flag: --" + name + "\n"; }

constexpr char usage[] =
    "Usage of ps:inspect:\n"
    "      --app string   app: the app to inspect\n"
    "      --computed     computed: inspect computed property\n"
    "      --global       global: inspect global property\n";

class Faults : public ::testing::Test {
protected:
    std::vector<std::string> env() const { return {"ZUVRA_LIB_ROOT=" + tree.root(), "PATH=/usr/bin:/bin"}; }
    Invocation call(const std::vector<std::string>& args) const {
        Invocation invocation;
        invocation.argv.push_back(inspectorPath);
        invocation.argv.insert(invocation.argv.end(), args.begin(), args.end());
        invocation.env = env();
        invocation.timeoutMillis = quickTimeoutMillis;
        return invocation;
    }
    void store(const std::string& app, const std::string& property, const std::string& value) const {
        tree.file(propertyFile(app, property), value);
    }

    TempTree tree;
};

struct Expected {
    std::string out;
    std::string err;
    int status;
};

// Compares sizes first, so that a lost tail shows as a number and not as
// megabytes of text.
void expectOutcome(const Outcome& outcome, const Expected& expected) {
    EXPECT_FALSE(outcome.timedOut) << "the run hung";
    EXPECT_TRUE(outcome.exited(expected.status))
        << "wait status " << outcome.waitStatus << "; stderr [" << outcome.err.substr(0, 300) << "]";
    EXPECT_EQ(outcome.out.size(), expected.out.size());
    EXPECT_TRUE(outcome.out == expected.out) << "stdout differs";
    EXPECT_EQ(outcome.err.size(), expected.err.size());
    EXPECT_TRUE(outcome.err == expected.err) << "stderr [" << outcome.err.substr(0, 300) << "]";
}

// The parent hands over pipes with O_NONBLOCK set and reads them late and
// slowly: every write meets a full pipe and "try again", and must wait.
TEST_F(Faults, NonBlockingPipesWithASlowReaderGetEverything) {
    for (const std::size_t size : {std::size_t{200} << 10U, std::size_t{3} << 20U}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        const std::string value = patterned(size);
        store("--global", "nginx-conf-sigil-path", value);
        Invocation slow = call({"--global", "nginx-conf-sigil-path"});
        slow.nonBlocking = true;
        slow.readerDelayMillis = 200;
        slow.slowChunk = 16384;
        slow.slowPauseMicros = 100;
        slow.timeoutMillis = 60000;
        expectOutcome(test_support::run(slow), {value, "", 0});
    }

    // Standard error too: a command-line error that repeats a long argument
    // (one argument may hold up to 128 KiB).
    const std::string name = patterned(std::size_t{120} << 10U);
    Invocation slow = call({"--" + name});
    slow.nonBlocking = true;
    slow.readerDelayMillis = 200;
    slow.slowChunk = 16384;
    slow.slowPauseMicros = 100;
    slow.timeoutMillis = 60000;
    expectOutcome(test_support::run(slow), {unknownFlagMessage(name), unknownFlagMessage(name) + usage, 2});
}

void makeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
}

// Only a regular file holds a value. Anything else at a property's path,
// after links are followed, is present but unreadable: at once, with the
// warning, and computed mode falls back.
TEST_F(Faults, PropertiesThatAreNotRegularFilesAreUnreadable) {
    tree.directory("config/nginx/web");
    tree.directory("config/nginx/--global");
    ASSERT_EQ(mkfifo(tree.path(propertyFile("web", "hsts")).c_str(), 0644), 0);
    store("--global", "hsts", "false");
    ASSERT_EQ(mkfifo(tree.path(propertyFile("web", "proxy-buffering")).c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(tree.path(propertyFile("--global", "proxy-buffering")).c_str(), 0644), 0);
    tree.link(propertyFile("web", "x-forwarded-ssl"), "/dev/null");
    store("--global", "x-forwarded-ssl", "on");
    tree.link(propertyFile("--global", "x-forwarded-proto-value"), "/dev/null");
    tree.link(propertyFile("web", "client-max-body-size"), "/dev/zero");
    tree.link(propertyFile("fifo-link", "hsts"), tree.path(propertyFile("web", "hsts")));
    tree.directory("s");  // a short path: socket addresses are limited
    makeSocket(tree.path("s/sock"));
    tree.link(propertyFile("web", "hsts-preload"), tree.path("s/sock"));

    const struct {
        std::vector<std::string> args;
        Expected expected;
    } cases[] = {
        {{"--app", "web", "hsts"}, {"", warningFor("web", "hsts"), 0}},
        {{"--computed", "--app", "web", "hsts"}, {"false", warningFor("web", "hsts"), 0}},
        {{"--computed", "--app", "fifo-link", "hsts"}, {"false", warningFor("fifo-link", "hsts"), 0}},
        {{"--computed", "--app", "web", "proxy-buffering"},
         {"", warningFor("web", "proxy-buffering") + warningFor("--global", "proxy-buffering"), 0}},
        {{"--computed", "--app", "web", "x-forwarded-ssl"}, {"on", warningFor("web", "x-forwarded-ssl"), 0}},
        {{"--global", "x-forwarded-proto-value"}, {"", warningFor("--global", "x-forwarded-proto-value"), 0}},
        {{"--computed", "--app", "web", "client-max-body-size"}, {"1m", warningFor("web", "client-max-body-size"), 0}},
        {{"--computed", "--app", "web", "hsts-preload"}, {"false", warningFor("web", "hsts-preload"), 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " for " + c.args[c.args.size() - 2]);
        expectOutcome(test_support::run(call(c.args)), c.expected);
    }
}

// Under a limit on the address space, a value that does not fit, or an
// endless device, is a file that cannot be read, not a crash.
TEST_F(Faults, ValuesBeyondAMemoryLimitAreUnreadable) {
    if (!staticBinary) {
        GTEST_SKIP() << "address-space limits are tested on the static binary (sanitizers reserve terabytes)";
    }
    constexpr std::size_t limit = std::size_t{64} << 20U;
    store("web", "nginx-conf-sigil-path", std::string(std::size_t{96} << 20U, 'v'));
    store("--global", "nginx-conf-sigil-path", "platform.sigil");
    const std::string fits = patterned(std::size_t{8} << 20U);
    store("api", "nginx-conf-sigil-path", fits);
    tree.link(propertyFile("zero", "nginx-conf-sigil-path"), "/dev/zero");
    const struct {
        std::vector<std::string> args;
        Expected expected;
    } cases[] = {
        {{"--app", "web", "nginx-conf-sigil-path"}, {"", warningFor("web", "nginx-conf-sigil-path"), 0}},
        {{"--computed", "--app", "web", "nginx-conf-sigil-path"},
         {"platform.sigil", warningFor("web", "nginx-conf-sigil-path"), 0}},
        {{"--computed", "--app", "zero", "nginx-conf-sigil-path"},
         {"platform.sigil", warningFor("zero", "nginx-conf-sigil-path"), 0}},
        {{"--computed", "--app", "api", "nginx-conf-sigil-path"}, {fits, "", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 2]);
        Invocation limited = call(c.args);
        limited.addressSpaceLimit = limit;
        expectOutcome(test_support::run(limited), c.expected);
    }
}

// System calls fail on purpose: strace injects the error into the static
// binary, and each case says exactly what the run must give.
TEST_F(Faults, InjectedSystemCallFailures) {
    if (!staticBinary) {
        GTEST_SKIP() << "faults are injected into the static binary only (the loader makes the same calls)";
    }
    if (access(stracePath, X_OK) != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    store("web", "hsts", "web-value\n");
    store("--global", "hsts", "platform");
    store("web", "nginx-conf-sigil-path", patterned(std::size_t{4} << 20U));
    store("--global", "nginx-conf-sigil-path", "platform.sigil");
    const std::vector<std::string> computedHsts = {"--computed", "--app", "web", "hsts"};
    const std::vector<std::string> computedSigil = {"--computed", "--app", "web", "nginx-conf-sigil-path"};
    const std::string bothWarnings = warningFor("web", "hsts") + warningFor("--global", "hsts");
    // Start-up moves the break four times; later calls are the program's.
    // What is left of the first heap holds a copy of a 40 KB app name, but
    // not a path made from it as well.
    const std::string noMemory = "-e inject=mmap:error=ENOMEM -e inject=brk:error=ENOMEM:when=5+";
    const std::string longApp(40000, 'a');
    const struct {
        const char* name;
        std::string inject;  // strace options, split at blanks
        std::vector<std::string> args;
        Expected expected;
    } cases[] = {
        {"EIO on every read", "-e inject=read:error=EIO", computedHsts, {"", bothWarnings, 0}},
        {"EIO on the first read",
         "-e inject=read:error=EIO:when=1",
         computedHsts,
         {"platform", warningFor("web", "hsts"), 0}},
        {"EMFILE on every open", "-e inject=openat:error=EMFILE", computedHsts, {"", bothWarnings, 0}},
        {"EMFILE on the first open",
         "-e inject=openat:error=EMFILE:when=1",
         computedHsts,
         {"platform", warningFor("web", "hsts"), 0}},
        {"EINTR on many reads", "-e inject=read:error=EINTR:when=1..40", computedHsts, {"web-value\n", "", 0}},
        // A file system that honours O_NONBLOCK for a regular file: the read
        // is made again, blocking.
        {"EAGAIN on the first read", "-e inject=read:error=EAGAIN:when=1", computedHsts, {"web-value\n", "", 0}},
        {"EAGAIN on every read", "-e inject=read:error=EAGAIN", computedHsts, {"", bothWarnings, 0}},
        {"EINTR on many writes", "-e inject=write:error=EINTR:when=1..40", computedHsts, {"web-value\n", "", 0}},
        {"EAGAIN on the first writes", "-e inject=write:error=EAGAIN:when=1..5", computedHsts, {"web-value\n", "", 0}},
        {"EINTR while waiting to write",
         "-e inject=write:error=EAGAIN:when=1..3 -e inject=poll:error=EINTR:when=1..3",
         computedHsts,
         {"web-value\n", "", 0}},
        {"EAGAIN on a warning",
         "-e inject=write:error=EAGAIN:when=1 -e inject=read:error=EIO:when=1",
         computedHsts,
         {"platform", warningFor("web", "hsts"), 0}},
        {"ENOMEM for a large value",
         noMemory,
         computedSigil,
         {"platform.sigil", warningFor("web", "nginx-conf-sigil-path"), 0}},
        {"ENOMEM leaves small values alone", noMemory, computedHsts, {"web-value\n", "", 0}},
        {"ENOMEM for the path of a long app name",
         noMemory,
         {"--computed", "--app", longApp, "hsts"},
         {"platform", warningFor(longApp, "hsts"), 0}},
        {"ENOMEM for a default made from a long app name",
         noMemory,
         {"--computed", "--app", longApp, "access-log-path"},
         {"", warningFor(longApp, "access-log-path") + " !     Out of memory\n", 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Invocation traced = call(c.args);
        traced.argv = {stracePath, "-f", "-qq", "-o", "/dev/null"};
        std::size_t start = 0;
        while (start < c.inject.size()) {
            const std::size_t blank = c.inject.find(' ', start);
            const std::size_t end = blank == std::string::npos ? c.inject.size() : blank;
            traced.argv.push_back(c.inject.substr(start, end - start));
            start = end + 1;
        }
        traced.argv.push_back("--");
        traced.argv.push_back(inspectorPath);
        traced.argv.insert(traced.argv.end(), c.args.begin(), c.args.end());
        traced.timeoutMillis = 30000;
        expectOutcome(test_support::run(traced), c.expected);
    }
}

// A writer replaces the property file by rename, again and again, while the
// inspector reads it: every value read is one of the values written, whole.
TEST_F(Faults, ReadersRacingARenamingWriterSeeWholeValues) {
    const std::vector<std::string> values = {"short", patterned(std::size_t{100} << 10U),
                                             std::string(std::size_t{700} << 10U, 'z'), ""};
    const std::set<std::string> written(values.begin(), values.end());
    store("--global", "nginx-conf-sigil-path", values[0]);
    const std::string target = tree.path(propertyFile("--global", "nginx-conf-sigil-path"));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (std::size_t round = 0; !stop.load(); ++round) {
            const std::string next = "config/nginx/--global/.next";
            tree.file(next, values[round % values.size()]);
            if (std::rename(tree.path(next).c_str(), target.c_str()) != 0) {
                return;
            }
        }
    });
    int mismatches = 0;
    for (int run = 0; run < 150; ++run) {
        const Outcome outcome = test_support::run(call({"--global", "nginx-conf-sigil-path"}));
        if (!outcome.exited(0) || !outcome.err.empty() || written.count(outcome.out) == 0) {
            ++mismatches;
            ADD_FAILURE() << "run " << run << ": " << outcome.out.size() << " bytes, stderr [" << outcome.err << "]";
        }
        if (mismatches > 3) {
            break;
        }
    }
    stop = true;
    writer.join();
}

}  // namespace
