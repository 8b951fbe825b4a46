// The check confirmed by the host's own nginx: Debian's nginx-light with its
// echo module, and scripts around it that play other builds (one without
// the module, one that rejects a value 1.22 takes, one that crashes, one
// that never ends, one that fails without a word). Each says where it and
// the check disagree, fails closed when it cannot judge, and leaves
// nothing on the host.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check/rules/rules.h"
#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using test_support::Outcome;

constexpr char nginxPath[] = "/usr/sbin/nginx";
constexpr char stracePath[] = "/usr/bin/strace";

// Scripts that play another build of nginx around the installed one.
constexpr char withoutEcho[] =
    "#!/bin/sh\n# Built without the echo module: the module lines are not there.\n"
    "for a; do case \"$prev\" in -c) sed -i '/^load_module/d' \"$a\" ;; esac; prev=$a; done\n"
    "exec /usr/sbin/nginx \"$@\"\n";
constexpr char refusesSize[] =
    "#!/bin/sh\n# Another version: it refuses client_max_body_size 3m, where its message points.\n"
    "for a; do case \"$prev\" in -c) conf=$a ;; esac; prev=$a; done\n"
    "line=$(grep -n 'client_max_body_size 3m;' \"$conf\" 2>/dev/null | head -1 | cut -d: -f1)\n"
    "if [ -n \"$line\" ]; then\n"
    "  echo \"nginx: [emerg] \\\"client_max_body_size\\\" directive invalid value in $conf:$line\" >&2; exit 1\n"
    "fi\nexec /usr/sbin/nginx \"$@\"\n";
constexpr char refusesNowhere[] =
    "#!/bin/sh\n# It refuses proxy_read_timeout 61s and says not where.\n"
    "for a; do case \"$prev\" in -c) conf=$a ;; esac; prev=$a; done\n"
    "if [ -n \"$conf\" ] && grep -q 'proxy_read_timeout 61s;' \"$conf\"; then\n"
    "  echo 'nginx: [emerg] this build refuses the configuration' >&2; exit 1\n"
    "fi\nexec /usr/sbin/nginx \"$@\"\n";
constexpr char crashes[] =
    "#!/bin/sh\ncase \" $* \" in *\" -t \"*) kill -SEGV $$ ;; esac\nexec /usr/sbin/nginx \"$@\"\n";
constexpr char neverEnds[] =
    "#!/bin/sh\n# Its pid and its child's, for the test to find them.\n"
    "case \" $* \" in *\" -t \"*) sleep 300 & echo $$ $! > \"$(dirname \"$0\")/pids\"; wait ;; esac\n"
    "exec /usr/sbin/nginx \"$@\"\n";
constexpr char silent[] = "#!/bin/sh\ncase \" $* \" in *\" -t \"*) exit 1 ;; esac\nexec /usr/sbin/nginx \"$@\"\n";

class Confirm : public report_test::StoreTest {
protected:
    void SetUp() override {
        if (access(nginxPath, X_OK) != 0) {
            GTEST_SKIP() << "nginx is not installed";
        }
        tree.directory("tmp", 0777);
    }
    // The environment: the scratch directory's parent is the tree's, and
    // nginx is on PATH.
    std::vector<std::string> confirmEnv() const {
        return {"ZUVRA_LIB_ROOT=" + tree.root(), "PATH=/usr/sbin:/usr/bin:/bin", "TMPDIR=" + tree.path("tmp")};
    }
    std::string wrapper(const std::string& name, const std::string& script) const {
        tree.file("bin/" + name, script, 0755);
        return tree.path("bin/" + name);
    }
    Outcome check(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"--check"};
        argv.insert(argv.end(), args.begin(), args.end());
        test_support::Invocation call = report_test::program(report_test::reportPath, argv, confirmEnv());
        Outcome outcome = test_support::run(call);
        report_test::ExpectHoldsToSchema(argv, outcome.out);
        return outcome;
    }
    // Nothing of the scratch is left.
    void expectNothingLeft() const {
        EXPECT_TRUE(std::filesystem::is_empty(tree.path("tmp"))) << "a scratch directory is left";
    }
};

// The line of the output that holds both texts; empty when none does.
std::string lineWith(const std::string& out, const std::string& first, const std::string& second) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(first) != std::string::npos && line.find(second) != std::string::npos) {
            return line;
        }
    }
    return {};
}

