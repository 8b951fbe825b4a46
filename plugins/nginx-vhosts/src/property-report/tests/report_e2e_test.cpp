// Runs the property-report executable against small library roots: its
// command line, its three formats read back by real parsers and shells, and
// the failures it shares with the inspector.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "format_words.h"
#include "hex.h"
#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using report_test::JsonRow;
using report_test::program;
using report_test::reportPath;
using test_support::Invocation;
using test_support::Outcome;
using test_support::propertyFile;
using test_support::TempTree;

// The tests compare standard error as a whole, so this holds the complete line with its leading
// space and its line feed. One more warning, or a word of difference, fails the comparison.
constexpr char notSet[] = " !     ZUVRA_LIB_ROOT not set!\n";
// Second line of a usage error, after the line that names the mistake. The runtime failures
// further down do not carry it.
constexpr char tryHelp[] = "Try 'property-report --help' for more information.\n";

// Gives one full line with its line feed, so that calls can be added together: the expected
// standard error of a run with two unreadable properties is the two results in the order in which
// the program reads them.
std::string warningFor(const std::string& app, const std::string& property) {
    return " !     Unable to read nginx property " + app + "." + property + "\n";
}

// Brackets keep the empty argument and the borders between arguments visible in a failure trace:
// {"--app", ""} is shown as [--app][].
std::string joined(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& arg : args) {
        shown.append("[").append(arg).append("]");
    }
    return shown;
}

// Adds nothing to StoreTest but the name under which the tests are listed. The tests share its
// tree, its store() for values, env() for the environment and report() for a run. gtest builds a
// new fixture object for each test, so a test has to store what it needs itself.
class Report : public report_test::StoreTest {};

TEST_F(Report, UsageErrorsSayWhatIsWrongAndWriteNothingElse) {
    // Messages stand here without the program's name and the help hint, which the comparison adds.
    // The case with a line feed in the property name expects it back as a backslash and an n, so
    // that a message stays on one line whatever the argument holds.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unrecognized option \"--bogus\""},
        {{"-x"}, "unrecognized option \"-x\""},
        {{"--app"}, "option --app needs a value"},
        {{"--format", "yaml"}, "invalid format \"yaml\" (" + report_test::everyFormatInWords() + ")"},
        {{"--all-apps=1"}, "option --all-apps takes no value"},
        {{"--app", "web", "--all-apps"}, "--app and --all-apps cannot be used together"},
        {{"nope"}, "unknown property \"nope\""},
        {{"hsts", "proxy-read-timeout\n"},
         "unknown property \"proxy-read-timeout\\n\" (did you mean proxy-read-timeout?)"},
        {{"--format=shell", "--all-apps"}, "--format shell reports the platform or one app"},
        {{"--format=shell", "--app", "a", "--app", "b"}, "--format shell reports the platform or one app"},
        {{"--app", ""}, "option --app needs an app name, not the empty text"},
        {{"--app", "--global"}, "\"--global\" is the platform level, not an app: leave out --app to report it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        // Nothing is read, so the missing library root plays no part.
        const Outcome outcome = test_support::run(program(reportPath, c.args, {}));
        // Status 2 is kept for a wrong command line. A run that was asked for correctly but went
        // wrong ends with 1, and with 3 where its output could not be written.
        EXPECT_TRUE(outcome.exited(2)) << outcome.describe();
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "property-report: " + c.message + "\n" + tryHelp);
    }
}

TEST_F(Report, HelpAndVersionGoToStandardOutput) {
    // The third command line also names an unknown property, which alone would be a usage error:
    // --help wins over it. The environment is empty, so help must not need a library root.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"--app", "web", "--help"}, {"nope", "--help"}}) {
        SCOPED_TRACE(joined(args));
        const Outcome outcome = test_support::run(program(reportPath, args, {}));
        EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
        EXPECT_TRUE(outcome.out.starts_with("Usage: property-report [--app APP]... [--all-apps]")) << outcome.out;
        EXPECT_EQ(outcome.err, "");
    }
    const Outcome version = test_support::run(program(reportPath, {"--version"}, {}));
    EXPECT_TRUE(version.exited(0));
    // PROPERTY_REPORT_VERSION is joined to its neighbours by the preprocessor's rule for adjacent
    // literals, so the build has to define it as a quoted string.
    EXPECT_EQ(version.out, "property-report " PROPERTY_REPORT_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST_F(Report, AnUnsetLibraryRootIsFatalBeforeAnyOutput) {
    // An unset variable, an empty one and an environment that holds only something else must all
    // give the same error. An empty root taken as a path would otherwise lead to /config/nginx.
    for (const std::vector<std::string>& env :
         std::vector<std::vector<std::string>>{{}, {"ZUVRA_LIB_ROOT="}, {"PATH=/bin"}}) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {}, {"--app", "web"}, {"--all-apps"}, {"--format=json", "--all-apps", "hsts"}, {"--format=shell"}}) {
            SCOPED_TRACE(joined(args) + " with " + joined(env));
            const Outcome outcome = test_support::run(program(reportPath, args, env));
            EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
            // The JSON runs matter most here: not even the opening of the frame may be written
            // before the root is checked, or a reader would get half a document.
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.err, notSet);
        }
    }
}

