// What the report and the check say when a look at the host or the store
// fails for another reason than that the thing is not there: strace fails
// the one call on the one path, and the run must say what it could not look
// at and why, never take it for absent. The inspector keeps its own rules.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "check/rules/rules.h"
#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using test_support::Invocation;
using test_support::Outcome;

// Puts the report, the check and the inspector in front of a store or host that cannot be looked
// at, and compares their output and exit status with the words expected. HostFaults::faulted makes
// chosen system calls fail through strace and hands back the program's own outcome; the tests feed
// it mostly from tables of cases. Other trouble is made in the file system itself, with files or
// links in the wrong place and with modes that shut a user out. The last test holds its runs
// against the rule catalogue, and clears the config directory before each run because all of them
// share one tree.
constexpr char stracePath[] = "/usr/bin/strace";

// Adds strace to the store fixture: a test prepares files under tree with store and
// tree.directory, then calls faulted, which runs the program on that store with the fixture's
// env().
class HostFaults : public report_test::StoreTest {
protected:
    // A skip in SetUp keeps the test body from running, so without strace every test of this
    // fixture is skipped, also AFileWhereTheStoreShouldBe, which injects nothing.
    void SetUp() override {
        if (access(stracePath, X_OK) != 0) {
            GTEST_SKIP() << "strace is not installed";
        }
    }

    // The program run with the calls named failing on the path alone (on
    // any path when it is empty); error may say when, "EINTR:when=1..3".
    Outcome faulted(const char* program, const std::string& path, const std::string& calls, const std::string& error,
                    const std::vector<std::string>& args) const {
        // strace follows child processes (-f), keeps its own messages down (-qq) and drops the
        // trace (-o /dev/null), so that standard error is left to the program. The trace set has
        // to hold the same calls as the injections below.
        std::vector<std::string> argv = {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls};
        if (!path.empty()) {
            // The offset 4 puts -P behind the four words "-f -qq -o /dev/null" and before "-e"; a
            // change to the start of the list has to move it too, or it would part an option from
            // its value.
            argv.insert(argv.begin() + 4, {"-P", path});
        }
        std::size_t start = 0;
        // One injection for each name between commas: "socket" gives the single
        // "inject=socket:error=EACCES", and the next start, 7, is past the size 6 and ends the
        // loop. The min turns "no further comma" into the end of the string. An empty list or a
        // comma at the end would yield an injection without a name.
        while (start <= calls.size()) {
            const std::size_t comma = std::min(calls.find(',', start), calls.size());
            argv.push_back("-e");
            // Whatever follows the error's name is passed on as it is: "EINTR:when=1..3" for stat
            // becomes "inject=stat:error=EINTR:when=1..3".
            argv.push_back("inject=" + calls.substr(start, comma - start) + ":error=" + error);
            start = comma + 1;
        }
        // Ends strace's own options, so that "--check" and the like go to the program.
        argv.push_back("--");
        argv.push_back(program);
        argv.insert(argv.end(), args.begin(), args.end());
        // LeakSanitizer cannot run under ptrace; the other checks of a
        // sanitized build still can.
        std::vector<std::string> environment = env();
        environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        Invocation call = report_test::program(stracePath, argv, environment);
        // In milliseconds: half a minute for a run that strace slows down.
        call.timeoutMillis = 30000;
        Outcome outcome = test_support::run(call);
        // strace's own note of how it resolved the path is no word of the
        // program's.
        const std::string note = std::string(stracePath) + ": Requested path ";
        if (outcome.err.starts_with(note)) {
            // Only a note at the very start goes, up to and including its line end; later lines
            // stay for the tests to judge. Without a line end, find gives npos, npos + 1 is 0, and
            // nothing is erased.
            outcome.err.erase(0, outcome.err.find('\n') + 1);
        }
        // strace ends with the exit status of the program it ran, so exited() on this outcome
        // speaks of the program.
        return outcome;
    }
};

// The system calls that can stand behind one status query: which of them is made depends on the C
// library and the architecture, so all four are failed together. A program that used one left out
// here would look past the fault.
constexpr char stats[] = "newfstatat,stat,lstat,statx";

