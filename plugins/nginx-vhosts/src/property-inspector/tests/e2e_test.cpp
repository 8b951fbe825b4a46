// Runs the property-inspector executable against small library roots and
// compares standard output, standard error and the way it ended, byte for
// byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "run.h"
#include "temp_tree.h"

namespace {

using test_support::Invocation;
using test_support::Outcome;
using test_support::propertyFile;
using test_support::SigpipeSetup;
using test_support::Sink;
using test_support::TempTree;

// The build has to define the macro as a string literal with the path of the executable under
// test.
constexpr char inspectorPath[] = PROPERTY_INSPECTOR_PATH;

// Compared byte for byte: the options stand sorted by name and padded to one column, so a new
// option or a longer name changes these lines too.
constexpr char usage[] =
    "Usage of ps:inspect:\n"
    "      --app string   app: the app to inspect\n"
    "      --computed     computed: inspect computed property\n"
    "      --global       global: inspect global property\n";

constexpr char notSet[] = " !     ZUVRA_LIB_ROOT not set!\n";

// The level comes first, so the warning for a platform-wide value reads "--global.hsts".
std::string warningFor(const std::string& app, const std::string& property) {
    return " !     Unable to read nginx property " + app + "." + property + "\n";
}

// Derived here apart from the program, so that the expected paths fit hosts with and without
// OpenResty. stat follows links, and anything but a directory counts as installed.
std::string hostLogRoot() {
    struct stat status {};
    const bool openResty = stat("/usr/bin/openresty", &status) == 0 && !S_ISDIR(status.st_mode);
    return openResty ? "/var/log/openresty" : "/var/log/nginx";
}

// With pages of 4096 bytes, a factor of 1 gives "4k" and 2 gives "8k". Taking the size from the
// running system keeps the expectations right where pages are larger.
std::string pageKiB(std::size_t factor) {
    return std::to_string(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024 * factor) + "k";
}

// The program's path goes first as argv[0]; the parser skips it, so args holds just what a user
// would type after the name.
Invocation inspectorRun(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Invocation call;
    call.argv.push_back(inspectorPath);
    call.argv.insert(call.argv.end(), args.begin(), args.end());
    call.env = env;
    return call;
}

// The brackets keep empty arguments and blanks visible in a failure trace: "--app" and "" show as
// "[--app][]".
std::string joined(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& arg : args) {
        shown.append("[").append(arg).append("]");
    }
    return shown;
}

// The tables fill this by position: arguments, standard output, standard error, exit status.
struct Expected {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
};

// Runs call as given and does not look at expected.args, so a caller that builds its own call can
// leave them empty.
void expectRun(const Invocation& call, const Expected& expected) {
    const Outcome outcome = test_support::run(call);
    EXPECT_TRUE(outcome.exited(expected.status)) << outcome.describe();
    EXPECT_EQ(outcome.out, expected.out);
    EXPECT_EQ(outcome.err, expected.err);
}

// GoogleTest makes a new fixture for each test, so every test starts with its own tree as the
// library root and sees nothing that another one stored.
class Inspector : public ::testing::Test {
protected:
    std::vector<std::string> env() const { return {"ZUVRA_LIB_ROOT=" + tree.root(), "PATH=/usr/bin:/bin"}; }
    Outcome inspect(const std::vector<std::string>& args) const { return test_support::run(inspectorRun(args, env())); }
    void expectAll(const std::vector<Expected>& cases) const {
        for (const Expected& c : cases) {
            SCOPED_TRACE(joined(c.args));
            expectRun(inspectorRun(c.args, env()), c);
        }
    }
    void store(const std::string& app, const std::string& property, const std::string& value) const {
        tree.file(propertyFile(app, property), value);
    }

    TempTree tree;
};