// Values that test every encoder: empty, line feeds, quotes, control bytes,
// invalid UTF-8 and NUL bytes.
const std::vector<std::pair<std::string, std::string>>& trickyValues() {
    // The value with a NUL byte needs its length spelled out: 3 bytes, the NUL and 6 more make 10.
    // Built from the literal alone, the string would end at "nul". Each property stands here once,
    // because the JSON test looks its expected value up by name. The list is static, so the
    // reference handed out stays valid.
    static const std::vector<std::pair<std::string, std::string>> values = {
        {"proxy-read-timeout", "120s"},
        {"hsts", ""},
        {"access-log-format", "$remote_addr - \"$request\"\n\ttab 'single' \\back\n\n"},
        {"bind-address-ipv4", "\xff\xfe not UTF-8"},
        {"x-forwarded-ssl", std::string("nul\0inside", 10)},
        {"client-max-body-size", "'"},
        {"underscore-in-headers", "\x1b[31mred\x1b[0m"},
        {"hsts-max-age", " 15 "},
        {"x-forwarded-proto-value", "\xc3\xa9t\xc3\xa9 \xe2\x80\xa8 ok"},
    };
    return values;
}

TEST_F(Report, JsonIsReadByARealParser) {
    for (const auto& [property, value] : trickyValues()) {
        store("web", property, value);
    }
    store("--global", "proxy-read-timeout", "90s");
    store("--global", "hsts", "");
    // A directory where the value's file should be cannot be read as a file by anybody, root
    // included. Taking away permissions would not make the value unreadable when the tests run as
    // root.
    tree.directory(propertyFile("--global", "proxy-buffering"));
    tree.directory("config/nginx/\xff\xfe");
    tree.directory("config/nginx/a b");
    // A plain file beside the app directories must not be listed as an app. The row count below,
    // three apps times the catalogue, would show it.
    tree.file("config/nginx/not-an-app", "");

    const Outcome outcome = report({"--all-apps", "--format", "json"});
    EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
    // All three apps need the platform's value of proxy-buffering, yet the warning comes once, so
    // the platform level is not reported again for each app.
    EXPECT_EQ(outcome.err, warningFor("--global", "proxy-buffering"));
    const std::vector<JsonRow> rows = report_test::parseJson(outcome.out, tree.root());
    const std::size_t each = report_test::catalogueSize();
    // An assertion that ends the test, since the rows are indexed up to 2 * each right after it.
    ASSERT_EQ(rows.size(), 3U * each);
    EXPECT_EQ(rows[0].app, "a b");
    EXPECT_EQ(rows[each].app, "web");
    EXPECT_EQ(rows[2 * each].app, "\xff\xfe");  // byte order, and an array of bytes
    // Rows come in one block per app, in the order of the apps. With a catalogue of 40 properties,
    // web as the second app would fill rows 40 to 79.
    for (std::size_t i = each; i < 2 * each; ++i) {
        const JsonRow& row = rows[i];
        SCOPED_TRACE(row.property);
        // Stays without a value for a property that web does not store. The comparison with
        // appValue thus tells "not stored" from "stored as the empty text", which hsts covers.
        std::optional<std::string> stored;
        for (const auto& [property, value] : trickyValues()) {
            if (property == row.property) {
                stored = value;
            }
        }
        EXPECT_EQ(row.appValue, stored);
        // An empty value of the app gives way to the platform's, so value and source can be
        // compared with the stored bytes only where these are not empty. The empty case is checked
        // by itself further down.
        if (stored && !stored->empty()) {
            EXPECT_EQ(row.value, *stored);
            EXPECT_EQ(row.source, "app");
            // Only bind-address-ipv4 holds bytes that are not UTF-8 and so comes as an array. A
            // NUL byte or an escape character is valid UTF-8 and stays in a JSON string.
            const bool utf8 = row.property != "bind-address-ipv4";
            EXPECT_EQ(row.valueAsArray, !utf8);
        }
    }
    const auto find = [&](const std::string& app, const std::string& property) {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const JsonRow& row) { return row.app == app && row.property == property; });
        EXPECT_NE(found, rows.end()) << "no row for " << app << " " << property;
        // A row that is not found has already failed the test above. The empty row lets the checks
        // that follow run on without reading past the end.
        return found == rows.end() ? JsonRow{} : *found;
    };
    // Shows where the fallback stops. The app's hsts is empty, so the platform's is taken; that
    // one is empty too, but it is stored, so it stands with source "global" and the default "true"
    // is not used.
    const JsonRow emptyOwn = find("web", "hsts");
    EXPECT_EQ(emptyOwn.value, "");
    EXPECT_EQ(emptyOwn.source, "global");
    EXPECT_EQ(emptyOwn.globalValue, "");
    EXPECT_EQ(emptyOwn.defaultValue, "true");
    const JsonRow fallback = find("a b", "proxy-read-timeout");
    EXPECT_EQ(fallback.value, "90s");
    EXPECT_EQ(fallback.appValue, std::nullopt);
    EXPECT_EQ(fallback.source, "global");
    // A platform value that cannot be read counts as a stored empty value: the source stays
    // "global" and the default does not step in.
    const JsonRow unreadable = find("a b", "proxy-buffering");
    EXPECT_EQ(unreadable.value, "");
    EXPECT_EQ(unreadable.globalValue, "");
    EXPECT_EQ(unreadable.source, "global");
    // The default of error-log-path is built from the app's name, so the bytes that are not UTF-8
    // have to come through in a default as well as in the name.
    const JsonRow fromDefault = find("\xff\xfe", "error-log-path");
    EXPECT_EQ(fromDefault.source, "default");
    EXPECT_TRUE(fromDefault.defaultValue.ends_with("/\xff\xfe-error.log")) << fromDefault.defaultValue;
    EXPECT_EQ(fromDefault.value, fromDefault.defaultValue);

    // Without --app or --all-apps the rows are the platform's and carry no app. They keep the
    // order of the command line, which the indexes below rely on. The client-max-body-size stored
    // for web has no effect here, so the default 1m is reported.
    const Outcome platform = report({"--format=json", "proxy-read-timeout", "hsts", "client-max-body-size"});
    EXPECT_TRUE(platform.exited(0)) << platform.describe();
    const std::vector<JsonRow> level = report_test::parseJson(platform.out, tree.root());
    ASSERT_EQ(level.size(), 3U);
    EXPECT_EQ(level[0].app, std::nullopt);
    EXPECT_EQ(level[0].value, "90s");
    EXPECT_EQ(level[1].source, "global");
    EXPECT_EQ(level[2].source, "default");
    EXPECT_EQ(level[2].value, "1m");

    // A separate tree, because the fixture's own already has apps. No stored directory means a
    // warning, status 0 and a document that still parses, with no rows in it.
    TempTree empty;
    const Outcome noApps =
        test_support::run(program(reportPath, {"--all-apps", "--format=json"}, {"ZUVRA_LIB_ROOT=" + empty.root()}));
    EXPECT_TRUE(noApps.exited(0)) << noApps.describe();
    EXPECT_EQ(noApps.err,
              " !     Property directory \"" + empty.root() + "/config/nginx\" does not exist: nothing is stored\n");
    EXPECT_TRUE(report_test::parseJson(noApps.out, empty.root()).empty());
}