TEST_F(HostFaults, EachFailedLookIsSaidNotTakenForAbsent) {
    store("web", "bind-address-ipv4", "10.9.9.9");
    store("web", "error-log-path", tree.root() + "/logs/web-error.log");
    // Gives the platform's level a directory of its own, config/nginx/--global, for the case in
    // which that directory cannot be opened.
    store("--global", "hsts-max-age", "31536000");
    // The log directory does exist, so an answer "which is no directory" would be false; the cases
    // that fail the look at it demand that those words stay away.
    tree.directory("logs");
    const std::string logs = tree.root() + "/logs";
    // An app without a directory, its name one swap away from web, which brings out "did you mean
    // web?". strace compares the path as the program passes it, and nothing is there to resolve,
    // so the "/." at the end has to match the program's own spelling.
    const std::string app = tree.root() + "/config/nginx/wbe/.";
    const std::string webDirectory = tree.root() + "/config/nginx/web/.";
    // A row is one run: path, calls, error and args go to faulted, the rest is what to expect. In
    // these rows the check ends with 0 on warnings and with 1 on an error, while the report ends
    // with 1 when a directory cannot be listed and with 0 when only the OpenResty probe failed.
    const struct {
        const char* name;
        // Empty for calls such as socket, which name no path: with -P they would never match, and
        // nothing would fail.
        std::string path;
        std::string calls;
        // May carry strace's count: with "EINTR:when=1..3" the first three calls fail and later
        // ones go through, so that row gets its "no problems" only from a program that repeats the
        // probe.
        const char* error;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> says;  // each a part of standard output
        // Words that would show a failed look taken for absence or for a definite finding, such as
        // ZN003 for an app whose directory is there but cannot be listed.
        std::vector<std::string> saysNot;
        std::string err;  // a part of standard error; "" for none at all
    } cases[] = {
        {"the OpenResty probe, in the check",
         "/usr/bin/openresty",
         stats,
         "EIO",
         {"--check", "--app", "web", "access-log-path"},
         0,
         {"- - -: warning: the look for OpenResty at \"/usr/bin/openresty\" failed (Input/output error): the "
          "default log paths are judged as on a host without it, under \"/var/log/nginx\" [ZN010]\n"},
         {},
         ""},
        {"the OpenResty probe, in the check's JSON",
         "/usr/bin/openresty",
         stats,
         "EACCES",
         {"--check", "--format=json", "error-log-path"},
         0,
         {"\"code\": \"ZN010\"", "\"warnings\": 1"},
         {},
         ""},
        {"the OpenResty probe, in the report",
         "/usr/bin/openresty",
         stats,
         "EACCES",
         {"--app", "web", "access-log-path"},
         0,
         {"/var/log/nginx/web-access.log"},
         {},
         " !     Unable to look for OpenResty at /usr/bin/openresty (Permission denied): the default log paths are "
         "those without it, under /var/log/nginx\n"},
        // The error log's default depends on it as much as the access log's.
        {"the OpenResty probe, in the report of the error log alone",
         "/usr/bin/openresty",
         stats,
         "EIO",
         {"--app", "docs", "error-log-path"},
         0,
         {"/var/log/nginx/docs-error.log"},
         {},
         " !     Unable to look for OpenResty at /usr/bin/openresty (Input/output error): the default log paths are "
         "those without it, under /var/log/nginx\n"},
        {"the OpenResty probe, in the check of an app's error log alone",
         "/usr/bin/openresty",
         stats,
         "EIO",
         {"--check", "--app", "docs", "error-log-path"},
         0,
         {"[ZN010]\n"},
         {},
         ""},
        {"interrupted, the OpenResty probe is made again",
         "/usr/bin/openresty",
         stats,
         "EINTR:when=1..3",
         {"--check", "--app", "web", "access-log-path"},
         0,
         {"no problems"},
         {"ZN010"},
         ""},
        {"the host's addresses, socket refused",
         "",
         "socket",
         "EACCES",
         {"--check", "--app", "web", "bind-address-ipv4"},
         0,
         {"warning: the list of this host's interfaces could not be had (Permission denied): no listen address was "
          "held against the host's addresses [ZN310]"},
         {"ZN305"},
         ""},
        {"the host's addresses, no descriptors left",
         "",
         "socket",
         "EMFILE",
         {"--check", "--format=json", "--app", "web", "bind-address-ipv4"},
         0,
         {"\"code\": \"ZN310\""},
         {"ZN305"},
         ""},
        {"the host's addresses, a message lost",
         "",
         "recvmsg",
         "ENOBUFS",
         {"--check", "--app", "web", "bind-address-ipv4"},
         0,
         {"[ZN310]"},
         {"ZN305"},
         ""},
        {"a log directory that cannot be looked at",
         logs,
         stats,
         "EACCES",
         {"--check", "--app", "web", "error-log-path"},
         0,
         {"lies in \"" + logs + "\", which could not be looked at on this host (Permission denied)"},
         {"which is no directory"},
         ""},
        {"a log directory with an I/O error",
         logs,
         stats,
         "EIO",
         {"--check", "--format=json", "--app", "web", "error-log-path"},
         0,
         {"could not be looked at on this host (Input/output error)"},
         {"which is no directory"},
         ""},
        // Absent on a status query's word alone: said, and then absent.
        {"an absent app's directory that cannot be opened, in the check",
         app,
         "openat",
         "EIO",
         {"--check", "--app", "wbe", "proxy-read-timeout"},
         0,
         {"wbe - -: warning: the directory \"" + tree.root() +
              "/config/nginx/wbe\" could not be opened (Input/output error), and a status query finds it absent: its "
              "values are taken as absent [ZN013]\n",
          "wbe - -: warning: no values are stored for wbe: every value is the platform's; did you mean web? [ZN003]"},
         {},
         ""},
        {"an absent app's directory that cannot be opened, in the report",
         app,
         "openat",
         "ENOMEM",
         {"--app", "wbe", "proxy-read-timeout"},
         1,
         {"wbe  proxy-read-timeout  default  60s"},
         {},
         " !     Unable to list \"" + tree.root() +
             "/config/nginx/wbe\" (Cannot allocate memory), and a status query finds it absent\n !     No values are "
             "stored for app wbe: every value is the platform's\n"},
        // Present, searchable, not listable: each value is read on its own.
        {"an app's directory that cannot be opened, in the report",
         webDirectory,
         "openat",
         "EIO",
         {"--app", "web", "bind-address-ipv4"},
         1,
         {"10.9.9.9"},
         {},
         " !     Unable to list \"" + tree.root() +
             "/config/nginx/web\" (Input/output error): its values are read one by one\n"},
        {"an app's directory that cannot be opened for want of rights, in the report",
         webDirectory,
         "openat",
         "EACCES",
         {"--format=json", "--app", "web", "bind-address-ipv4"},
         1,
         {"\"10.9.9.9\""},
         {},
         " !     Unable to list \"" + tree.root() +
             "/config/nginx/web\" (Permission denied): its values are read one by one\n"},
        {"an app's directory that cannot be opened, in the check",
         webDirectory,
         "openat",
         "EACCES",
         {"--check", "--app", "web", "bind-address-ipv4"},
         0,
         {"web - -: warning: the directory \"" + tree.root() +
              "/config/nginx/web\" could not be listed (Permission denied): each value is read on its own, and no "
              "stray file (ZN012) is looked for [ZN013]\n",
          "web bind-address-ipv4 app: warning: \"10.9.9.9\" is held by no interface"},
         {"ZN003"},
         ""},
        {"an app's directory that cannot be listed, in the check's JSON",
         webDirectory,
         "getdents64",
         "EIO",
         {"--check", "--format=json", "--app", "web", "bind-address-ipv4"},
         0,
         {"\"code\": \"ZN013\"", "\"warnings\": 2"},
         {"ZN003"},
         ""},
        {"the platform's directory that cannot be opened, in the report",
         tree.root() + "/config/nginx/--global/.",
         "openat",
         "ENOMEM",
         {"--app", "web", "bind-address-ipv4"},
         1,
         {"10.9.9.9"},
         {},
         " !     Unable to list \"" + tree.root() +
             "/config/nginx/--global\" (Cannot allocate memory): its values are read one by one\n"},
        {"an app's directory that cannot be opened or searched",
         tree.root() + "/config/nginx/web/.",  // strace says how it resolves it
         std::string("openat,") + stats,
         "EIO",
         {"--check", "--app", "web", "proxy-read-timeout"},
         1,
         {"web - -: error: the values in \"" + tree.root() +
          "/config/nginx/web\" cannot be read (Input/output "
          "error)"},
         {"ZN003", "ZN013"},
         " !     Unable to read nginx property web.proxy-read-timeout\n"},
        {"the library root",
         tree.root(),
         stats,
         "EIO",
         {"--check", "--app", "web", "bind-address-ipv4"},
         0,
         {"warning: \"" + tree.root() +
              "\" could not be looked at (Input/output error): each value is read on its "
              "own",
          "web bind-address-ipv4 app: warning: \"10.9.9.9\" is held by no interface"},
         {"ZN008"},
         " !     Unable to look at \"" + tree.root() + "\" (Input/output error): its values are read one by one\n"},
        // A look at the store that failed holds back none of the levels'
        // own entries.
        {"the library root, and an app without a directory",
         tree.root(),
         stats,
         "EIO",
         {"--check", "--app", "wbe", "hsts"},
         0,
         {"\" could not be looked at (Input/output error)",
          "wbe - -: warning: no values are stored for wbe: every value is the platform's; did you mean web? [ZN003]"},
         {"ZN008"},
         " !     Unable to look at \"" + tree.root() + "\" (Input/output error): its values are read one by one\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = faulted(report_test::reportPath, c.path, c.calls, c.error, c.args);
        EXPECT_TRUE(outcome.exited(c.status)) << outcome.describe();
        for (const std::string& part : c.says) {
            EXPECT_NE(outcome.out.find(part), std::string::npos) << part << "\n" << outcome.describe();
        }
        for (const std::string& part : c.saysNot) {
            EXPECT_EQ(outcome.out.find(part), std::string::npos) << part << "\n" << outcome.describe();
        }
        if (c.err.empty()) {
            // Compared whole, not searched: find("") succeeds on every string, so an empty
            // expectation would let stray messages through.
            EXPECT_EQ(outcome.err, "");
        } else {
            EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.describe();
        }
    }
}

// The inspector's standard error is a contract: a failed OpenResty probe is
// absent and unsaid, whatever the error.
TEST_F(HostFaults, TheInspectorKeepsItsRules) {
    // Three unlike errors, one answer: the default path as without OpenResty, status 0 and an
    // empty standard error, where the report would add a line that begins "Unable to look for
    // OpenResty".
    for (const char* error : {"EIO", "EACCES", "ENOMEM"}) {
        SCOPED_TRACE(error);
        const Outcome outcome = faulted(report_test::inspectorPath, "/usr/bin/openresty", stats, error,
                                        {"--computed", "--app", "web", "access-log-path"});
        EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
        EXPECT_EQ(outcome.out, "/var/log/nginx/web-access.log");
        EXPECT_EQ(outcome.err, "");
    }
    store("web", "hsts", "on");
    // The value is there but its file cannot be opened. The path is the file itself, without the
    // "/." used for directories.
    const Outcome unreadable = faulted(report_test::inspectorPath, tree.root() + "/config/nginx/web/hsts", "openat",
                                       "EIO", {"--app", "web", "hsts"});
    // An unread value still ends with status 0 and empty output here; the one line on standard
    // error tells it from a value that is not set. The check ends with 1 on a value it cannot
    // read.
    EXPECT_TRUE(unreadable.exited(0)) << unreadable.describe();
    EXPECT_EQ(unreadable.out, "");
    EXPECT_EQ(unreadable.err, " !     Unable to read nginx property web.hsts\n");
}

// A config directory that is a file, or under one, is no store without
// values: every value exists for all the check can tell, and none is read.
// So is a loop of symbolic links, at the root or below it: out of reach,
// said with the system's words, not a look that failed (ZN011).
TEST_F(HostFaults, AFileWhereTheStoreShouldBe) {
    // Labels of four shapes: a file in place of config, a file in place of config/nginx, a library
    // root that is a link to itself, and a config/nginx that is one. "config/nginx-loop" is a
    // label alone; no entry of that name is made.
    for (const char* file : {"config", "config/nginx", "loop", "config/nginx-loop"}) {
        SCOPED_TRACE(file);
        // A tree for each shape, as one shape would stand in the way of the next.
        test_support::TempTree root;
        std::string libraryRoot = root.root();
        // As a std::string, so that the comparisons below look at the characters and not at the
        // addresses of the literals.
        const std::string name = file;
        if (name == "loop") {
            // Target and link are the same path, so following it never ends and the system gives
            // up with ELOOP, whose words are expected below. The target need not exist for the
            // link to be made.
            std::filesystem::create_directory_symlink(root.path("loop"), root.path("loop"));
            libraryRoot = root.path("loop");
        } else if (name == "config/nginx-loop") {
            // config has to be a real directory here, so that the loop is met only one level below
            // it.
            root.directory("config");
            std::filesystem::create_directory_symlink(root.path("config/nginx"), root.path("config/nginx"));
        } else {
            root.file(file, "");
        }
        Invocation call = report_test::program(report_test::reportPath, {"--check"},
                                               {"ZUVRA_LIB_ROOT=" + libraryRoot, "PATH=/usr/bin:/bin"});
        const Outcome outcome = test_support::run(call);
        EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
        EXPECT_NE(outcome.out.find("[ZN008]"), std::string::npos) << outcome.out;
        // ZN007 is what a plain check says when config is absent, as the table of the next test
        // shows; here it would mean that the obstacle was taken for a store without values.
        EXPECT_EQ(outcome.out.find("ZN007"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.out.find("ZN011"), std::string::npos) << outcome.out;
        // Picks the two shapes made of links; the other two meet a plain file, which the system
        // words differently.
        if (name.find("loop") != std::string::npos) {
            EXPECT_NE(outcome.out.find("(Too many levels of symbolic links)"), std::string::npos) << outcome.out;
        }
    }
}

}  // namespace

// Each rule of the catalogue whose example is the store or the host, not a
// value, broken by that example end to end; a rule of that kind without a
// run here fails the test, so that no such rule goes untried.
TEST_F(HostFaults, EachStoreRuleIsBrokenByItsExample) {
    // The copy gives the other user a program with modes set here, whatever those of the built one
    // and its directories are. It lies beside config, not in it, so it outlives the clearing
    // before each run.
    const std::string copy = tree.path("property-report");
    std::filesystem::copy_file(report_test::reportPath, copy);
    tree.chmod("property-report", 0755);
    // Modes do not hold root back, so the runs that rest on modes go through unprivileged. env()
    // is read at each call.
    const auto asAnother = [&](const std::vector<std::string>& args) {
        return test_support::run(test_support::unprivileged(copy, args, env()));
    };
    const auto plain = [&](const std::vector<std::string>& args) { return report(args); };
    // As nobody, the modes of the examples; as the tests' own user, who
    // owns the store, modes that keep the owner out the same way.
    const bool root = geteuid() == 0;
    const std::string config = tree.root() + "/config/nginx";
    // The lambdas only describe the runs: nothing is stored or changed until the loop at the end
    // calls them, each on a cleared config. They refer to locals of this test, so they must not
    // outlive it.
    const struct {
        const char* code;
        std::function<Outcome()> run;
    } cases[] = {
        {"ZN001",
         [&] {
             store("web", "client-max-body-size", "1m");
             // The value has to be written before its mode is taken away. Mode 0 shuts out the
             // owner as well as others, so it needs no choice by user.
             tree.chmod(test_support::propertyFile("web", "client-max-body-size"), 0);
             return asAnother({"--check", "--app", "web"});
         }},
        {"ZN002",
         [&] {
             tree.directory("config/nginx/web");
             // Search without listing, for whoever runs the check: 0711 leaves others only the x
             // bit, 0311 leaves the owner w and x. The names of the apps cannot be had, which
             // --all-apps needs.
             tree.chmod("config/nginx", root ? 0711 : 0311);
             return asAnother({"--check", "--all-apps"});
         }},
        {"ZN003",
         [&] {
             // The store has to hold a value of another app: with config absent, a plain check
             // reports ZN007.
             store("web", "hsts", "true");
             return plain({"--check", "--app", "wbe"});
         }},
        {"ZN006",
         [&] {
             Invocation call = report_test::program(report_test::reportPath, {"--check"},
                                                    {"ZUVRA_LIB_ROOT=" + tree.root() + "/nonexistent"});
             return test_support::run(call);
         }},
        {"ZN007", [&] { return plain({"--check"}); }},
        {"ZN008",
         [&] {
             tree.directory("config/nginx");
             // No rights at all for the user of the run: 0700 shuts out others, 0 the owner.
             // Unlike the 0711 and 0311 of ZN002, config/nginx cannot even be searched.
             tree.chmod("config/nginx", root ? 0700 : 0);
             return asAnother({"--check"});
         }},
        {"ZN009",
         [&] {
             tree.directory("config/nginx/web");
             // The same modes one level lower: the store can be searched, the app's own directory
             // cannot.
             tree.chmod("config/nginx/web", root ? 0700 : 0);
             return asAnother({"--check", "--app", "web"});
         }},
        {"ZN010",
         [&] {
             // Needs no store: a default log path is enough to make the check probe for OpenResty.
             return faulted(report_test::reportPath, "/usr/bin/openresty", stats, "EIO",
                            {"--check", "--app", "web", "access-log-path"});
         }},
        {"ZN011",
         [&] {
             tree.directory("config/nginx/web");
             // Here the status query itself fails with an I/O error. A lack of rights, a file in
             // the way or a loop of links on the same path is ZN008 instead.
             return faulted(report_test::reportPath, config, stats, "EIO", {"--check", "--app", "web"});
         }},
        {"ZN012",
         [&] {
             // The misspelt name is the point of the example: spelt correctly, the file would be a
             // known property and no stray.
             store("web", "proxy-read-timout", "60s");
             return plain({"--check", "--app", "web"});
         }},
        {"ZN013",
         [&] {
             tree.directory("config/nginx/web");
             // One mode for both users: 0311 gives the owner w and x and others x, so neither can
             // list the directory, yet both can reach a value by its name.
             tree.chmod("config/nginx/web", 0311);
             return asAnother({"--check", "--app", "web"});
         }},
        {"ZN310",
         [&] {
             // There has to be a listen address to hold against the host's, or the missing list of
             // interfaces would not matter.
             store("web", "bind-address-ipv4", "10.9.9.9");
             return faulted(report_test::reportPath, "", "socket", "EACCES",
                            {"--check", "--app", "web", "bind-address-ipv4"});
         }},
    };
    std::set<std::string> tried;
    for (const auto& c : cases) {
        tried.insert(c.code);
    }
    std::set<std::string> catalogued;
    for (const check::RuleInfo& rule : check::Rules()) {
        // Rules whose example is a value are left out; they need no run here.
        if (rule.exampleKind == check::ExampleKind::store) {
            catalogued.insert(std::string(rule.code));
        }
    }
    // Equal sets, so it fails both ways: for a store rule without a run, and for a run whose code
    // is no store rule of the catalogue. Being an EXPECT, it still lets the runs below take place.
    EXPECT_EQ(tried, catalogued) << "each rule whose example is the store needs its run here";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each on a store of its own.
        std::error_code ignored;
        // A config that is not there is no error to remove_all, which covers the first pass and
        // the runs that store nothing.
        std::filesystem::remove_all(tree.path("config"), ignored);
        const Outcome outcome = c.run();
        // With its brackets the code matches the end of a message in the text format, not a
        // mention such as "(ZN012)" within another one. The exit status is not looked at.
        EXPECT_NE(outcome.out.find(std::string("[") + c.code + "]"), std::string::npos) << outcome.describe();
        // Writable again, so that it can be removed.
        std::filesystem::permissions(tree.path("config"), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // An entry is visited before the iterator goes into it, so a directory of mode 0 gets its
        // rights in the body and can be opened by the next increment. increment with an error code
        // ends the walk on a failure instead of throwing.
        for (auto entry = std::filesystem::recursive_directory_iterator(tree.path("config"), ignored);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
            std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
}