// Stores values that differ between the levels, so that the output shows which level was used.
TEST_F(Inspector, ModesAndTheirFallbacks) {
    store("web", "proxy-read-timeout", "120s");
    // An empty app value over a platform-wide one: the app mode prints nothing, the computed mode
    // falls through to "false".
    store("web", "hsts", "");
    store("--global", "hsts", "false");
    // An empty platform-wide file still counts as stored, so the global and the computed mode both
    // print nothing.
    store("--global", "client-max-body-size", "");
    // A lone line feed is not empty. The computed mode therefore stops at the app's value and
    // prints it untrimmed.
    store("web", "x-forwarded-ssl", "\n");
    store("--global", "hsts-max-age", "31536000\n");
    store("api", "bind-address-ipv4", "10.0.0.1");
    const std::string logRoot = hostLogRoot();
    // Later rows mix parsing with lookup. After "--app", the text "--global" is the app name, and
    // "false" comes from the platform's own directory. After "--", it is a property name that the
    // catalogue lacks, so nothing is printed. Names match exactly: "HSTS" and "hsts " find no row.
    expectAll({
        {{"--app", "web", "proxy-read-timeout"}, "120s", "", 0},
        {{"--computed", "--app", "web", "proxy-read-timeout"}, "120s", "", 0},
        {{"--global", "proxy-read-timeout"}, "60s", "", 0},
        {{"--global", "--app", "web", "proxy-read-timeout"}, "60s", "", 0},
        {{"--computed", "--app", "api", "proxy-read-timeout"}, "60s", "", 0},
        {{"--app", "api", "proxy-read-timeout"}, "", "", 0},
        {{"--app", "web", "hsts"}, "", "", 0},
        {{"--computed", "--app", "web", "hsts"}, "false", "", 0},
        {{"--global", "client-max-body-size"}, "", "", 0},
        {{"--computed", "--app", "web", "client-max-body-size"}, "", "", 0},
        {{"--computed", "--app", "web", "x-forwarded-ssl"}, "\n", "", 0},
        {{"--global", "x-forwarded-ssl"}, "", "", 0},
        {{"--computed", "--app", "web", "bind-address-ipv4"}, "", "", 0},
        {{"--computed", "--app", "api", "bind-address-ipv4"}, "10.0.0.1", "", 0},
        {{"--global", "hsts-max-age"}, "31536000\n", "", 0},
        {{"--global", "proxy-buffer-size"}, pageKiB(1), "", 0},
        {{"--global", "proxy-buffers"}, "8 " + pageKiB(1), "", 0},
        {{"--computed", "proxy-busy-buffers-size"}, pageKiB(2), "", 0},
        {{"--global", "--app", "web", "access-log-path"}, logRoot + "/web-access.log", "", 0},
        {{"--computed", "--app", "web", "error-log-path"}, logRoot + "/web-error.log", "", 0},
        {{"--global", "error-log-path"}, logRoot + "/-error.log", "", 0},
        {{"hsts", "--global"}, "false", "", 0},
        {{"--global", "hsts"}, "false", "", 0},
        {{"--global", "true", "hsts"}, "", "", 0},
        {{"--global=true", "hsts"}, "false", "", 0},
        {{"--app", "--global", "hsts"}, "false", "", 0},
        {{"--computed=false", "--global", "hsts"}, "false", "", 0},
        {{"--global=0", "--app", "web", "proxy-read-timeout"}, "120s", "", 0},
        {{"--global", "--computed", "--app", "web", "proxy-read-timeout"}, "120s", "", 0},
        {{"--", "--global"}, "", "", 0},
        {{"-test.v", "--global", "hsts"}, "false", "", 0},
        {{"--global", "hsts", "proxy-read-timeout"}, "false", "", 0},
        {{"--global", "HSTS"}, "", "", 0},
        {{"--global", "hsts "}, "", "", 0},
        {{"--global", "hsts\n"}, "", "", 0},
        {{}, "", "", 0},
    });
}