// The shell form is sourced by bash and by dash; every variable must hold
// exactly the value's bytes. A value with a NUL byte has no shell form.
TEST_F(Report, ShellLinesSetEachVariableExactly) {
    for (const auto& [property, value] : trickyValues()) {
        store("web", property, value);
    }
    // Stored for the platform only, so web gets it by fallback. An unquoted or double-quoted value
    // would let the shell expand $HOME and run id when the lines are evaluated.
    store("--global", "x-forwarded-for-value", "it's $HOME `id`");
    const Outcome outcome = report({"--format", "shell", "--app", "web"});
    // One variable had to be left out, which makes the run end with 1, although the remaining
    // lines are written and must work.
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    EXPECT_EQ(outcome.err,
              " !     Left out NGINX_X_FORWARDED_SSL: the value of x-forwarded-ssl holds a NUL byte, "
              "which no shell variable can\n");
    // The JSON form supplies the expected values, with fallbacks and defaults already worked out.
    // What the two shells receive is thus checked against a form that has no shell quoting in it.
    const Outcome json = report({"--format", "json", "--app", "web"});
    const std::vector<JsonRow> rows = report_test::parseJson(json.out, tree.root());
    ASSERT_EQ(rows.size(), report_test::catalogueSize());

    const std::string file = tree.path("report.sh");
    tree.file("report.sh", outcome.out);
    // Each variable's bytes, NUL-terminated; "unset" for one that is not set.
    std::string script = "eval \"$(cat \"$1\")\"\n";
    for (const JsonRow& row : rows) {
        const std::string variable = report_test::shellVariable(row.property);
        // The test uses + without a colon, so a variable that is set but empty counts as set and
        // prints an empty entry. NUL bytes separate the entries because values may hold line feeds
        // but no shell variable can hold a NUL.
        script.append("if [ -n \"${").append(variable).append("+set}\" ]; then printf '%s\\0' \"$");
        script.append(variable).append("\"; else printf 'unset\\0'; fi\n");
    }
    for (const char* shell : {"/bin/bash", "/bin/dash"}) {
        SCOPED_TRACE(shell);
        // With -c, the word after the script becomes $0 and the next one $1, so "sh" is there to
        // make the file land in $1. The environment holds only PATH, so that no NGINX_ variable
        // can be inherited and hide one that was left out.
        const Outcome sourced = test_support::run(program(shell, {"-c", script, "sh", file}, {"PATH=/usr/bin:/bin"}));
        EXPECT_TRUE(sourced.exited(0)) << sourced.describe();
        std::vector<std::string> values;
        std::size_t start = 0;
        // Cuts after each NUL byte and drops the empty rest behind the last one: "a\0\0" gives "a"
        // and the empty text. A missing or extra NUL shifts the count, which the assertion below
        // catches before values are paired with rows.
        for (std::size_t end = sourced.out.find('\0'); end != std::string::npos;
             start = end + 1, end = sourced.out.find('\0', start)) {
            values.push_back(sourced.out.substr(start, end - start));
        }
        ASSERT_EQ(values.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].property);
            // What VAR=$(property-inspector ...) holds: the value without
            // its trailing line feeds.
            const bool hasNul = rows[i].value.find('\0') != std::string::npos;
            std::string received = rows[i].value;
            // Works for values of nothing but line feeds too: find_last_not_of then gives npos,
            // npos + 1 wraps to 0 and everything is erased. The access-log-format value ends in
            // two line feeds and loses both.
            received.erase(received.find_last_not_of('\n') + 1);
            EXPECT_EQ(values[i], hasNul ? "unset" : received) << test_support::hexBytes(values[i]);
        }
    }

    const Outcome platform = report({"--format=shell", "x-forwarded-for-value", "hsts"});
    EXPECT_TRUE(platform.exited(0)) << platform.describe();
    // Inside single quotes only the single quote itself is special. It is written by closing the
    // text, adding an escaped quote and opening it again; the dollar sign and the backquotes stay
    // as they are.
    EXPECT_EQ(platform.out, "NGINX_X_FORWARDED_FOR_VALUE='it'\\''s $HOME `id`'\nNGINX_HSTS='true'\n");
}

