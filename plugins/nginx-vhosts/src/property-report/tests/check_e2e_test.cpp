// property-report --check run as users run it: where each problem is
// reported, the two formats read back, the exit statuses, what the check
// cannot read or hold, rules explained and ignored, and the warnings of the
// store, which are the report's.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "format_words.h"
#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using report_test::catalogueSize;
using report_test::checked;
using report_test::program;
using report_test::reportPath;
using test_support::Outcome;
using test_support::propertyFile;
using test_support::TempTree;

// The store, the tree and report() come from the base fixture; this class adds a run without
// root's privileges. Root passes over permission bits, so a test that takes a permission away
// proves nothing when the suite itself runs as root, unless the program is started through
// asNobody().
class Check : public report_test::StoreTest {
protected:
    // The report, copied where nobody can run it, as nobody.
    Outcome asNobody(const std::vector<std::string>& args) const {
        // The copy sits in the root of the test's own tree, beside config/ and not in it, so it is
        // never taken for something stored.
        const std::string copy = tree.path("property-report");
        // A test may call this once per case of a loop. copy_file() without an overwrite option
        // throws when the target exists, so the copy is made on the first call and used again
        // after that.
        if (!std::filesystem::exists(copy)) {
            std::filesystem::copy_file(reportPath, copy);
            // The last digit of 0755 is what counts here: the unprivileged user is neither the
            // owner nor, as a rule, in the group, and needs read and execute as "other".
            tree.chmod("property-report", 0755);
        }
        // env() is the environment of the fixture, so this run reads the same store as report()
        // does.
        return test_support::run(test_support::unprivileged(copy, args, env()));
    }
};