TEST_F(Inspector, ValuesComeBackWhole) {
    // 64 MiB and 5 bytes, so the length is no multiple of a usual buffer size. The pattern repeats
    // every 251 bytes, which divides no power of two, so a lost or repeated block shifts the bytes
    // after it. It also holds NUL bytes and bytes that are not valid UTF-8.
    std::string big((std::size_t{64} << 20U) + 5, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i % 251);
    }
    store("--global", "nginx-conf-sigil-path", big);
    store("web", "hsts", "  \n\n");
    const Outcome outcome = inspect({"--global", "nginx-conf-sigil-path"});
    EXPECT_TRUE(outcome.exited(0));
    // A plain comparison with the sizes as its message; EXPECT_EQ would print both values in full
    // when they differ.
    EXPECT_TRUE(outcome.out == big) << outcome.out.size() << " bytes of " << big.size();
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(inspect({"--computed", "--app", "web", "hsts"}).out, "  \n\n");
}

// A large value widens a standard-output pipe to 1 MiB so that its one
// write does not stall every 64 KiB; a small value leaves the pipe alone.
TEST_F(Inspector, LargeValuesWidenTheOutputPipe) {
    // One byte above the 1 MiB from which the program widens the pipe.
    const std::string large((std::size_t{1} << 20U) + 1, 'x');
    store("--global", "nginx-conf-sigil-path", large);
    store("--global", "hsts", "false");
    // The sizes before and after are in bytes: 128 << 10 is 131072. A pipe that already holds 1
    // MiB must keep its size, and the short value must leave both smaller sizes as they were.
    const struct {
        const char* property;
        int sizeBefore;  // 0: the default
        int sizeAfter;
    } cases[] = {
        {"nginx-conf-sigil-path", 0, 1 << 20},
        {"nginx-conf-sigil-path", 128 << 10, 1 << 20},
        {"nginx-conf-sigil-path", 1 << 20, 1 << 20},
        {"hsts", 0, 64 << 10},
        {"hsts", 128 << 10, 128 << 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " in a pipe of " + std::to_string(c.sizeBefore));
        Invocation call = inspectorRun({"--global", c.property}, env());
        call.outPipeSize = c.sizeBefore;
        const Outcome outcome = test_support::run(call);
        EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
        // "false" has 5 bytes. Only the length is compared here; ValuesComeBackWhole compares
        // content.
        EXPECT_EQ(outcome.out.size(), c.property == std::string("hsts") ? 5U : large.size());
        EXPECT_EQ(outcome.outPipeSize, c.sizeAfter);
    }
}

// A stored value that is present but cannot be read gives a warning and counts as empty, and the
// exit status stays 0.
TEST_F(Inspector, BrokenStoresWarnAndGoOn) {
    // A directory in the place of the value's file. The app's value then counts as empty, and the
    // computed mode goes on to the platform's "false".
    tree.directory(propertyFile("web", "hsts"));
    store("--global", "hsts", "false");
    // Two links that point at each other, so that following either of them fails. This is a
    // present value that cannot be read, not an absent one.
    tree.link(propertyFile("--global", "proxy-buffering"), tree.path(propertyFile("--global", "loop")));
    tree.link(propertyFile("--global", "loop"), tree.path(propertyFile("--global", "proxy-buffering")));
    // A dangling link, by contrast, counts as absent: no warning, and the default applies.
    tree.link(propertyFile("--global", "hsts-preload"), tree.path("nowhere"));
    tree.file("config/nginx/api", "a file where a directory should be");
    store("--global", "proxy-read-timeout", "90s");
    // The last row has both levels unreadable. The warnings come in the order of reading, app
    // first, and the output is empty because an unreadable platform-wide value still keeps the
    // default out.
    expectAll({
        {{"--app", "web", "hsts"}, "", warningFor("web", "hsts"), 0},
        {{"--computed", "--app", "web", "hsts"}, "false", warningFor("web", "hsts"), 0},
        {{"--global", "proxy-buffering"}, "", warningFor("--global", "proxy-buffering"), 0},
        {{"--global", "hsts-preload"}, "false", "", 0},
        {{"--app", "api", "proxy-read-timeout"}, "", warningFor("api", "proxy-read-timeout"), 0},
        {{"--computed", "--app", "api", "proxy-read-timeout"}, "90s", warningFor("api", "proxy-read-timeout"), 0},
        {{"--computed", "--app", "api", "proxy-buffering"},
         "",
         warningFor("api", "proxy-buffering") + warningFor("--global", "proxy-buffering"),
         0},
    });
}