// Control bytes of values and app names never reach the terminal as they
// are; the rows line up.
TEST_F(Report, TextTableQuotesWhatIsNotPrintable) {
    for (const auto& [property, value] : trickyValues()) {
        store("web", property, value);
    }
    // This name would set the window title of a terminal if it were printed raw, and the next one
    // would break its row in two.
    tree.directory("config/nginx/\x1b]0;title\x07");
    tree.directory("config/nginx/new\nline");
    const Outcome outcome = report({"--all-apps"});
    EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
    std::size_t lines = 0;
    for (const char c : outcome.out) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are let through by this check, which covers the C0 control bytes and
        // DEL. Line feeds are allowed because they end the rows; the count below makes sure none
        // comes from a name or value.
        EXPECT_FALSE((byte < 0x20U && c != '\n') || byte == 0x7FU) << "control byte " << static_cast<int>(byte);
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 1U + 3U * report_test::catalogueSize());
    EXPECT_TRUE(outcome.out.starts_with("APP               PROPERTY                 SOURCE   VALUE\n"))
        << outcome.out.substr(0, 200);
    // Widths follow the quoted form. The quoted name is 16 characters long and two spaces follow,
    // so PROPERTY starts at column 18, counted from 0, in every row and in the header.
    EXPECT_NE(outcome.out.find("\n\"\\x1b]0;title\\a\"  access-log-format        default  \"\"\n"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("\nweb               proxy-read-timeout       app      120s\n"), std::string::npos);
    // The value is quoted so that its outer spaces can be seen, while 120s above needs no quotes.
    EXPECT_NE(outcome.out.find("\nweb               hsts-max-age             app      \" 15 \"\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("\n\"new\\nline\"       hsts                     default  true\n"), std::string::npos);
}

// Apps given with --app: in the order given, once each. A name that can
// never be an app is a usage error; one that has no directory is warned
// about, since a typo looks the same.
TEST_F(Report, AppsAsGivenAndTheAppNameContract) {
    store("--global", "hsts", "platform");
    store("web", "hsts", "web");
    tree.directory("config/nginx/.hidden");
    // Names the same app twice and the same property twice, so that both kinds of repetition are
    // covered by one row count: four apps times one property.
    const Outcome outcome = report({"--format=json", "--app", "web", "--app", "wbe", "--app", ".hidden", "--app", "...",
                                    "--app", "web", "hsts", "hsts"});
    EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
    // The hidden directory exists and is not warned about, so a leading dot does not matter. Three
    // dots are an ordinary file name, unlike one or two, which is why "..." is accepted and only
    // warned about.
    EXPECT_EQ(outcome.err,
              " !     No values are stored for app wbe: every value is the platform's\n"
              " !     No values are stored for app ...: every value is the platform's\n");
    const std::vector<JsonRow> rows = report_test::parseJson(outcome.out, tree.root());
    const std::vector<std::string> apps = {"web", "wbe", ".hidden", "..."};
    ASSERT_EQ(rows.size(), apps.size()) << "each app once, each property once";
    for (std::size_t i = 0; i < apps.size(); ++i) {
        SCOPED_TRACE("app [" + apps[i] + "]");
        EXPECT_EQ(rows[i].app, apps[i]);
        const std::string expected = i == 0 ? "web" : "platform";
        EXPECT_EQ(rows[i].value, expected);
        EXPECT_EQ(rows[i].appValue, i == 0 ? std::optional<std::string>(expected) : std::nullopt);
    }
    // These cannot name a directory directly below the store: "." and ".." are the store and its
    // parent, and a slash makes more than one path component. A check refuses them in the same way
    // as a report.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--app", "."}, {"--app=.."}, {"--app", "web/x"}, {"--app", "/"}, {"--check", "--app", "a/b"}}) {
        SCOPED_TRACE(args.back());
        const Outcome refused = report(args);
        EXPECT_TRUE(refused.exited(2)) << refused.describe();
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("can never be an app: an app name is one path component"), std::string::npos)
            << refused.err;
    }
}