// The whole output is compared, so the order is part of the test: the apps by name, then the
// platform level, written as "-". A problem of a platform-wide value is printed once there, not
// once for each of the three apps that inherit it.
TEST_F(Check, EachProblemOnceWhereItsValueIsStored) {
    store("--global", "proxy-buffering", "yes");
    store("--global", "error-log-path", "off");
    store("web", "client-max-body-size", "10MB");
    store("web", "hsts", "True");
    // One stored value breaks a rule about three: the larger of proxy-buffer-size 16k and one
    // proxy buffer of 4k is 16k, and the default proxy-busy-buffers-size is 8k, which is less. The
    // entry stands at proxy-buffer-size because that is the value that api stores.
    store("api", "proxy-buffer-size", "16k");
    // The first semicolon ends the directive, so "return 200 hi" would be read by nginx as a
    // directive of its own. This is why the value is an error although $remote_addr alone is a
    // good one.
    store("api", "x-forwarded-for-value", "$remote_addr; return 200 hi");
    // An empty directory is enough to make an app: docs stores nothing, but it is listed among the
    // apps that inherit and adds to the count. The 7 beyond the catalogue are two values of api,
    // two of web and one access log path for each of the three apps; error-log-path is stored
    // platform-wide and counts there.
    tree.directory("config/nginx/docs");
    const Outcome outcome = report({"--check", "--all-apps"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    // Problems of values belong to standard output. Standard error is kept for the warnings of the
    // store, and here every value can be read.
    EXPECT_EQ(outcome.err, "");
    // The platform's problems come after the apps, each naming the apps
    // that inherit what it is about.
    EXPECT_EQ(outcome.out,
              "api x-forwarded-for-value app: error: \"$remote_addr; return 200 hi\" ends the directive with \";\": "
              "what follows becomes a directive of its own [ZN101]\n"
              "api proxy-buffer-size app: error: with proxy-buffer-size \"16k\" (app), proxy-buffers \"8 4k\" "
              "(default) and proxy-busy-buffers-size \"8k\" (default), nginx refuses the configuration: "
              "proxy_busy_buffers_size must be equal to or greater than the larger of proxy_buffer_size and one of "
              "the proxy_buffers (set with it: --app api --with proxy-busy-buffers-size=16k) [ZN207]\n"
              "web client-max-body-size app: error: \"10MB\" is not a size nginx can hold: digits, then k or m (or g "
              "for this directive) (nginx: invalid value) (fix: \"10m\") [ZN201]\n"
              "web hsts app: error: \"True\" is not a boolean of the platform: exactly true or false (fix: \"true\") "
              "[ZN601]\n"
              "- error-log-path global: warning: error_log off does not turn the error log off: nginx writes errors "
              "to a file named \"off\" (inherited by 3 apps: api, docs, web) [ZN402]\n"
              "- proxy-buffering global: error: invalid value \"yes\" in proxy_buffering: it must be \"on\" or "
              "\"off\" (inherited by 3 apps: api, docs, web) (fix: \"on\") [ZN204]\n"
              "5 errors, 1 warning, " +
                  checked(catalogueSize() + 7) + "\n");  // 22 platform-wide, each app its own and its log paths

    // The platform level alone: its own problems, once.
    const Outcome platform = report({"--check", "proxy-buffering", "hsts"});
    // With no app in the run the entry has no "inherited by" part, though the store still holds
    // three apps that inherit the value. The 2 values checked are the two properties named; hsts
    // is at its default and passes.
    EXPECT_TRUE(platform.exited(1)) << platform.describe();
    EXPECT_EQ(platform.out,
              "- proxy-buffering global: error: invalid value \"yes\" in proxy_buffering: it must be \"on\" or "
              "\"off\" (fix: \"on\") [ZN204]\n1 error, 0 warnings, 2 values checked\n");
}

// The JSON goes through Python's parser instead of a comparison of text, so that wrong escaping or
// a stray comma fails the test. The second half checks both formats on a store without problems.
TEST_F(Check, JsonIsReadByARealParserAndCleanRunsSaySo) {
    store("web", "hsts-max-age", "abc");
    store("web", "access-log-format", "main");
    store("web", "proxy-read-timeout", "1h 30m");
    // The app's name is not valid UTF-8, and the value ends in an escape character. The name
    // cannot be a JSON string and is written as a list of byte numbers, while the value is valid
    // UTF-8 and stays a string with the character escaped.
    store("\xff", "hsts", "no\x1b");
    // Four properties for three apps give 8 values: the three that web stores, the one of the app
    // "\xff", and the platform's four, each inherited by at least one app. The app "gone" has no
    // directory, stores nothing and inherits all four, which is a warning and not an error.
    const Outcome outcome = report({"--check", "--format=json", "--app", "web", "--app", "\xff", "--app", "gone",
                                    "hsts-max-age", "access-log-format", "proxy-read-timeout", "hsts"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    const std::string script = tree.path("read.py");
    // The script checks the shape as well as the content. Each entry must have exactly the twelve
    // keys, "blocking" must be true just for errors that name no property, and the file named must
    // hold the same bytes as "value". A list of numbers is turned back into bytes, so the name
    // "\xff" prints as ff.
    tree.file("read.py",
              "import json, sys\n"
              "doc = json.load(open(sys.argv[1]))\n"
              "assert list(doc) == ['problems', 'summary'], list(doc)\n"
              "for p in doc['problems']:\n"
              "    app = p['app'] if p['app'] is None or isinstance(p['app'], str) else bytes(p['app']).hex()\n"
              "    assert sorted(p) == sorted(['app', 'property', 'source', 'value', 'severity', 'message', 'code',"
              " 'fix', 'file', 'companions', 'inherited_by', 'blocking']), p\n"
              "    assert p['companions'] is None and p['blocking'] is (p['property'] is None and p['severity'] == "
              "'error'), p\n"
              "    f = p['file'] if p['file'] is None or isinstance(p['file'], str) else bytes(p['file'])\n"
              "    if f is not None:\n"
              "        with open(f, 'rb') as held: assert held.read() == (p['value'] if isinstance(p['value'], bytes)"
              " else p['value'].encode()), f\n"
              "        f = 'file'\n"
              "    print(app, p['property'], p['source'], p['value'], p['severity'], p['code'], p['fix'], f, sep='|')\n"
              "print(doc['summary'])\n");
    tree.file("out.json", outcome.out);
    // Needs python3 at this path on the machine that runs the tests. The output is passed as a
    // file, whose path is the script's argument.
    const Outcome parsed =
        test_support::run(program("/usr/bin/python3", {script, tree.path("out.json")}, {"PATH=/usr/bin:/bin"}));
    // A failed assert in the script ends Python with a status other than 0, so a wrong shape shows
    // up here and wrong content in the comparison below.
    EXPECT_TRUE(parsed.exited(0)) << parsed.describe();
    EXPECT_EQ(parsed.out,
              "web|hsts-max-age|app|abc|error|ZN602|None|file\n"
              "web|access-log-format|app|main|warning|ZN413|None|file\n"  // read just after its path
              "web|proxy-read-timeout|app|1h 30m|error|ZN102|1h30m|file\n"
              "ff|hsts|app|no\x1b|error|ZN601|None|file\n"
              "gone|None|None|None|warning|ZN003|None|None\n"
              "{'errors': 3, 'warnings': 2, 'ignored': 0, 'unused_ignores': [], 'checked': 8}\n");

    // The fixture's store already holds problems, so the clean runs get a tree of their own, named
    // through ZUVRA_LIB_ROOT.
    TempTree clean;
    // One app that stores nothing. It adds 2 to the catalogue's count, its access log path and its
    // error log path, which are judged for each app.
    clean.directory("config/nginx/web");
    const Outcome none =
        test_support::run(program(reportPath, {"--check", "--all-apps"}, {"ZUVRA_LIB_ROOT=" + clean.root()}));
    EXPECT_TRUE(none.exited(0)) << none.describe();
    EXPECT_EQ(none.out, "no problems, " + checked(catalogueSize() + 2) + "\n");
    // Without an app there are no log paths to add, so the count is the catalogue's size alone.
    // The format is given here as two arguments and above as one with "=", so both spellings are
    // run.
    const Outcome noneJson =
        test_support::run(program(reportPath, {"--check", "--format", "json"}, {"ZUVRA_LIB_ROOT=" + clean.root()}));
    EXPECT_TRUE(noneJson.exited(0)) << noneJson.describe();
    // An empty list still has its line break between the brackets, and the summary keeps every key
    // with zero or an empty list, so a reader of the JSON needs no special case for a clean run.
    EXPECT_EQ(noneJson.out,
              "{\"problems\": [\n],\n\"summary\": {\"errors\": 0, \"warnings\": 0, \"ignored\": 0, \"unused_ignores\": "
              "[], \"checked\": " +
                  std::to_string(catalogueSize()) + "}}\n");
}

// What the check cannot read is a problem of its own; the report's warnings
// on standard error stay as they are.
TEST_F(Check, NothingUnreadPasses) {
    // The platform-wide value that the render falls back to when an app's own cannot be read: the
    // case of legacy below expects "2m" (global) in its message.
    store("--global", "client-max-body-size", "2m");
    store("app1", "client-max-body-size", "10MB");
    store("legacy", "client-max-body-size", "5m");
    // Mode 0 stops the unprivileged user, not root, which is one reason why the cases run through
    // asNobody().
    tree.chmod(propertyFile("legacy", "client-max-body-size"), 0);
    // A directory where the file of the value should be. Opening it meets no lack of permission,
    // so the message has a reason of its own, "Is a directory". Nothing is stored platform-wide
    // for hsts, so the fallback is the default.
    tree.directory(propertyFile("shop", "hsts"));
    // Searchable, not listable: by nobody when the tests run as root, by
    // the owner when they run as nobody.
    tree.chmod("config/nginx", 0311);
    // Both streams are compared in full. A value that cannot be read shows twice, as a problem on
    // standard output and as the store's own warning on standard error; the case of app1, where
    // everything is readable, expects nothing on standard error.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        // The apps cannot be listed: no app is checked, and that is an error.
        {{"--check", "--all-apps", "client-max-body-size"},
         1,
         "- - -: error: the apps in \"" + tree.path("config/nginx") +
             "\" cannot be listed (Permission denied): no app is checked [ZN002]\n1 error, 0 warnings, 1 value "
             "checked\n",
         " !     Unable to list nginx apps\n"},
        // Each app's directory is read one file at a time, and passes.
        {{"--check", "--app", "app1", "client-max-body-size"},
         1,
         "app1 client-max-body-size app: error: \"10MB\" is not a size nginx can hold: digits, then k or m (or g for "
         "this directive) (nginx: invalid value) (fix: \"10m\") [ZN201]\n1 error, 0 warnings, 1 value checked\n",
         ""},
        {{"--check", "--app", "legacy", "client-max-body-size"},
         1,
         "legacy client-max-body-size app: error: the stored value cannot be read (Permission denied): the render "
         "uses \"2m\" (global) in its place [ZN001]\n1 error, 0 warnings, 1 value checked\n",
         " !     Unable to read nginx property legacy.client-max-body-size\n"},
        {{"--check", "--format=json", "--app", "shop", "hsts"},
         1,
         "{\"problems\": [\n  {\"app\": \"shop\", \"property\": \"hsts\", \"source\": \"app\", \"value\": null, "
         "\"severity\": \"error\", \"message\": \"the stored value cannot be read (Is a directory): the render uses "
         "\\\"true\\\" (default) in its place\", \"code\": \"ZN001\", \"fix\": null, \"file\": \"" +
             tree.path(propertyFile("shop", "hsts")) +
             "\", \"companions\": null, \"inherited_by\": null, \"blocking\": false}\n],\n\"summary\": {\"errors\": 1, "
             "\"warnings\": 0, \"ignored\": 0, \"unused_ignores\": [], \"checked\": 1}}\n",
         " !     Unable to read nginx property shop.hsts\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // The first call puts the program's copy in the tree, and the later cases reuse it.
        const Outcome outcome = asNobody(c.args);
        EXPECT_TRUE(outcome.exited(c.status)) << outcome.describe();
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
    // The platform-wide value that cannot be read: the render gets the
    // empty value.
    tree.chmod("config/nginx", 0755);
    // Opening a FIFO for reading waits until somebody opens it for writing, and nobody does here,
    // so a check that simply opened the file would hang. The directory --global is there because a
    // value was stored in it at the start of the test.
    mkfifo(tree.path(propertyFile("--global", "proxy-read-timeout")).c_str(), 0644);
    // Compare the fallbacks: an app's unreadable value gives way to the platform's or to the
    // default, while the platform's own gives way to the empty value, not to the default.
    const Outcome fifo = report({"--check", "proxy-read-timeout"});
    EXPECT_TRUE(fifo.exited(1)) << fifo.describe();
    EXPECT_EQ(fifo.out,
              "- proxy-read-timeout global: error: the stored value cannot be read (is a FIFO): the render uses the "
              "empty value in its place [ZN001]\n1 error, 0 warnings, 1 value checked\n");
}

// A run for named apps judges a platform-wide value just where one of those apps inherits it.
// Otherwise an app that overrides a bad value would fail for something that its configuration
// never uses.
TEST_F(Check, WhatAnAppRunJudgesAtThePlatformLevel) {
    // Both platform-wide values are wrong and both of web's are right, so any error in a run for
    // web alone would have to come from a value that web does not use.
    store("--global", "proxy-read-timeout", "9x");
    store("--global", "hsts", "yes");
    store("web", "proxy-read-timeout", "30s");
    store("web", "hsts", "true");
    tree.directory("config/nginx/api");
    // web overrides both platform-wide values: its hook passes.
    const Outcome web = report({"--check", "--app", "web"});
    // The count is still the catalogue's size: 2 values that web stores, 2 log paths and 18
    // inherited make 22. The two platform-wide values that web hides are not among them.
    EXPECT_TRUE(web.exited(0)) << web.describe();
    EXPECT_EQ(web.out,
              "no problems, " + checked(catalogueSize()) + "\n");  // its own 2, its log paths, the 18 it inherits
    // api inherits them: they are reported once, on the platform level,
    // after the apps.
    const Outcome both = report({"--check", "--app", "web", "--app", "api", "proxy-read-timeout", "hsts"});
    EXPECT_TRUE(both.exited(1)) << both.describe();
    EXPECT_EQ(both.out,
              "- proxy-read-timeout global: error: \"9x\" is not a time nginx reads: numbers with units ms, s, m, "
              "h, d or w, largest first, such as \"90s\" or \"1m30s\" (a number alone is seconds), at most "
              "2147483647 ms (about 24.8 days) in all, the longest that nginx's timers wait (nginx: invalid value) "
              "(inherited by 1 app: api) [ZN205]\n"
              "- hsts global: error: \"yes\" is not a boolean of the platform: exactly true or false (inherited by 1 "
              "app: api) (fix: \"true\") [ZN601]\n"
              "2 errors, 0 warnings, 4 values checked\n");  // web's 2, and the 2 that api inherits
    // The platform level and --all-apps judge every platform-wide value.
    EXPECT_TRUE(report({"--check", "hsts"}).exited(1));
    EXPECT_TRUE(report({"--check", "--all-apps", "hsts"}).exited(1));
}

// The rule about the three buffer sizes needs all three, whichever property was asked for. These
// runs select one property each and must still find the problem, while the count stays at the 1
// value selected.
TEST_F(Check, TheBufferRulesWhateverIsSelected) {
    // Eight buffers of size zero: wrong in itself, without a look at the other sizes. web also
    // inherits the 16k below, which does not fit the default of 8k, and the run still reports just
    // the one error.
    store("web", "proxy-buffers", "8 0k");
    // The second case asks for proxy-busy-buffers-size, which nobody stores. The problem is
    // reported at proxy-buffer-size, the stored value that causes it, and not at the property
    // selected.
    store("--global", "proxy-buffer-size", "16k");
    // The same number as the platform's, but stored by the app, so the message says "(app)" and
    // the entry is shop's. The options proposed leave out --app here, because the run already
    // names the app; in a run with --all-apps they have to name it.
    store("shop", "proxy-buffer-size", "16k");
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--check", "--app", "web", "proxy-buffers"},
         "web proxy-buffers app: error: \"8 0k\" gives each proxy buffer the size zero (nginx: \"proxy_buffers\" "
         "directive invalid value) [ZN202]\n1 error, 0 warnings, 1 value checked\n"},
        {{"--check", "proxy-busy-buffers-size"},
         "- proxy-buffer-size global: error: with proxy-buffer-size \"16k\" (global), proxy-buffers \"8 4k\" "
         "(default) and proxy-busy-buffers-size \"8k\" (default), nginx refuses the configuration: "
         "proxy_busy_buffers_size must be equal to or greater than the larger of proxy_buffer_size and one of the "
         "proxy_buffers (set with it: --with proxy-busy-buffers-size=16k) [ZN207]\n1 error, 0 warnings, 1 value "
         "checked\n"},
        {{"--check", "--app", "shop", "proxy-buffer-size"},
         "shop proxy-buffer-size app: error: with proxy-buffer-size \"16k\" (app), proxy-buffers \"8 4k\" (default) "
         "and proxy-busy-buffers-size \"8k\" (default), nginx refuses the configuration: proxy_busy_buffers_size "
         "must be equal to or greater than the larger of proxy_buffer_size and one of the proxy_buffers (set with it: "
         "--with proxy-busy-buffers-size=16k) [ZN207]\n"
         "1 error, 0 warnings, 1 value checked\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = report(c.args);
        EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
        EXPECT_EQ(outcome.out, c.out);
    }
}

TEST_F(Check, AppNamesThatAreNoAppsAndAppsWithNothingStored) {
    tree.directory("config/nginx/web");
    // The first two letters that differ are swapped: "wbe" for "web" counts as one slip, so the
    // hint is given. A name without stored values is a warning, and the status stays 0.
    const Outcome typo = report({"--check", "--app", "wbe", "hsts"});
    EXPECT_TRUE(typo.exited(0)) << typo.describe();
    EXPECT_EQ(typo.out,
              "wbe - -: warning: no values are stored for wbe: every value is the platform's; did you mean web? "
              "[ZN003]\n"
              "0 errors, 1 warning, 1 value checked\n");
    // No hint where the store holds no app one slip away, or two.
    tree.directory("config/nginx/wen");
    // "weh" is one letter away from "web" and from "wen". With two candidates a hint would be a
    // guess, so the message ends without one.
    const Outcome two = report({"--check", "--app", "weh", "hsts"});
    EXPECT_EQ(two.out,
              "weh - -: warning: no values are stored for weh: every value is the platform's [ZN003]\n"
              "0 errors, 1 warning, 1 value checked\n");
    // No app is near "xyz". Only the absence of the hint is tested, not the rest of the message.
    const Outcome far = report({"--check", "--app", "xyz", "hsts"});
    EXPECT_EQ(far.out.find("did you mean"), std::string::npos) << far.out;
    // A change's first value at a mistyped app: the hint too.
    const Outcome first = report({"--check", "--app", "wben", "--with", "hsts=true", "hsts"});
    EXPECT_NE(first.out.find("(is the name right?); did you mean wen? [ZN003]"), std::string::npos) << first.out;
    // An app named "-" cannot pass for the platform level.
    const Outcome dash = report({"--check", "--app", "-", "hsts"});
    EXPECT_EQ(dash.out,
              "\"-\" - -: warning: no values are stored for -: every value is the platform's [ZN003]\n"
              "0 errors, 1 warning, 1 value checked\n");
    // An app's name is one directory under config/nginx. These would mean that directory itself,
    // its parent, a nested path or the root, so they are refused as a usage error, with status 2
    // and nothing on standard output.
    for (const char* name : {"..", ".", "a/b", "/"}) {
        const Outcome refused = report({"--check", "--app", name});
        EXPECT_TRUE(refused.exited(2)) << refused.describe();
        EXPECT_EQ(refused.out, "");
    }
}

// The platform's scripts hold values in shell variables, and command substitution drops the line
// feeds at the end. Values are judged in that form, while "value" in the JSON shows the bytes as
// stored.
TEST_F(Check, ValuesAsTheScriptsReceiveThem) {
    // This value and the two after it are right once the final line feed is gone. The comparison
    // below expects no entry for them.
    store("web", "hsts", "true\n");
    store("web", "hsts-max-age", "15724800\n");
    store("web", "nginx-conf-sigil-path", "nginx.conf.sigil\n");
    // Nothing is left when the line feeds are dropped. The file still exists and so hides the
    // platform-wide value, which makes this a warning and not a value that is simply missing.
    store("web", "x-forwarded-ssl", "\n\n");
    // The length has to be given: built from the literal alone, the string would end before the
    // NUL byte and hold a correct "on".
    store("web", "proxy-buffering", std::string("on\0", 3));
    const Outcome outcome = report({"--check", "--format=json", "--app", "web"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    EXPECT_EQ(
        outcome.out,
        "{\"problems\": [\n"
        "  {\"app\": \"web\", \"property\": \"proxy-buffering\", \"source\": \"app\", \"value\": \"on\\u0000\", "
        "\"severity\": \"error\", \"message\": \"\\\"on\\\\x00\\\" holds a NUL byte, which no shell variable "
        "holds: the platform's scripts never get the value as it is stored\", \"code\": \"ZN004\", \"fix\": "
        "\"on\", \"file\": \"" +
            tree.path(propertyFile("web", "proxy-buffering")) +
            "\", \"companions\": null, \"inherited_by\": null, \"blocking\": false},\n"
            "  {\"app\": \"web\", \"property\": \"x-forwarded-ssl\", \"source\": \"app\", \"value\": \"\\n\\n\", "
            "\"severity\": \"warning\", \"message\": \"\\\"\\\\n\\\\n\\\" is only line feeds: the platform's scripts "
            "get the empty value, and the file hides the platform-wide value\", \"code\": \"ZN005\", \"fix\": "
            "null, \"file\": \"" +
            tree.path(propertyFile("web", "x-forwarded-ssl")) +
            "\", \"companions\": null, \"inherited_by\": null, \"blocking\": false}\n],\n\"summary\": {\"errors\": 1, "
            "\"warnings\": 1, \"ignored\": 0, \"unused_ignores\": [], "
            "\"checked\": " +
            std::to_string(catalogueSize()) + "}}\n");
}

// The store gives 1 error (web's size) and 3 warnings (one forwarded-for value in each app, and
// the platform's error log). Each case changes the options and keeps the store, so the numbers in
// the summaries can be compared with these.
TEST_F(Check, ExplainIgnoreAndSeverity) {
    store("web", "client-max-body-size", "10MB");
    store("web", "x-forwarded-for-value", "$http_x_forwarded_for");
    store("api", "x-forwarded-for-value", "$http_x_forwarded_for");
    store("--global", "error-log-path", "off");
    // The 5 beyond the catalogue are two values of web, one of api and an access log path for each
    // of the two apps. Ignoring a problem changes the number of problems, not the number of values
    // checked, so the 5 is the same in every case.
    const struct {
        std::vector<std::string> args;
        // Ignored problems do not count for the status: with all four ignored the run says "no
        // problems" and ends with 0. Hiding warnings with --severity changes neither their count
        // nor the status.
        int status;
        // An ignore can be limited to one app after the colon, or to the platform level with "-".
        // ZN402 belongs to the platform's entry, so "ZN402:web" matches nothing, although web
        // inherits the value.
        std::string summary;  // the last line
    } cases[] = {
        {{"--check", "--all-apps"}, 1, "1 error, 3 warnings, " + checked(catalogueSize() + 5) + "\n"},
        {{"--check", "--all-apps", "--ignore", "ZN701"},
         1,
         "1 error, 1 warning, 2 ignored, " + checked(catalogueSize() + 5) + "\n"},
        {{"--check", "--all-apps", "--ignore", "ZN701:web"},
         1,
         "1 error, 2 warnings, 1 ignored, " + checked(catalogueSize() + 5) + "\n"},
        {{"--check", "--all-apps", "--ignore", "ZN402:-"},
         1,
         "1 error, 2 warnings, 1 ignored, " + checked(catalogueSize() + 5) + "\n"},
        // An ignore that matches nothing is said, so that a typo shows.
        {{"--check", "--all-apps", "--ignore", "ZN402:web"},
         1,
         "1 error, 3 warnings, " + checked(catalogueSize() + 5) + "; --ignore matched nothing: \"ZN402:web\"\n"},
        {{"--check", "--all-apps", "--ignore", "ZN701:apii,ZN701:web,ZN708"},
         1,
         "1 error, 2 warnings, 1 ignored, " + checked(catalogueSize() + 5) +
             "; --ignore matched nothing: \"ZN701:apii\" \"ZN708\"\n"},
        {{"--check", "--all-apps", "--ignore=ZN201:web,ZN701", "--ignore", "ZN402"},
         0,
         "no problems, 4 ignored, " + checked(catalogueSize() + 5) + "\n"},
        {{"--check", "--all-apps", "--severity", "error"},
         1,
         "1 error, 3 warnings, " + checked(catalogueSize() + 5) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = report(c.args);
        EXPECT_TRUE(outcome.exited(c.status)) << outcome.describe();
        // Just the end is compared, since the lines of the problems above it differ from case to
        // case.
        EXPECT_TRUE(outcome.out.ends_with(c.summary)) << outcome.out;
    }
    // The warnings are not printed, but the summary still says 3, so a reader can tell that
    // something was left out.
    const Outcome errors = report({"--check", "--all-apps", "--severity=error"});
    EXPECT_EQ(errors.out,
              "web client-max-body-size app: error: \"10MB\" is not a size nginx can hold: digits, then k or m (or g "
              "for this directive) (nginx: invalid value) (fix: \"10m\") [ZN201]\n"
              "1 error, 3 warnings, " +
                  checked(catalogueSize() + 5) + "\n");

    // The page starts with the code, its severity and a title, then an empty line. The example is
    // the same value that web stores above, with the same fix as the check proposes.
    const Outcome page = report({"--explain", "ZN201"});
    EXPECT_TRUE(page.exited(0)) << page.describe();
    EXPECT_TRUE(page.out.starts_with("ZN201 (error): the value is not a size nginx reads\n\n")) << page.out;
    EXPECT_NE(page.out.find("Example: client-max-body-size \"10MB\"\nFix: \"10m\"\n"), std::string::npos) << page.out;
    const Outcome list = report({"--explain", "list"});
    EXPECT_TRUE(list.exited(0));
    EXPECT_NE(list.out.find("ZN701  warning  the header passes on what the client sent\n"), std::string::npos);
    // Every rule of the list has its page.
    std::size_t pages = 0;
    // Each line of the list starts with its code, and the list ends with a line feed: start moves
    // to just after each one, and the loop ends when that is the end of the text.
    for (std::size_t start = 0; start < list.out.size(); start = list.out.find('\n', start) + 1) {
        // A code is five characters, "ZN" and three digits. A longer one would be cut here and
        // fail as unknown in the run below.
        const std::string code = list.out.substr(start, 5);
        const Outcome rule = report({"--explain", code});
        EXPECT_TRUE(rule.exited(0)) << rule.describe();
        EXPECT_TRUE(rule.out.starts_with(std::string(code).append(" ("))) << rule.out;
        // A retired rule keeps its page, so that a code found in an old output can still be looked
        // up. In place of an example, its page has a line that starts with "Retired: ".
        const bool retired = rule.out.starts_with(std::string(code).append(" (retired): "));
        EXPECT_NE(rule.out.find(retired ? "\nRetired: " : "\nExample"), std::string::npos) << rule.out;
        ++pages;
    }
    // Guards the loop itself: with an empty list it would check no page and still pass. The limit
    // is a lower bound, so new rules need no change here.
    EXPECT_GT(pages, 40U);
    // An unknown code is a usage error: status 2, and the message goes to standard error together
    // with the command that lists the codes.
    const Outcome unknown = report({"--explain", "ZN999"});
    EXPECT_TRUE(unknown.exited(2)) << unknown.describe();
    EXPECT_EQ(unknown.err,
              "property-report: unknown rule code \"ZN999\" (see 'property-report --explain list' for every rule)\n"
              "Try 'property-report --help' for more information.\n");
    // The fourth character is the letter O, not a zero. A code that is no rule is refused at once,
    // unlike the known ZN708 above, which is accepted and then reported as matching nothing.
    EXPECT_TRUE(report({"--check", "--ignore", "ZN2O1"}).exited(2));
}

// A store that is not there, or is out of reach, is one entry of its own,
// whatever the warnings on standard error say; as nobody, so that the
// permissions hold when the tests run as root.
TEST_F(Check, AStoreNotThereOrOutOfReachIsOneEntry) {
    // The messages quote full paths, so those paths are worked out before the table is built.
    const std::string config = tree.path("config/nginx");
    struct Case {
        std::string name;
        // Empty stands for the fixture's own tree; the loop puts its path in. The first three
        // cases name a root that is missing or is a plain file.
        std::string root;  // ZUVRA_LIB_ROOT
        std::vector<std::string> args;
        // Called by the loop after the leftovers of the case before are gone. Each function stores
        // its files first and takes the permissions away last, since an owner who is not root
        // could not write there afterwards.
        std::function<void(const TempTree&)> make;  // on a fresh tree
        int status;
        std::string out;
    };
    const std::string missingRoot = tree.path("nowhere");
    const std::string fileRoot = tree.path("a-file");
    const std::vector<Case> cases = {
        {"a root that does not exist",
         missingRoot,
         {"--check", "--all-apps"},
         [](const TempTree&) {},
         1,
         "- - -: error: the library root \"" + missingRoot +
             "\" (ZUVRA_LIB_ROOT) does not exist: the values checked are the defaults, not a store of the "
             "platform's [ZN006]\n1 error, 0 warnings, " +
             checked(catalogueSize()) + "\n"},
        {"a root that is a file",
         fileRoot,
         {"--check", "--all-apps"},
         [](const TempTree& t) { t.file("a-file", "x"); },
         1,
         "- - -: error: the library root \"" + fileRoot +
             "\" (ZUVRA_LIB_ROOT) is not a directory: no value can be read under it, and the render uses the empty "
             "value for each [ZN006]\n1 error, 0 warnings, " +
             checked(catalogueSize()) + "\n"},
        {"a root that is a file, with an app",
         fileRoot,
         {"--check", "--app", "web"},
         [](const TempTree& t) { t.file("a-file", "x"); },
         1,
         "- - -: error: the library root \"" + fileRoot +
             "\" (ZUVRA_LIB_ROOT) is not a directory: no value can be read under it, and the render uses the empty "
             "value for each [ZN006]\n1 error, 0 warnings, " +
             checked(catalogueSize()) + "\n"},
        {"no config/nginx",
         "",
         {"--check", "--app", "web"},
         [](const TempTree&) {},
         0,
         "- - -: warning: \"" + config +
             "\" does not exist: nothing is stored, and every value is a default [ZN007]\n0 errors, 1 warning, " +
             checked(catalogueSize()) + "\n"},
        {"config/nginx out of reach",
         "",
         {"--check", "--all-apps"},
         [](const TempTree& t) {
             // A good value that is never reached. The directory as a whole is the problem,
             // reported in one entry and not once for each value of the catalogue.
             t.file(propertyFile("web", "hsts"), "true");
             t.chmod("config/nginx", 0);
         },
         1,
         "- - -: error: no value in \"" + config +
             "\" can be read (Permission denied): the render uses the empty value for each [ZN008]\n1 error, 0 "
             "warnings, " +
             checked(catalogueSize()) + "\n"},
        {"an app directory out of reach",
         "",
         {"--check", "--all-apps"},
         [](const TempTree& t) {
             t.file(propertyFile("web", "hsts"), "true");
             // api lies beside the directory that is closed, and its wrong value must still be
             // found: one app out of reach does not end the run.
             t.file(propertyFile("api", "hsts"), "yes");
             // The count is twice the catalogue plus 3: the platform's 22 values, 22 for web,
             // where not one of its own can be read, and for api its hsts and two log paths.
             t.chmod("config/nginx/web", 0);
         },
         1,
         "api hsts app: error: \"yes\" is not a boolean of the platform: exactly true or false (fix: \"true\") "
         "[ZN601]\n"
         "web - -: error: the values in \"" +
             config +
             "/web\" cannot be read (Permission denied): the render uses the platform's values in their place "
             "[ZN009]\n2 errors, 0 warnings, " +
             checked(2 * catalogueSize() + 3) + "\n"},
        {"the platform's directory out of reach",
         "",
         {"--check", "--app", "web"},
         [](const TempTree& t) {
             t.file(propertyFile("--global", "hsts"), "true");
             t.file(propertyFile("web", "hsts"), "true");
             // The platform's values cannot be read, so the render gets the empty value for each
             // of them. web's own hsts is still readable, but the run has an error and ends with
             // 1.
             t.chmod("config/nginx/--global", 0);
         },
         1,
         "- - -: error: the values in \"" + config +
             "/--global\" cannot be read (Permission denied): the render uses the empty value for each "
             "[ZN009]\n1 error, 0 warnings, " +
             checked(catalogueSize()) + "\n"},
        {"an app directory that can be searched, not listed",
         "",
         {"--check", "--app", "web"},
         [](const TempTree& t) {
             t.file(propertyFile("web", "hsts"), "true");
             // Search without listing is enough to open a file whose name is known, so the values
             // are read and judged as usual. What cannot be done is to look for files with unknown
             // names, hence a warning and status 0.
             t.chmod("config/nginx/web", 0311);
         },
         0,
         "web - -: warning: the directory \"" + config +
             "/web\" could not be listed (Permission denied): each value is read on its own, and no stray file "
             "(ZN012) is looked for [ZN013]\n0 errors, 1 warning, " +
             checked(catalogueSize()) + "\n"},
        {"the platform's directory that can be searched, not listed",
         "",
         {"--check", "--app", "web"},
         [](const TempTree& t) {
             t.file(propertyFile("--global", "hsts"), "yes");
             // In a directory that can be listed, this name would be reported as a stray file, as
             // it is hsts-preload with an underscore. The expected output has no such entry, which
             // shows that the search was left out and not just announced.
             t.file(propertyFile("--global", "hsts_preload"), "true");
             // Gives web a directory of its own, so that the run has no extra warning about an app
             // without stored values.
             t.file(propertyFile("web", "proxy-read-timeout"), "90s");
             t.chmod("config/nginx/--global", 0311);
         },
         1,
         "- - -: warning: the directory \"" + config +
             "/--global\" could not be listed (Permission denied): each value is read on its own, and no stray "
             "file (ZN012) is looked for [ZN013]\n"
             "- hsts global: error: \"yes\" is not a boolean of the platform: exactly true or false (inherited by 1 "
             "app: web) (fix: \"true\") [ZN601]\n1 error, 1 warning, " +
             checked(catalogueSize()) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds just the copy of the program. The store stays in the fixture's tree, whose paths
        // the expected messages already contain.
        TempTree fresh;
        // The paths of the messages are the fixture's: make them there.
        std::filesystem::remove_all(tree.root() + "/config");
        // Two cases make this file and the others do not expect it, so it goes with the rest.
        // Removing a path that does not exist is no error.
        std::filesystem::remove_all(fileRoot);
        c.make(tree);
        const std::string root = c.root.empty() ? tree.root() : c.root;
        const std::string copy = fresh.path("property-report");
        std::filesystem::copy_file(reportPath, copy);
        fresh.chmod("property-report", 0755);
        // Built by hand and not through asNobody(), because the library root changes from case to
        // case and asNobody() takes the fixture's environment.
        const Outcome outcome = test_support::run(
            test_support::unprivileged(copy, c.args, {"ZUVRA_LIB_ROOT=" + root, "PATH=/usr/bin:/bin"}));
        EXPECT_TRUE(outcome.exited(c.status)) << outcome.describe();
        EXPECT_EQ(outcome.out, c.out);
        // Back within reach, so that the next case can remove it.
        for (const char* directory : {"config/nginx", "config/nginx/web", "config/nginx/--global"}) {
            if (std::filesystem::exists(tree.path(directory))) {
                tree.chmod(directory, 0755);
            }
        }
    }
}

TEST_F(Check, WarningsKeepStatusZeroAndTheStoreIsReadAsTheReportReadsIt) {
    // nginx does accept variables that the host's configuration defines, and the check cannot know
    // those. An unknown name is therefore a warning, where a value that is wrong in any
    // configuration is an error.
    store("web", "x-forwarded-proto-value", "$my_scheme");
    const Outcome warned = report({"--check", "--app", "web"});
    EXPECT_TRUE(warned.exited(0)) << warned.describe();
    EXPECT_EQ(warned.out,
              "web x-forwarded-proto-value app: warning: $my_scheme is not a variable that nginx defines: nginx "
              "accepts it only where the host's configuration defines it (map, geo or set) [ZN501]\n"
              "0 errors, 1 warning, " +
                  checked(catalogueSize()) + "\n");

    // The format is known to the program, but not for a check. It is a usage error with status 2
    // and not a silent change to another format.
    const Outcome shell = report({"--check", "--format=shell"});
    EXPECT_TRUE(shell.exited(2)) << shell.describe();
    // The names in the message come from the program's own table of formats, picked by its "check"
    // flag, so a format added there needs no new text here.
    EXPECT_EQ(shell.err,
              "property-report: --check writes " + report_test::formatsInWords([](const report::FormatInfo& format) {
                  return format.check;
              }) + ", not shell\nTry 'property-report --help' for more information.\n");
}

// Values as people paste them, end to end: the fix is the value without
// its dressing, in text and JSON, and parameters after a format pass where
// they are stored and where they are inherited.
TEST_F(Check, WhatPeoplePasteGetsItsFix) {
    // The good form: a format's name first, then the parameters. web inherits it and docs stores a
    // similar one, and neither place may give a problem.
    store("--global", "access-log-format", "combined buffer=32k flush=5s");
    // The line feed goes first, as for the scripts, so the value judged is "90;" and the fix is
    // "90".
    store("web", "proxy-read-timeout", "90;\n");
    // The template writes the brackets itself, so these would come out doubled, as "[[::]]:PORT".
    store("web", "bind-address-ipv6", "[::]");
    // nginx takes the first word as the format's name, so it would look for a format called
    // "buffer=512k". The fix puts "combined" in front and keeps both parameters.
    store("api", "access-log-format", "buffer=512k flush=1m");
    store("api", "underscore-in-headers", "yes");
    tree.directory("config/nginx/docs");
    store("docs", "access-log-format", "combined gzip flush=1m");
    // ZN415 is ignored only to see that it never came up: the summary has to say that the ignore
    // matched nothing. The 11 beyond the catalogue are two values of web, two of api, one of docs
    // and two log paths for each of the three apps.
    const Outcome text = report({"--check", "--all-apps", "--ignore", "ZN415"});
    EXPECT_TRUE(text.exited(1)) << text.describe();
    EXPECT_EQ(text.out,
              "api underscore-in-headers app: error: invalid value \"yes\" in underscores_in_headers: it must be "
              "\"on\" or \"off\" (fix: \"on\") [ZN204]\n"
              "api access-log-format app: error: \"buffer=512k flush=1m\" names no format: nginx reads its first "
              "word, the parameter \"buffer=512k\", as the format's name (nginx: unknown log format "
              "\"buffer=512k\"); the format comes first, and nginx's own is combined (fix: \"combined buffer=512k "
              "flush=1m\") [ZN414]\n"
              "web bind-address-ipv6 app: error: \"[::]\" is in brackets, which the template writes itself: it puts "
              "the value in listen [VALUE]:PORT, so nginx reads \"[[::]]:PORT\" (nginx: invalid host) (fix: \"::\") "
              "[ZN306]\n"
              "web proxy-read-timeout app: error: \"90;\" ends in \";\", the end of a directive, which the template "
              "writes itself: nginx reads \"90;;\" (nginx: unexpected \";\") (fix: \"90\") [ZN101]\n"
              "4 errors, 0 warnings, " +
                  checked(catalogueSize() + 11) + "; --ignore matched nothing: \"ZN415\"\n");
    const Outcome json = report({"--check", "--format=json", "--app", "web", "proxy-read-timeout"});
    EXPECT_TRUE(json.exited(1)) << json.describe();
    // "value" keeps the semicolon and the line feed as stored, while the fix has neither, so a
    // script can compare the two.
    EXPECT_NE(json.out.find("\"value\": \"90;\\n\", \"severity\": \"error\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"code\": \"ZN101\", \"fix\": \"90\""), std::string::npos) << json.out;
    // A path in a word processor's quotes: both marks go, none is kept.
    store("web", "access-log-path", "\u201e" + tree.root() + "/web.log\u201c");
    const Outcome quoted = report({"--check", "--app", "web", "access-log-path"});
    EXPECT_NE(quoted.out.find("(fix: \"" + tree.root() + "/web.log\") [ZN408]"), std::string::npos) << quoted.out;
}

// A value far larger than any that nginx takes is judged in memory about
// its own size, as the report reads it; one that cannot be held is a
// problem that names it.
TEST_F(Check, LargeValuesUnderAMemoryLimit) {
    if (!PROPERTY_INSPECTOR_STATIC_BINARY) {
        GTEST_SKIP() << "address-space limits are tested on the static binary (sanitizers reserve terabytes)";
    }
    constexpr std::size_t mib = std::size_t{1} << 20U;
    // 50 MiB are 52428800 bytes, the number that the message must give below. The value is one
    // single word, which is what the rule on word length is about.
    store("app1", "x-forwarded-for-value", std::string(50 * mib, 'a'));
    for (const char* format : {"text", "json"}) {
        SCOPED_TRACE(format);
        test_support::Invocation limited = program(reportPath, {"--check", "--format", format, "--app", "app1"}, env());
        // Room for the value and one more copy of it, 100 MiB, but not for a third, which would
        // make 150. A change that copies the value once more on the way through the check fails
        // here.
        limited.addressSpaceLimit = 120 * mib;
        const Outcome outcome = test_support::run(limited);
        // The JSON output is over 50 MiB long, so a failure prints the first 400 characters and
        // not all of it.
        EXPECT_TRUE(outcome.exited(1)) << outcome.describe().substr(0, 400);
        EXPECT_EQ(outcome.err, "");
        EXPECT_NE(outcome.out.find("holds a word longer than nginx reads"), std::string::npos)
            << outcome.out.substr(0, 400);
        EXPECT_NE(outcome.out.find("(52428800 bytes)"), std::string::npos);
        // The two formats differ on purpose: JSON carries the stored value in full, while the text
        // has only the message, which quotes the start of the value and gives its length.
        if (std::string(format) == "json") {
            EXPECT_GT(outcome.out.size(), 50 * mib) << "the value, whole";
        } else {
            EXPECT_LT(outcome.out.size(), 1000U) << "messages quote a bounded prefix";
        }
    }
    test_support::Invocation tight = program(reportPath, {"--check", "--app", "app1"}, env());
    // Less than the value itself, so it cannot be held at all. The run must still end in order,
    // with an entry that names the property and the reason, and not break off half way.
    tight.addressSpaceLimit = 40 * mib;
    const Outcome outcome = test_support::run(tight);
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe().substr(0, 400);
    // The same line as for a file without read permission: to the report, a value that does not
    // fit is one more value that it was unable to read.
    EXPECT_EQ(outcome.err, " !     Unable to read nginx property app1.x-forwarded-for-value\n");
    EXPECT_NE(outcome.out.find("app1 x-forwarded-for-value app: error: the stored value cannot be read (larger than "
                               "the memory this run may use): the render uses \"$remote_addr\" (default) in its place "
                               "[ZN001]\n"),
              std::string::npos)
        << outcome.out;
}

}  // namespace

namespace {

// A file that neither the platform nor nginx reads, named one slip from a
// property (or with "_", or in capitals): a warning each, where the
// property meant is judged; other names are another version's to own.
TEST_F(Check, FilesThatNobodyReads) {
    // One letter is missing, the "e" of "timeout".
    store("web", "proxy-read-timout", "30s");
    store("web", "Client-Max-Body-Size", "10m");
    // This name and the next are not one slip away from any property, so they must bring no
    // warning.
    store("web", "README", "notes");
    store("web", "hsts.orig", "true");
    // Differs from the property just in its underscores. Because it lies in the platform's
    // directory, its entry has "-" for the app, although the run is for web.
    store("--global", "client_max_body_size", "1m");
    const std::string web = tree.path("config/nginx/web");
    const std::string global = tree.path("config/nginx/--global");
    const Outcome outcome = report({"--check", "--app", "web"});
    EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
    for (const std::string& line :
         {"- - -: warning: the file \"client_max_body_size\" in \"" + global +
              "\" is read by neither the platform nor nginx: did you mean client-max-body-size? [ZN012]\n",
          "web - -: warning: the file \"proxy-read-timout\" in \"" + web +
              "\" is read by neither the platform nor nginx: did you mean proxy-read-timeout? [ZN012]\n",
          "web - -: warning: the file \"Client-Max-Body-Size\" in \"" + web +
              "\" is read by neither the platform nor nginx: did you mean client-max-body-size? [ZN012]\n"}) {
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << outcome.out;
    }
    EXPECT_EQ(outcome.out.find("README"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("hsts.orig"), std::string::npos) << outcome.out;
    // The three files add three warnings but nothing to the count: they are not values, and web's
    // 22 are the platform's and its own log paths.
    EXPECT_TRUE(outcome.out.ends_with("0 errors, 3 warnings, " + checked(catalogueSize()) + "\n")) << outcome.out;
    // Only where the property meant is judged.
    const Outcome other = report({"--check", "--app", "web", "hsts"});
    EXPECT_EQ(other.out, "no problems, 1 value checked\n");
    // In a change's run, shown as what the change is judged against.
    const Outcome changed =
        report({"--check", "--app", "web", "proxy-read-timeout", "--with", "proxy-read-timeout=30s"});
    EXPECT_TRUE(changed.exited(0)) << changed.describe();
    EXPECT_EQ(changed.out, "web - -: warning: the file \"proxy-read-timout\" in \"" + web +
                               "\" is read by neither the platform nor nginx: did you mean proxy-read-timeout? "
                               "[ZN012]\nthe change brings no problems, 1 already there, 0 removed, 1 value checked\n");
}

}  // namespace

namespace {

// A platform entry names every app that inherits it: all of them in JSON,
// the first three and the count in text; in an --app run each app named
// that inherits, and none that keeps its own; with a change and without it.
TEST_F(Check, EveryAppThatInheritsIsNamed) {
    store("--global", "proxy-buffering", "yes");
    for (const char* app : {"a1", "a2", "a3", "a4", "a5"}) {
        // Any value will do: it gives the app a directory, and with that a place among the apps.
        // hsts is not in the runs below, so it does not show in their results.
        store(app, "hsts", "true");
    }
    // The counterpart: an app with a value of its own for the property, which must be missing from
    // each list of those that inherit it.
    store("own", "proxy-buffering", "on");
    const Outcome all = report({"--check", "--all-apps", "proxy-buffering"});
    EXPECT_NE(all.out.find("(inherited by 5 apps: a1, a2, a3, ...)"), std::string::npos) << all.out;
    const Outcome json = report({"--check", "--format=json", "--all-apps", "proxy-buffering"});
    EXPECT_NE(json.out.find("\"inherited_by\": [\"a1\", \"a2\", \"a3\", \"a4\", \"a5\"]"), std::string::npos)
        << json.out;
    // Three apps are named and two inherit. The apps a1, a3 and a5 inherit as well, but the run
    // did not ask for them, so they are not listed.
    const Outcome two = report({"--check", "--app", "a2", "--app", "own", "--app", "a4", "proxy-buffering"});
    EXPECT_NE(two.out.find("(inherited by 2 apps: a2, a4)"), std::string::npos) << two.out;
    // A change at the platform level: the apps that inherit what it brings.
    const Outcome changed =
        report({"--check", "--format=json", "--all-apps", "proxy-read-timeout", "--with", "proxy-read-timeout=5x"});
    EXPECT_NE(changed.out.find("\"inherited_by\": [\"a1\", \"a2\", \"a3\", \"a4\", \"a5\", \"own\"]"),
              std::string::npos)
        << changed.out;
    // A change at one app that stores its own: that app no longer inherits.
    const Outcome atApp = report(
        {"--check", "--format=json", "--app", "a1", "--app", "a2", "proxy-buffering", "--with", "proxy-buffering=off"});
    EXPECT_NE(atApp.out.find("\"inherited_by\": [\"a1\", \"a2\"]"), std::string::npos) << atApp.out;
}

}  // namespace

namespace {

// A fix that would only draw a warning is offered with the warning said,
// the same for every property: yes, 1 and True in hsts-preload beside a
// short max-age get true, as True in hsts does.
TEST_F(Check, AFixThatDrawsAWarningIsOfferedWithIt) {
    // 600 seconds is ten minutes, far too short for the browsers' preload list. Each fix to "true"
    // below would therefore meet the rule about the list.
    store("web", "hsts-max-age", "600");
    store("web", "hsts-include-subdomains", "true");
    // Three ways to write true that the platform does not take. Each pass stores over the value of
    // the one before.
    for (const char* written : {"yes", "1", "True"}) {
        SCOPED_TRACE(written);
        store("web", "hsts-preload", written);
        const Outcome outcome = report({"--check", "--app", "web", "hsts-preload"});
        // The message marks where each value comes from: "(fix)" is the one proposed and not yet
        // stored, "(app)" the one that web holds.
        EXPECT_NE(outcome.out.find("the fix draws a warning: with hsts-preload \"true\" (fix) and hsts-max-age \"600\" "
                                   "(app), the browsers' preload list refuses the site"),
                  std::string::npos)
            << outcome.out;
        // Two codes in one entry: ZN704 in round brackets is the warning that the fix would draw,
        // ZN601 in square brackets the problem found now.
        EXPECT_NE(outcome.out.find("(ZN704) (fix: \"true\") [ZN601]"), std::string::npos) << outcome.out;
    }
    // The property that the others are compared with: the same wrong spelling gets the same fix
    // and the same code.
    store("web", "hsts", "True");
    const Outcome hsts = report({"--check", "--app", "web", "hsts"});
    EXPECT_NE(hsts.out.find("(fix: \"true\") [ZN601]"), std::string::npos) << hsts.out;
}

}  // namespace