// The check and each build of nginx: where they agree, where they differ,
// and where nginx gives no verdict.
TEST_F(Confirm, EachBuildSaysWhereItDiffers) {
    store("api", "x-forwarded-for-value", "$echo_client_request_headers");
    store("web", "proxy-read-timeout", "60s; add_header X-Served-By web");
    store("big", "client-max-body-size", "3m");
    store("named", "bind-address-ipv4", "example.com");
    const struct {
        const char* name;
        std::string nginx;  // --confirm=NGINX; empty for this host's
        std::vector<std::string> args;
        int status;
        // Each a line that holds both texts.
        std::vector<std::pair<std::string, std::string>> lines;
        std::vector<std::string> absent;
    } cases[] = {
        {"this host's nginx, its echo module loaded: the module's variable is settled",
         "",
         {"--app", "api"},
         0,
         {{"api x-forwarded-for-value", "; this host's nginx 1."}, {"accepts it", "[ZN501]"}},
         {"[ZN801]", "[ZN802]"}},
        {"a build without the module rejects what the check only warned of",
         wrapper("nginx-without-echo", withoutEcho),
         {"--all-apps"},
         1,
         {{"api x-forwarded-for-value", "rejects it: [emerg] unknown \"echo_client_request_headers\" variable [ZN801]"},
          {"api x-forwarded-for-value", "[ZN501]"}},
         {"web x-forwarded-for-value", "big client-max-body-size app: error"}},
        {"a listen's host name is not resolved: it stays the check's warning",
         "",
         {"--app", "named"},
         0,
         {{"named bind-address-ipv4", "depends on this host [ZN303]"}},
         {"[ZN801]", "accepts it"}},
        {"a check error that nginx takes stays an error, and says so",
         "",
         {"--app", "web"},
         1,
         {{"web proxy-read-timeout", "takes the value, which the check refuses"}},
         {"[ZN801]"}},
        {"another version refuses a value where its message points",
         wrapper("nginx-refuses-size", refusesSize),
         {"--all-apps"},
         1,
         {{"big client-max-body-size",
           "rejects it: [emerg] \"client_max_body_size\" directive invalid value in "
           "SCRATCH/nginx.conf:"}},
         {"api client-max-body-size", "web client-max-body-size"}},
        {"a build that crashes: no verdict, the check's own still written",
         wrapper("nginx-crashes", crashes),
         {"--app", "api"},
         1,
         {{"could not confirm the check", "-t was ended by signal 11 [ZN802]"},
          {"api x-forwarded-for-value", "[ZN501]"}},
         {"; this host's nginx"}},
        {"one that fails without a word",
         wrapper("nginx-silent", silent),
         {"--app", "api"},
         1,
         {{"could not confirm the check", "failed with status 1 and no message [ZN802]"}},
         {}},
        {"one that is not there",
         "/nonexistent/nginx",
         {"--app", "api"},
         1,
         {{"could not confirm the check", "Unable to run \"/nonexistent/nginx\": No such file or directory"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back(c.nginx.empty() ? std::string("--confirm") : "--confirm=" + c.nginx);
        const Outcome outcome = check(args);
        EXPECT_TRUE(outcome.exited(c.status)) << outcome.describe();
        for (const auto& [first, second] : c.lines) {
            EXPECT_FALSE(lineWith(outcome.out, first, second).empty())
                << "no line with " << first << " and " << second << "\n"
                << outcome.describe();
        }
        for (const std::string& text : c.absent) {
            EXPECT_EQ(outcome.out.find(text), std::string::npos) << text << "\n" << outcome.describe();
        }
        expectNothingLeft();
    }
}

// The formats that the host's own configuration defines, in its http
// block and the files it includes there, are this nginx's: the check's
// warning is settled; an nginx without them rejects the same value.
TEST_F(Confirm, TheHostsOwnFormatsCount) {
    tree.file("host/nginx.conf",
              "events {}\nhttp {\n    # the host's own\n    log_format timed '$remote_addr $request_time';\n"
              "    include " +
                  tree.path("host/conf.d") + "/*.conf;\n}\n");
    tree.file("host/conf.d/formats.conf", "log_format  json_lines escape=json\n   \"{\\\"r\\\":\\\"$request\\\"}\";\n");
    const std::string host =
        wrapper("nginx-of-this-host",
                "#!/bin/sh\ncase \" $* \" in *\" -V \"*) printf 'nginx version: nginx/1.22.1\\n"
                "configure arguments: --prefix=/usr/share/nginx --conf-path=" +
                    tree.path("host/nginx.conf") + "\\n' >&2; exit 0 ;; esac\nexec /usr/sbin/nginx \"$@\"\n");
    store("web", "access-log-format", "timed");
    store("api", "access-log-format", "json_lines");
    const Outcome settled = check({"--all-apps", "--confirm=" + host});
    EXPECT_TRUE(settled.exited(0)) << settled.describe();
    for (const char* app : {"web access-log-format", "api access-log-format"}) {
        EXPECT_FALSE(lineWith(settled.out, app, "this host's nginx 1.22.1 accepts it [ZN413]").empty())
            << settled.describe();
    }
    const Outcome unsettled = check({"--all-apps", "--confirm=" + std::string(nginxPath)});
    EXPECT_TRUE(unsettled.exited(1)) << unsettled.describe();
    EXPECT_FALSE(lineWith(unsettled.out, "api access-log-format", "unknown log format \"json_lines\"").empty())
        << unsettled.describe();
    expectNothingLeft();
}

// Without PATH's nginx, --confirm alone has none to run: an error entry
// like every failed look, not a usage error.
TEST_F(Confirm, NoNginxOnPathFailsClosed) {
    const Outcome outcome = report({"--check", "--app", "web", "--confirm"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    EXPECT_NE(outcome.out.find("could not confirm the check: no \"nginx\" on PATH [ZN802]"), std::string::npos)
        << outcome.describe();
}

// A message that points nowhere: the app is found by halving, and only it
// is named; the others pass with it taken out.
TEST_F(Confirm, WhatNoMessagePointsAtIsFoundByHalving) {
    for (int i = 0; i < 9; ++i) {
        store("app" + std::to_string(i), "proxy-read-timeout", i == 6 ? "61s" : "60s");
    }
    const Outcome outcome = check({"--all-apps", "--confirm=" + wrapper("nginx-refuses-61s", refusesNowhere)});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    // Halving finds the app; nothing says which of its values.
    EXPECT_FALSE(lineWith(outcome.out, "app6 ",
                          "rejects the app's server block: [emerg] this build refuses the configuration [ZN801]")
                     .empty())
        << outcome.describe();
    EXPECT_EQ(outcome.out.find("app6 "), outcome.out.rfind("app6 "));
    for (const char* other : {"app0 ", "app5 ", "app8 "}) {
        EXPECT_EQ(outcome.out.find(other), std::string::npos) << other << "\n" << outcome.describe();
    }
    expectNothingLeft();
}

// An nginx that never ends is killed with its whole group once the
// confirmation's time is up.
TEST_F(Confirm, AnNginxThatNeverEndsIsKilledWhole) {
    store("web", "proxy-read-timeout", "60s");
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome =
        check({"--app", "web", "--confirm=" + wrapper("nginx-never-ends", neverEnds), "--confirm-limit", "2"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    EXPECT_FALSE(lineWith(outcome.out, "could not confirm the check",
                          "did not end within the 2 s that the confirmation may take, and was killed [ZN802]")
                     .empty())
        << outcome.describe();
    EXPECT_LT(took, std::chrono::seconds(20));
    std::ifstream pids(tree.path("bin/pids"));
    pid_t shell = 0;
    pid_t sleeper = 0;
    ASSERT_TRUE(pids >> shell >> sleeper) << "the script did not run";
    // Reaped by now: the group's members are gone, or at worst zombies of
    // init's; none is still running.
    for (const pid_t pid : {shell, sleeper}) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
        std::string fields;
        std::getline(status, fields);
        const std::size_t close = fields.rfind(')');
        EXPECT_TRUE(fields.empty() || (close != std::string::npos && fields.substr(close + 2, 1) == "Z"))
            << pid << " still runs: " << fields;
    }
    expectNothingLeft();
}

// The JSON, SARIF and the metrics say which nginx confirmed, and whether.
TEST_F(Confirm, EachFormatNamesTheNginxThatConfirmed) {
    store("web", "proxy-read-timeout", "60s");
    const std::string crashing = wrapper("nginx-crashes", crashes);
    const struct {
        std::string format;
        std::string nginx;
        std::string says;
    } cases[] = {
        {"json", nginxPath, "\"confirmed_by\": {\"nginx\": \"/usr/sbin/nginx\", \"version\": \"1."},
        {"json", crashing, "\"confirmed\": false}"},
        {"sarif", nginxPath,
         "\"executionSuccessful\": true, \"properties\": {\"confirmedBy\": {\"nginx\": \"/usr/sbin/nginx\""},
        {"sarif", crashing, "\"executionSuccessful\": false, \"properties\": {\"confirmedBy\""},
        {"prometheus", nginxPath, "\nproperty_check_confirmed 1\n"},
        {"prometheus", crashing, "\nproperty_check_confirmed 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + " " + c.nginx);
        const Outcome outcome = check({"--app", "web", "--format", c.format, "--confirm=" + c.nginx});
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << outcome.describe();
    }
    expectNothingLeft();
}

// nginx -t binds, creates its pid file, temp paths and logs: every file it
// makes lies in the scratch directory, which is gone at the end; it runs in
// a network namespace of its own; and it needs no root.
TEST_F(Confirm, NothingIsLeftOnTheHost) {
    if (access(stracePath, X_OK) != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    store("web", "access-log-path", "/var/log/never-made/web-access.log");
    store("web", "error-log-path", tree.path("host-logs/web-error.log"));
    tree.directory("host-logs", 0777);
    std::vector<std::string> argv = {"-f",      "-qq",
                                     "-o",      tree.path("trace"),
                                     "-e",      "trace=openat,mkdir,mkdirat,unshare,execve,bind",
                                     "--",      report_test::reportPath,
                                     "--check", "--app",
                                     "web",     "--confirm"};
    std::vector<std::string> environment = confirmEnv();
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    const Outcome outcome = test_support::run(report_test::program(stracePath, argv, environment));
    EXPECT_EQ(outcome.out.find("[ZN80"), std::string::npos) << outcome.describe();
    std::ifstream trace(tree.path("trace"));
    std::string line;
    std::set<std::string> isolated;  // pids that made a network namespace
    bool ranTest = false;
    const std::string scratch = tree.path("tmp") + "/";
    while (std::getline(trace, line)) {
        const std::string pid = line.substr(0, line.find(' '));
        // CLONE_NEWNET, with CLONE_NEWUSER before it when not root.
        if (line.find("unshare(") != std::string::npos && line.find("CLONE_NEWNET") != std::string::npos &&
            line.find("= 0") != std::string::npos) {
            isolated.insert(pid);
        }
        if (line.find("execve(\"/usr/sbin/nginx\"") != std::string::npos && line.find("\"-t\"") != std::string::npos) {
            ranTest = true;
            EXPECT_TRUE(isolated.count(pid) > 0) << "nginx -t outside a namespace of its own: " << line;
        }
        const bool creates = (line.find("O_CREAT") != std::string::npos || line.find("mkdir") != std::string::npos) &&
                             line.find(" = -1 ") == std::string::npos;
        if (creates) {
            const std::size_t quote = line.find('"');
            const std::string path = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
            EXPECT_TRUE(path.starts_with(scratch) || path == "/dev/null") << "made outside the scratch: " << line;
        }
    }
    EXPECT_TRUE(ranTest) << "nginx -t was not run";
    EXPECT_TRUE(std::filesystem::is_empty(tree.path("host-logs")));
    EXPECT_FALSE(std::filesystem::exists("/var/log/never-made"));
    expectNothingLeft();
    // The same as a user without rights on the host.
    const Outcome unprivileged = test_support::run(test_support::unprivileged(
        report_test::reportPath, {"--check", "--app", "api", "--confirm=" + std::string(nginxPath)}, confirmEnv()));
    EXPECT_TRUE(unprivileged.exited(0)) << unprivileged.describe();
    EXPECT_EQ(unprivileged.out.find("[ZN80"), std::string::npos) << unprivileged.describe();
    expectNothingLeft();
}

// Where the system gives no network namespace, the listens go to unix
// sockets and the bind addresses are said to be unconfirmed.
TEST_F(Confirm, NoNamespaceLeavesTheAddressesUnconfirmed) {
    if (access(stracePath, X_OK) != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    store("web", "bind-address-ipv4", "10.9.9.9");
    std::vector<std::string> argv = {"-f",      "-qq",
                                     "-o",      "/dev/null",
                                     "-e",      "trace=unshare",
                                     "-e",      "inject=unshare:error=EPERM",
                                     "--",      report_test::reportPath,
                                     "--check", "--app",
                                     "web",     "--confirm"};
    std::vector<std::string> environment = confirmEnv();
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    const Outcome outcome = test_support::run(report_test::program(stracePath, argv, environment));
    EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
    EXPECT_NE(outcome.out.find("the listens were tested on unix sockets, and the bind addresses are not confirmed "
                               "[ZN803]"),
              std::string::npos)
        << outcome.describe();
    expectNothingLeft();
}

// Every rule of the confirmation is one that a case above produces.
TEST(ConfirmRules, EachIsProducedAbove) {
    const std::set<std::string> produced = {"ZN801", "ZN802", "ZN803"};
    std::set<std::string> catalogued;
    for (const check::RuleInfo& rule : check::Rules()) {
        if (rule.exampleKind == check::ExampleKind::confirm) {
            catalogued.insert(std::string(rule.code));
        }
    }
    EXPECT_EQ(produced, catalogued) << "each rule of the confirmation needs a case in this file";
}

}  // namespace