// A library root that is not there, or holds no nginx directory, gives one
// warning, and the report goes on with the defaults.
TEST_F(Report, AMissingStoreIsWarnedAboutOnce) {
    tree.file("a-file", "");
    tree.directory("no-nginx/config");
    // A file in the way makes every value unreadable, as ever: its warnings
    // follow the one about the store.
    const struct {
        std::string root;
        std::string warning;
        // True where a plain file stands in the path. Opening a value then fails with "not a
        // directory" instead of "no such file", and only the latter means that nothing is stored.
        bool unreadable;
    } cases[] = {
        {tree.path("nowhere"), "Library root \"" + tree.path("nowhere") + "\" (ZUVRA_LIB_ROOT) does not exist", false},
        {tree.path("a-file"), "Library root \"" + tree.path("a-file") + "\" (ZUVRA_LIB_ROOT) is not a directory", true},
        {tree.path("a-file/below"),
         "Library root \"" + tree.path("a-file/below") + "\" (ZUVRA_LIB_ROOT) does not exist", true},
        {tree.path("no-nginx"), "Property directory \"" + tree.path("no-nginx") + "/config/nginx\" does not exist",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"--all-apps"}, {"--app", "web", "--format=json"}, {"hsts"}, {"--format=shell", "--app", "web"}}) {
            SCOPED_TRACE(joined(args));
            const Outcome outcome = test_support::run(program(reportPath, args, {"ZUVRA_LIB_ROOT=" + c.root}));
            EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
            const std::string line = " !     " + c.warning + ": nothing is stored\n";
            // With --all-apps no app is found, so no property is read and no further warning can
            // come. The other command lines read at least one value and get the warnings about the
            // platform level after the line about the store.
            if (c.unreadable && args[0] != "--all-apps") {  // no apps are listed there
                EXPECT_TRUE(outcome.err.starts_with(line + " !     Unable to read nginx property --global."))
                    << outcome.err;
                // The search starts one character in, past the start of the first copy, so any hit
                // would be a second one.
                EXPECT_EQ(outcome.err.find(line, 1), std::string::npos) << "once";
            } else {
                EXPECT_EQ(outcome.err, line);
            }
            // Even a run without apps prints something, the table's header.
            EXPECT_FALSE(outcome.out.empty());
        }
    }
    // A store that is there, even without apps, says nothing.
    tree.directory("config/nginx");
    const Outcome quiet = report({"--all-apps"});
    EXPECT_TRUE(quiet.exited(0)) << quiet.describe();
    EXPECT_EQ(quiet.err, "");
    // The inspector keeps its silence.
    const Outcome inspector = test_support::run(
        program(report_test::inspectorPath, {"--global", "hsts"}, {"ZUVRA_LIB_ROOT=" + tree.path("nowhere")}));
    EXPECT_TRUE(inspector.exited(0)) << inspector.describe();
    EXPECT_EQ(inspector.out, "true");
    EXPECT_EQ(inspector.err, "");
}