// Permission checks do not apply to root, so these run as nobody.
TEST_F(Inspector, UnreadableFilesAndUnsearchableDirectoriesAsAnUnprivilegedUser) {
    // A copy in the tree, so that nobody can reach the program too.
    const std::string program = tree.path("property-inspector");
    std::filesystem::copy_file(inspectorPath, program);
    // Execute permission for all, since the user that runs the copy does not own it.
    tree.chmod("property-inspector", 0755);
    store("web", "hsts", "secret");
    // With no permission bits the file can be found but not opened.
    tree.chmod(propertyFile("web", "hsts"), 0);
    store("api", "hsts", "hidden");
    // 0600 lacks the search bit, so a file inside cannot be reached whatever its own mode is.
    tree.chmod("config/nginx/api", 0600);
    store("--global", "hsts", "false");

    const auto asNobody = [&](const std::vector<std::string>& args) {
        return test_support::unprivileged(program, args, env());
    };
    // The expectations match those for broken stores: a warning, then the next level in computed
    // mode. The last row shows that the platform's own value stays readable for this user.
    const Expected cases[] = {
        {{"--app", "web", "hsts"}, "", warningFor("web", "hsts"), 0},
        {{"--computed", "--app", "web", "hsts"}, "false", warningFor("web", "hsts"), 0},
        {{"--app", "api", "hsts"}, "", warningFor("api", "hsts"), 0},
        {{"--computed", "--app", "api", "hsts"}, "false", warningFor("api", "hsts"), 0},
        {{"--global", "hsts"}, "false", "", 0},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(joined(c.args));
        expectRun(asNobody(c.args), c);
    }
}

