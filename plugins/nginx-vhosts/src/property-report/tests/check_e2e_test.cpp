// property-report --check run as users run it: where each problem is
// reported, the two formats read back, the exit statuses and the warnings
// of the store, which are the report's.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using report_test::program;
using report_test::reportPath;
using test_support::Outcome;
using test_support::propertyFile;
using test_support::TempTree;

class Check : public report_test::StoreTest {};

TEST_F(Check, EachProblemOnceWhereItsValueIsStored) {
    store("--global", "proxy-buffering", "yes");
    store("--global", "error-log-path", "off");
    store("web", "client-max-body-size", "10MB");
    store("web", "hsts", "True");
    store("api", "proxy-buffer-size", "16k");
    store("api", "x-forwarded-for-value", "$remote_addr; return 200 hi");
    tree.directory("config/nginx/docs");
    const Outcome outcome = report({"--check", "--all-apps"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
              "- error-log-path global: warning: error_log off does not turn the error log off: nginx writes errors "
              "to a file named \"off\"\n"
              "- proxy-buffering global: error: invalid value \"yes\" in proxy_buffering: it must be \"on\" or "
              "\"off\"\n"
              "api proxy-busy-buffers-size default: error: with proxy-buffer-size \"16k\", proxy-buffers \"8 4k\" "
              "and proxy-busy-buffers-size \"8k\", nginx refuses the configuration: proxy_busy_buffers_size must be "
              "equal to or greater than the larger of proxy_buffer_size and one of the proxy_buffers\n"
              "api x-forwarded-for-value app: error: \"$remote_addr; return 200 hi\" ends the directive with \";\": "
              "what follows becomes a directive of its own\n"
              "web client-max-body-size app: error: \"10MB\" is not a size nginx can hold: digits, then k or m (or g "
              "for this directive)\n"
              "web hsts app: error: \"True\" is not a boolean of the platform: exactly true or false\n"
              "5 errors, 1 warning, 29 values checked\n");  // 22 platform-wide, each app its own and its log path

    // The platform level alone: its own problems, once.
    const Outcome platform = report({"--check", "proxy-buffering", "hsts"});
    EXPECT_TRUE(platform.exited(1)) << platform.describe();
    EXPECT_EQ(platform.out,
              "- proxy-buffering global: error: invalid value \"yes\" in proxy_buffering: it must be \"on\" or "
              "\"off\"\n1 error, 0 warnings, 2 values checked\n");
}

TEST_F(Check, JsonIsReadByARealParserAndCleanRunsSaySo) {
    store("web", "hsts-max-age", "abc");
    store("web", "access-log-format", "main");
    store("\xff", "hsts", "no\x1b");
    const Outcome outcome = report({"--check", "--format=json", "--app", "web", "--app", "\xff"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    const std::string script = tree.path("read.py");
    tree.file("read.py",
              "import json, sys\n"
              "doc = json.load(open(sys.argv[1]))\n"
              "for p in doc['problems']:\n"
              "    app = p['app'] if p['app'] is None or isinstance(p['app'], str) else bytes(p['app']).hex()\n"
              "    print(app, p['property'], p['source'], p['value'], p['severity'], sep='|')\n");
    tree.file("out.json", outcome.out);
    const Outcome parsed =
        test_support::run(program("/usr/bin/python3", {script, tree.path("out.json")}, {"PATH=/usr/bin:/bin"}));
    EXPECT_TRUE(parsed.exited(0)) << parsed.describe();
    EXPECT_EQ(parsed.out,
              "web|access-log-format|app|main|warning\n"
              "web|hsts-max-age|app|abc|error\n"
              "ff|hsts|app|no\x1b|error\n");

    TempTree clean;
    clean.directory("config/nginx/web");
    const Outcome none =
        test_support::run(program(reportPath, {"--check", "--all-apps"}, {"ZUVRA_LIB_ROOT=" + clean.root()}));
    EXPECT_TRUE(none.exited(0)) << none.describe();
    EXPECT_EQ(none.out, "no problems, 24 values checked\n");
    const Outcome noneJson =
        test_support::run(program(reportPath, {"--check", "--format", "json"}, {"ZUVRA_LIB_ROOT=" + clean.root()}));
    EXPECT_TRUE(noneJson.exited(0)) << noneJson.describe();
    EXPECT_EQ(noneJson.out, "{\"problems\": [\n]}\n");
}

TEST_F(Check, WarningsKeepStatusZeroAndTheStoreIsReadAsTheReportReadsIt) {
    store("web", "x-forwarded-proto-value", "$my_scheme");
    const Outcome warned = report({"--check", "--app", "web"});
    EXPECT_TRUE(warned.exited(0)) << warned.describe();
    EXPECT_EQ(warned.out,
              "web x-forwarded-proto-value app: warning: $my_scheme is not a variable of nginx's own: nginx "
              "rejects the configuration unless the host's configuration defines it (map, geo or set)\n"
              "0 errors, 1 warning, 25 values checked\n");

    tree.directory(propertyFile("--global", "hsts"));
    const Outcome outcome = report({"--check", "--app", "web"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    EXPECT_EQ(outcome.err, " !     Unable to read nginx property --global.hsts\n");
    // The unreadable platform-wide value is empty, which is no boolean.
    EXPECT_EQ(outcome.out,
              "- hsts global: error: \"\" is not a boolean of the platform: exactly true or false\n"
              "web x-forwarded-proto-value app: warning: $my_scheme is not a variable of nginx's own: nginx "
              "rejects the configuration unless the host's configuration defines it (map, geo or set)\n"
              "1 error, 1 warning, 25 values checked\n");

    const Outcome shell = report({"--check", "--format=shell"});
    EXPECT_TRUE(shell.exited(2)) << shell.describe();
    EXPECT_EQ(shell.err,
              "property-report: --check writes text or json, not shell\nTry 'property-report --help' for more "
              "information.\n");
}

}  // namespace