// Permissions do not bind root, so these run as nobody.
TEST_F(Report, UnreadableDirectoriesAsAnUnprivilegedUser) {
    // The copy in the tree can be run by the other user wherever the build directory lies. This
    // variable hides the function program() for the rest of the test, so calls go through asNobody
    // or unprivileged.
    const std::string program = tree.path("property-report");
    std::filesystem::copy_file(reportPath, program);
    tree.chmod("property-report", 0755);
    store("web", "hsts", "false");
    store("api", "hsts", "hidden");
    // Has to come after the value is stored: without the search bit, an owner who is not root
    // could no longer create files in the directory.
    tree.chmod("config/nginx/api", 0600);
    store("--global", "hsts", "platform");
    const auto asNobody = [&](const std::vector<std::string>& args) {
        return test_support::run(test_support::unprivileged(program, args, env()));
    };
    const Outcome apps = asNobody({"--all-apps", "--format=shell", "hsts", "hsts-preload"});
    EXPECT_TRUE(apps.exited(2)) << "shell takes one app: " << apps.describe();
    const Outcome outcome = asNobody({"--all-apps", "hsts", "hsts-preload"});
    EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
    // hsts-preload was never stored for api, but it is warned about as well. Without the search
    // bit the lookup itself is refused, so the program cannot know that the file is absent.
    EXPECT_EQ(outcome.err, warningFor("api", "hsts") + warningFor("api", "hsts-preload"));
    EXPECT_EQ(outcome.out,
              "APP  PROPERTY      SOURCE   VALUE\n"
              "api  hsts          global   platform\n"
              "api  hsts-preload  default  false\n"
              "web  hsts          app      false\n"
              "web  hsts-preload  default  false\n");

    // A directory that can be listed but not searched: what it lists cannot
    // be opened, and what it does not list cannot be looked up either, so
    // every property is unreadable, as the inspector finds it.
    store("docs", "hsts", "hidden");
    const bool owned = geteuid() != 0;  // then the tests' own user owns the tree
    // Both modes give read without search to the user who runs the program. As its owner that user
    // gets the first digit, 6; when root owns the tree, nobody falls under the last digit, 4.
    tree.chmod("config/nginx/docs", owned ? 0600 : 0744);
    const Outcome listed = asNobody({"--app", "docs", "hsts", "hsts-preload"});
    EXPECT_TRUE(listed.exited(0)) << listed.describe();
    EXPECT_EQ(listed.err, warningFor("docs", "hsts") + warningFor("docs", "hsts-preload"));
    const std::string inspector = tree.path("property-inspector");
    std::filesystem::copy_file(report_test::inspectorPath, inspector);
    tree.chmod("property-inspector", 0755);
    const Outcome inspected =
        test_support::run(test_support::unprivileged(inspector, {"--app", "docs", "hsts-preload"}, env()));
    // The inspector is asked for the property that is not stored, the case where a listing alone
    // might suggest "absent". Both programs have to call it unreadable.
    EXPECT_EQ(inspected.err, warningFor("docs", "hsts-preload"));
    tree.chmod("config/nginx/docs", 0755);

    tree.chmod("config/nginx", 0311);  // searchable, not listable, by its owner and by others
    // A host whose apps cannot be listed is no host without apps: status 1
    // in every format.
    const Outcome unlisted = asNobody({"--all-apps", "--format=json"});
    EXPECT_TRUE(unlisted.exited(1)) << unlisted.describe();
    EXPECT_EQ(unlisted.err, " !     Unable to list nginx apps\n");
    // The frame is closed even though the listing failed, so the reader gets a complete document
    // and learns of the failure from the status.
    EXPECT_EQ(unlisted.out, "{\"apps\": [\n]}\n");
    for (const char* format : {"--format=text"}) {
        const Outcome other = asNobody({"--all-apps", format});
        EXPECT_TRUE(other.exited(1)) << format << ": " << other.describe();
        EXPECT_EQ(other.err, " !     Unable to list nginx apps\n");
    }
}

// Directories that can be searched but not listed: each is said, with the
// values read one by one, and the run ends with status 1; for two apps
// two warnings, and for the platform's directory in a platform run too.
TEST_F(Report, EachDirectoryThatCannotBeListedIsSaid) {
    const std::string program = tree.path("property-report");
    std::filesystem::copy_file(reportPath, program);
    tree.chmod("property-report", 0755);
    store("web", "hsts", "false");
    store("api", "hsts", "true");
    store("docs", "hsts", "true");
    store("--global", "hsts-preload", "false");
    tree.chmod("config/nginx/web", 0311);
    tree.chmod("config/nginx/api", 0311);
    // Expects the system's own error text in the line, so the wording is that of the C library for
    // a refused permission.
    const auto unlisted = [&](const std::string& level) {
        return " !     Unable to list \"" + tree.path("config/nginx/" + level) +
               "\" (Permission denied): its values are read one by one\n";
    };
    const Outcome apps = test_support::run(test_support::unprivileged(program, {"--all-apps", "hsts"}, env()));
    EXPECT_TRUE(apps.exited(1)) << apps.describe();
    // Warnings follow the order of the report, api before web, not the order in which the modes
    // were changed. The directory of docs can be listed and is not mentioned.
    EXPECT_EQ(apps.err, unlisted("api") + unlisted("web"));
    EXPECT_EQ(apps.out,
              "APP   PROPERTY  SOURCE   VALUE\n"
              "api   hsts      app      true\n"
              "docs  hsts      app      true\n"
              "web   hsts      app      false\n");
    tree.chmod("config/nginx/web", 0755);
    tree.chmod("config/nginx/api", 0755);
    // The app directories are listable again by now, so the only warning left to expect is the
    // platform's.
    tree.chmod("config/nginx/--global", 0311);
    const Outcome platform = test_support::run(test_support::unprivileged(program, {"hsts-preload"}, env()));
    tree.chmod("config/nginx/--global", 0755);
    EXPECT_TRUE(platform.exited(1)) << platform.describe();
    EXPECT_EQ(platform.err, unlisted("--global"));
    EXPECT_EQ(platform.out, "PROPERTY      SOURCE   VALUE\nhsts-preload  global   false\n");
}