TEST_F(Inspector, LibraryRootFromTheEnvironment) {
    store("web", "hsts", "stored");
    const std::string root = tree.root();
    // The root is needed only once a file is to be read: an unknown or absent property name ends
    // with status 0 even without it, while a known one ends with status 1. A root that is set but
    // does not exist is no error, and the default "true" applies. The row "through a parent" names
    // a directory that this test does not create, so ".." has to be resolved in the text of the
    // path.
    const struct {
        const char* name;
        std::vector<std::string> env;
        std::string cwd;
        Expected expected;
    } cases[] = {
        {"unset", {"PATH=/usr/bin:/bin"}, "", {{"--app", "web", "hsts"}, "", notSet, 1}},
        {"empty", {"ZUVRA_LIB_ROOT="}, "", {{"--computed", "--app", "web", "hsts"}, "", notSet, 1}},
        {"unset, global mode", {}, "", {{"--global", "hsts"}, "", notSet, 1}},
        {"unset, unknown name", {}, "", {{"--global", "nope"}, "", "", 0}},
        {"unset, no name", {}, "", {{"--app", "web"}, "", "", 0}},
        {"trailing slashes", {"ZUVRA_LIB_ROOT=" + root + "//"}, "", {{"--app", "web", "hsts"}, "stored", "", 0}},
        {"doubled slashes and dots",
         {"ZUVRA_LIB_ROOT=/" + root + "/./"},
         "",
         {{"--app", "web", "hsts"}, "stored", "", 0}},
        {"through a parent",
         {"ZUVRA_LIB_ROOT=" + root + "/nothing/.."},
         "",
         {{"--app", "web", "hsts"}, "stored", "", 0}},
        {"relative", {"ZUVRA_LIB_ROOT=."}, root, {{"--app", "web", "hsts"}, "stored", "", 0}},
        {"relative below", {"ZUVRA_LIB_ROOT=config/.."}, root, {{"--app", "web", "hsts"}, "stored", "", 0}},
        {"a blank is a relative name", {"ZUVRA_LIB_ROOT= "}, root, {{"--app", "web", "hsts"}, "", "", 0}},
        {"twice, first counts",
         {"ZUVRA_LIB_ROOT=" + root, "ZUVRA_LIB_ROOT=/nonexistent"},
         "",
         {{"--app", "web", "hsts"}, "stored", "", 0}},
        {"twice, first counts even when wrong",
         {"ZUVRA_LIB_ROOT=/nonexistent", "ZUVRA_LIB_ROOT=" + root},
         "",
         {{"--computed", "--app", "web", "hsts"}, "true", "", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Invocation call = inspectorRun(c.expected.args, c.env);
        // Relative roots are resolved against the working directory, so their rows set it to the
        // tree.
        call.cwd = c.cwd;
        expectRun(call, c.expected);
    }
}

TEST_F(Inspector, CommandLineErrorsShowMessageAndUsage) {
    // The message goes to both outputs, and on standard error the usage follows it. "-\xc3\xa9x"
    // holds a two-byte character that must be quoted whole, while "\x01" must appear escaped as
    // the four characters \x01.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--app"}, "flag needs an argument: --app"},
        {{"hsts", "--global", "--app"}, "flag needs an argument: --app"},
        {{"-global"}, "unknown shorthand flag: 'g' in -global"},
        {{"-\xc3\xa9x"}, "unknown shorthand flag: '\xc3\xa9' in -\xc3\xa9x"},
        {{"--Global", "hsts"}, "unknown flag: --Global"},
        {{"--global_x=1"}, "unknown flag: --global_x"},
        {{"---global"}, "bad flag syntax: ---global"},
        {{"--=x"}, "bad flag syntax: --=x"},
        {{"--global=yes"},
         "invalid argument \"yes\" for \"--global\" flag: parseBool: parsing \"yes\": invalid syntax"},
        {{"--global="}, "invalid argument \"\" for \"--global\" flag: parseBool: parsing \"\": invalid syntax"},
        {{"--computed=\x01"},
         "invalid argument \"\\x01\" for \"--computed\" flag: parseBool: parsing \"\\x01\": invalid syntax"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        // Nothing is looked up, so the missing library root does not matter.
        expectRun(inspectorRun(c.args, {}), {c.args, c.message + "\n", c.message + "\n" + usage, 2});
    }
}

TEST_F(Inspector, HelpRequests) {
    // "-help" and "-hx" are one-letter groups that start with 'h'. In the last row parsing stops
    // at "-h", so "--bogus" is not reported.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-h"}, {"-help"}, {"-hx"}, {"--help"}, {"--help=yes"}, {"hsts", "--global", "-h", "--bogus"}}) {
        SCOPED_TRACE(joined(args));
        expectRun(inspectorRun(args, env()), {args, "flags: help requested\n", usage, 2});
    }
}

TEST_F(Inspector, EmptyArgumentVectorIsNoArguments) {
    // argv stays empty, without even a program name, so the path to execute is given in program.
    // The property name is then empty and matches no row, which leaves nothing to print.
    Invocation call;
    call.program = inspectorPath;
    expectRun(call, {{}, "", "", 0});
}

// A closed reader ends the program by SIGPIPE, also when it was started
// with the signal ignored or blocked, and nothing is written after that.
TEST_F(Inspector, BrokenPipeKillsBySigpipe) {
    store("--global", "hsts", "false");
    // An ignored signal and a blocked one both survive exec, so the program itself has to restore
    // SIGPIPE before its first write to a closed pipe.
    for (const SigpipeSetup setup : {SigpipeSetup::inherited, SigpipeSetup::ignored, SigpipeSetup::blocked}) {
        SCOPED_TRACE(static_cast<int>(setup));
        Invocation value = inspectorRun({"--global", "hsts"}, env());
        value.out = Sink::brokenPipe;
        value.sigpipe = setup;
        Outcome outcome = test_support::run(value);
        EXPECT_TRUE(outcome.killedBy(SIGPIPE)) << outcome.describe();
        EXPECT_EQ(outcome.err, "");

        // Standard error is written first, so the signal arrives before the line for standard
        // output.
        Invocation error = inspectorRun({"--bogus"}, env());
        error.err = Sink::brokenPipe;
        error.sigpipe = setup;
        outcome = test_support::run(error);
        EXPECT_TRUE(outcome.killedBy(SIGPIPE)) << outcome.describe();
        EXPECT_EQ(outcome.out, "") << "the stdout line comes after the stderr lines";

        // Here the usage has already gone to standard error in full when the write to standard
        // output ends the program.
        Invocation help = inspectorRun({"--help"}, env());
        help.out = Sink::brokenPipe;
        help.sigpipe = setup;
        outcome = test_support::run(help);
        EXPECT_TRUE(outcome.killedBy(SIGPIPE)) << outcome.describe();
        EXPECT_EQ(outcome.err, usage);

        // With an empty environment the known name "hsts" needs the library root, so the write
        // that breaks the pipe is the message about it.
        Invocation fatal = inspectorRun({"hsts"}, {});
        fatal.err = Sink::brokenPipe;
        fatal.sigpipe = setup;
        outcome = test_support::run(fatal);
        EXPECT_TRUE(outcome.killedBy(SIGPIPE)) << outcome.describe();
    }
}

// A value that cannot be written is a failure, not an answer: one line on
// standard error and status 1. Nothing to write cannot fail, and a failed
// write to standard error cannot be told.
TEST_F(Inspector, AFailedWriteOfTheValueEndsWithStatusOne) {
    // The texts after the last colon are the system's own for ENOSPC, which /dev/full gives for
    // each write, and EBADF, which a closed descriptor gives.
    const std::string noSpace = " !     Unable to write to standard output: No space left on device\n";
    const std::string badDescriptor = " !     Unable to write to standard output: Bad file descriptor\n";
    // Makes the app's value unreadable. In computed mode the default still gives something to
    // write; in app mode the value is empty, so the closed output goes unnoticed.
    tree.directory(propertyFile("web", "hsts"));
    // The last row ends with 1, not the 2 of a usage error: the failed write of its line to
    // standard output decides the status.
    const struct {
        const char* name;
        std::vector<std::string> args;
        Sink out;
        Sink err;
        std::string expectedErr;
        int status;
    } cases[] = {
        {"full disk",
         {"--computed", "--app", "web", "hsts"},
         Sink::devFull,
         Sink::capture,
         warningFor("web", "hsts") + noSpace,
         1},
        {"closed output", {"--global", "hsts"}, Sink::closed, Sink::capture, badDescriptor, 1},
        {"both closed", {"--global", "hsts"}, Sink::closed, Sink::closed, "", 1},
        {"an empty value writes nothing", {"--app", "web", "hsts-preload"}, Sink::devFull, Sink::capture, "", 0},
        {"an unknown name writes nothing", {"nope"}, Sink::closed, Sink::capture, "", 0},
        {"the unreadable value is empty",
         {"--app", "web", "hsts"},
         Sink::closed,
         Sink::capture,
         warningFor("web", "hsts"),
         0},
        {"a usage error's line",
         {"--bogus"},
         Sink::devFull,
         Sink::capture,
         "unknown flag: --bogus\n" + std::string(usage) + noSpace,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Invocation call = inspectorRun(c.args, env());
        call.out = c.out;
        call.err = c.err;
        const Outcome outcome = test_support::run(call);
        EXPECT_TRUE(outcome.exited(c.status)) << outcome.describe();
        EXPECT_EQ(outcome.err, c.expectedErr);
    }

    // The reverse case: the writes to standard error fail, yet the message still reaches standard
    // output and the status stays 2.
    Invocation usageToFull = inspectorRun({"--bogus"}, env());
    usageToFull.err = Sink::devFull;
    expectRun(usageToFull, {{}, "unknown flag: --bogus\n", "", 2});
}

// App names that are not one path component never reach a file, wherever
// they would point.
TEST_F(Inspector, AppNamesOutsideTheContractReadNothing) {
    // Each directory that a climbing app name could lead to gets an hsts file whose content names
    // its place, so a wrong read shows where it went.
    store("--global", "hsts", "platform");
    tree.file("config/nginx/hsts", "plugin level");
    tree.file("config/hsts", "config level");
    tree.file("hsts", "root level");
    store("web", "hsts", "web");
    tree.file("config/nginx/web/x/hsts", "nested");
    // In app mode these names give the empty value without a warning; in computed mode the
    // platform's value applies, as for an app that has stored nothing.
    for (const std::string app : {".", "..", "../..", "../../..", "web/x", "web/..", "/", "web/", "//"}) {
        SCOPED_TRACE("app [" + app + "]");
        expectRun(inspectorRun({"--app", app, "hsts"}, env()), {{}, "", "", 0});
        expectRun(inspectorRun({"--computed", "--app", app, "hsts"}, env()), {{}, "platform", "", 0});
    }
    // The empty name is not refused. It adds no path component, so the file read is
    // config/nginx/hsts, directly in the plugin's directory.
    expectRun(inspectorRun({"--app", "", "hsts"}, env()), {{}, "plugin level", "", 0});
    expectRun(inspectorRun({"--app=--global", "hsts"}, env()), {{}, "platform", "", 0});
}

// The probe path is fixed, so each object is put at /usr/bin/openresty by an
// overlay in a private mount namespace of the child.
TEST_F(Inspector, OpenRestyProbeChoosesTheLogRoot) {
    // Both mounting the overlay and making the device node below need the privilege.
    if (geteuid() != 0) {
        GTEST_SKIP() << "mount namespaces need root";
    }
    const struct {
        const char* object;
        const char* logRoot;
    } cases[] = {
        {"absent", "/var/log/nginx"},    {"file", "/var/log/openresty"},      {"link to file", "/var/log/openresty"},
        {"directory", "/var/log/nginx"}, {"dangling link", "/var/log/nginx"}, {"link to directory", "/var/log/nginx"},
    };
    store("--global", "proxy-read-timeout", "30s");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // A new tree for every object, because overlayfs wants an empty work directory on the same
        // file system as the upper one.
        TempTree overlay;
        overlay.directory("upper");
        overlay.directory("work");
        const std::string probe = overlay.path("upper/openresty");
        const std::string name = c.object;
        if (name == "absent") {  // a whiteout hides any real one
            ASSERT_EQ(mknod(probe.c_str(), S_IFCHR | 0644, makedev(0, 0)), 0);
        } else if (name == "file") {
            // Mode 0644 is deliberate: a file that is not executable still selects the OpenResty
            // log root.
            overlay.file("upper/openresty", "", 0644);
        } else if (name == "link to file") {
            // The probe follows links, so the target decides: a regular file counts, while a
            // directory or a target that does not exist does not.
            overlay.link("upper/openresty", "/bin/sh");
        } else if (name == "directory") {
            overlay.directory("upper/openresty");
        } else if (name == "dangling link") {
            overlay.link("upper/openresty", "/nonexistent/openresty");
        } else {
            overlay.link("upper/openresty", "/tmp");
        }
        const auto inNamespace = [&](const std::vector<std::string>& args) {
            Invocation call;
            // "sh" fills $0, so $1 and $2 are the upper and work directories, and shift 2 leaves
            // the inspector with its arguments. exec puts it in the shell's place, so its exit
            // status is the one that is seen. The mount is private to the namespace and goes away
            // with it.
            const std::string script =
                "mount -t overlay overlay -o \"lowerdir=/usr/bin,upperdir=$1,workdir=$2\" /usr/bin && "
                "shift 2 && exec \"$@\"";
            call.argv = {"/usr/bin/unshare",   "-m",         "--", "/bin/sh", "-c", script, "sh", overlay.path("upper"),
                         overlay.path("work"), inspectorPath};
            call.argv.insert(call.argv.end(), args.begin(), args.end());
            call.env = env();
            return call;
        };
        const std::string root = c.logRoot;
        // Both log paths are asked for, with an app and without one. The empty app name leaves
        // "/-error.log" after the root.
        expectRun(inNamespace({"--global", "--app", "web", "access-log-path"}), {{}, root + "/web-access.log", "", 0});
        expectRun(inNamespace({"--computed", "--app", "web", "error-log-path"}), {{}, root + "/web-error.log", "", 0});
        expectRun(inNamespace({"--computed", "error-log-path"}), {{}, root + "/-error.log", "", 0});
    }
}

}  // namespace