// Output leaves app by app, and the write rules of the inspector hold: a
// closed reader kills by SIGPIPE, a non-blocking one is waited on.
TEST_F(Report, OutputIsStreamedAndWrittenWhole) {
    // Parentheses are needed here, as braces would make a string of two characters. Each value is
    // 307200 bytes and the four make 1228800, far more than a Linux pipe holds by default, so the
    // program meets a full pipe and must carry on after it.
    const std::string large(std::size_t{300} << 10U, 'v');
    for (const char* app : {"a", "b", "c", "d"}) {
        store(app, "nginx-conf-sigil-path", large);
    }
    Invocation slow = program(reportPath, {"--all-apps", "--format=json", "nginx-conf-sigil-path"}, env());
    slow.nonBlocking = true;
    slow.readerDelayMillis = 200;
    slow.slowChunk = 16384;
    slow.slowPauseMicros = 50;
    const Outcome outcome = test_support::run(slow);
    EXPECT_TRUE(outcome.exited(0)) << outcome.err;
    const std::vector<JsonRow> rows = report_test::parseJson(outcome.out, tree.root());
    ASSERT_EQ(rows.size(), 4U);
    for (const JsonRow& row : rows) {
        // Compared as a truth value, so that a failure prints the size and not 300 KiB of text.
        EXPECT_TRUE(row.value == large) << row.value.size();
    }

    // An ignored SIGPIPE is passed on through exec. Death by the signal is expected in that case
    // too, so the program cannot just rely on the disposition it was started with.
    for (const test_support::SigpipeSetup setup :
         {test_support::SigpipeSetup::inherited, test_support::SigpipeSetup::ignored}) {
        Invocation broken = program(reportPath, {"--all-apps"}, env());
        broken.out = test_support::Sink::brokenPipe;
        broken.sigpipe = setup;
        const Outcome killed = test_support::run(broken);
        EXPECT_TRUE(killed.killedBy(SIGPIPE)) << killed.describe();
    }
}

// Output that cannot be written fails the run: one line, status 3, which
// no run that found errors gives; the warnings before it still arrive.
TEST_F(Report, AFailedWriteEndsWithStatusThree) {
    store("web", "hsts", "false");
    // The runs with a report or a check read this level and meet the directory in the way, which
    // puts a warning before the write error. Help and version read no store, so their rows expect
    // the write error alone.
    tree.directory(propertyFile("--global", "hsts-preload"));
    const std::string noSpace = " !     Unable to write to standard output: No space left on device\n";
    const std::string badDescriptor = " !     Unable to write to standard output: Bad file descriptor\n";
    const std::string unreadable = warningFor("--global", "hsts-preload");
    const struct {
        std::vector<std::string> args;
        test_support::Sink out;
        std::string err;
    } cases[] = {
        {{}, test_support::Sink::devFull, unreadable + noSpace},
        {{"--all-apps", "--format=json"}, test_support::Sink::devFull, unreadable + noSpace},
        {{"--app", "web", "--format=shell"}, test_support::Sink::closed, unreadable + badDescriptor},
        {{"--help"}, test_support::Sink::devFull, noSpace},
        {{"--version"}, test_support::Sink::closed, badDescriptor},
        // A check that finds errors (status 1) and cannot say them.
        {{"--check", "--all-apps"}, test_support::Sink::devFull, unreadable + noSpace},
        {{"--check", "--format=prometheus"}, test_support::Sink::closed, unreadable + badDescriptor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        Invocation call = program(reportPath, c.args, env());
        call.out = c.out;
        const Outcome outcome = test_support::run(call);
        EXPECT_TRUE(outcome.exited(3)) << outcome.describe();
        EXPECT_EQ(outcome.err, c.err);
    }
    // A usage error writes nothing to standard output, so nothing fails.
    Invocation usage = program(reportPath, {"--bogus"}, env());
    // Status 2 and not 3: a closed output matters only to a run that has something to write there.
    usage.out = test_support::Sink::closed;
    EXPECT_TRUE(test_support::run(usage).exited(2));
}

// Memory holds one value at a time, not the report: three values that fit
// one by one but not together come out whole under a limit; one that does
// not fit at all is unreadable (a warning and the empty value), and the
// rest of the report is whole.
TEST_F(Report, LargeValuesUnderAMemoryLimit) {
    if (!PROPERTY_INSPECTOR_STATIC_BINARY) {
        GTEST_SKIP() << "address-space limits are tested on the static binary (sanitizers reserve terabytes)";
    }
    constexpr std::size_t mib = std::size_t{1} << 20U;
    // Together the three values take 72 MiB, more than the limit of 64 MiB set below, while each
    // leaves 40 MiB for the rest of the program. Keeping two at once would leave 16 MiB, three
    // cannot fit.
    const std::string a(24 * mib, 'a');
    const std::string b(24 * mib, 'b');
    const std::string c(24 * mib, 'c');
    const std::string controls(8 * mib, '\x01');  // quoted as \x01: four times as long in the table
    store("web", "access-log-format", a);
    store("web", "nginx-conf-sigil-path", b);
    store("web", "x-forwarded-ssl", c);
    store("web", "hsts", controls);
    // Larger than the whole address space allowed, so it cannot be held however little else is in
    // memory.
    store("web", "error-log-path", std::string(96 * mib, 'z'));
    std::string quoted = "\"";
    for (std::size_t i = 0; i < controls.size(); ++i) {
        quoted.append("\\x01");
    }
    quoted.push_back('"');
    // Whether the value stands whole at the end of the line that holds the
    // marker (a plain search for 24 MiB of one byte would take quadratic time).
    const auto valueAfter = [](const std::string& out, const std::string& marker, const std::string& value,
                               const std::string& end) {
        const std::size_t at = out.find(marker);
        // The order of the conditions matters. Once the value has matched, the position after it
        // is known to lie within the output; compare() throws if it starts past the end.
        return at != std::string::npos && out.compare(at + marker.size(), value.size(), value) == 0 &&
               out.compare(at + marker.size() + value.size(), end.size(), end) == 0;
    };
    for (const std::string format : {"text", "json", "shell"}) {
        SCOPED_TRACE(format);
        Invocation limited = program(reportPath, {"--app", "web", "--format", format}, env());
        // Applies to the program under test; the expected strings in this test are larger than
        // that together.
        limited.addressSpaceLimit = 64 * mib;
        const Outcome outcome = test_support::run(limited);
        // Cut to 2000 characters, because the output in a failure message could run to more than
        // 100 MiB.
        EXPECT_TRUE(outcome.exited(0)) << outcome.describe().substr(0, 2000);
        EXPECT_EQ(outcome.err, warningFor("web", "error-log-path"));
        // A line a property; the table's header, the JSON's four of its frame.
        const std::size_t lines = report_test::catalogueSize();
        EXPECT_EQ(static_cast<std::size_t>(std::count(outcome.out.begin(), outcome.out.end(), '\n')),
                  format == "text"   ? lines + 1
                  : format == "json" ? lines + 4
                                     : lines);
        const struct {
            // The two strings below are references, so that the table does not copy values of many
            // MiB. They refer to the strings above, which outlive it.
            const char* property;
            const std::string& value;
            const std::string& shown;
        } rows[] = {{"access-log-format", a, a},
                    {"nginx-conf-sigil-path", b, b},
                    {"x-forwarded-ssl", c, c},
                    {"hsts", controls, quoted}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.property);
            const std::string name = row.property;
            if (format == "text") {
                // Rebuilds the row's start from the column widths: the name is filled up to 25
                // characters and the source to 9. For hsts that is 21 spaces after the name.
                EXPECT_TRUE(valueAfter(outcome.out, "\nweb  " + name + std::string(25 - name.size(), ' ') + "app      ",
                                       row.shown, "\n"));
            } else if (format == "shell") {
                // The shell form keeps control bytes as they are between the quotes, so the raw
                // value is expected even for hsts. None of these values holds a single quote,
                // which would be written differently.
                EXPECT_TRUE(valueAfter(outcome.out, report_test::shellVariable(name) + "='", row.value, "'\n"));
            } else if (row.value != controls) {
                // The control bytes are escaped in JSON and do not stand there raw, so that row is
                // not compared in this format; the line count still covers it.
                EXPECT_TRUE(valueAfter(outcome.out, "{\"property\": \"" + name + "\", \"value\": \"", row.value,
                                       "\", \"source\": \"app\""));
            }
        }
        // Every format has to show the default path for the value that did not fit, as if the app
        // had stored nothing.
        const std::string errorLog = format == "json"   ? "\"property\": \"error-log-path\", \"value\": \"/var/log/"
                                     : format == "text" ? "error-log-path           default  /var/log/"
                                                        : "NGINX_ERROR_LOG_PATH='/var/log/";
        EXPECT_NE(outcome.out.find(errorLog), std::string::npos) << "the unreadable value gives way";
    }
}

// One write per app: never one per line, never all apps at once.
TEST_F(Report, OutputLeavesAppByApp) {
    for (const char* app : {"a", "b", "c", "d"}) {
        store(app, "hsts", app);
    }
    if (!PROPERTY_INSPECTOR_STATIC_BINARY || access("/usr/bin/strace", X_OK) != 0) {
        GTEST_SKIP() << "write calls are counted on the static binary, with strace";
    }
    const std::string trace = tree.path("trace");
    // The trace goes to its own file, so that it does not mix with the program's standard error,
    // and it is limited to write calls.
    Invocation traced =
        program("/usr/bin/strace",
                {"-qq", "-e", "trace=write", "-o", trace, "--", reportPath, "--all-apps", "--format=json"}, env());
    const Outcome counted = test_support::run(traced);
    EXPECT_TRUE(counted.exited(0)) << counted.err;
    // Counts writes to descriptor 1 only; warnings would go to descriptor 2. In grep's basic
    // patterns the parenthesis is an ordinary character.
    const Outcome lines = test_support::run(program("/usr/bin/grep", {"-c", "^write(1,", trace}, {}));
    // Four apps give four writes, so the opening of the JSON frame has to leave with the first app
    // and its end with the last one. A separate write for either would make it five.
    EXPECT_EQ(lines.out, "4\n") << "one write per app";
}

}  // namespace
