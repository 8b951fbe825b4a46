// The check where people already look: colour on a terminal and only
// there, and the GNU form of messages that an editor reads into its list of
// places (Vim's quickfix list, read by Vim itself).
#include <gtest/gtest.h>
#include <unistd.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using report_test::catalogueSize;
using report_test::checked;
using test_support::Invocation;
using test_support::Outcome;

constexpr char scriptPath[] = "/usr/bin/script";
constexpr char vimPath[] = "/usr/bin/vim";
constexpr char red[] = "\x1b[1;31merror\x1b[0m";
constexpr char yellow[] = "\x1b[1;33mwarning\x1b[0m";
constexpr char cyanCode[] = "\x1b[36m[ZN204]\x1b[0m";
constexpr char boldHeader[] = "\x1b[1mAPP";

class Formats : public report_test::StoreTest {
protected:
    void SetUp() override {
        store("web", "proxy-buffering", "yes");
        store("web", "underscore-in-headers", "on");
    }
    // The report with its standard output on a terminal (a pseudo-terminal
    // that script opens), in the environment given.
    Outcome onTerminal(const std::vector<std::string>& args, const std::vector<std::string>& extra) const {
        std::string command = report_test::reportPath;
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        std::vector<std::string> environment = env();
        environment.insert(environment.end(), extra.begin(), extra.end());
        return test_support::run(report_test::program(scriptPath, {"-qefc", command, "/dev/null"}, environment));
    }
};

TEST_F(Formats, ColourOnlyOnATerminalAndAsAsked) {
    if (access(scriptPath, X_OK) != 0) {
        GTEST_SKIP() << "script (util-linux) is not installed";
    }
    const std::vector<std::string> check = {"--check", "--app", "web"};
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        bool terminal;
        bool colored;
    } cases[] = {
        {"a terminal", check, {"TERM=xterm"}, true, true},
        {"a terminal, NO_COLOR", check, {"TERM=xterm", "NO_COLOR=1"}, true, false},
        {"a terminal, NO_COLOR empty", check, {"TERM=xterm", "NO_COLOR="}, true, true},
        {"a dumb terminal", check, {"TERM=dumb"}, true, false},
        {"a terminal, no TERM", check, {}, true, false},
        {"a terminal, never", {"--check", "--app", "web", "--color=never"}, {"TERM=xterm"}, true, false},
        {"a pipe", check, {"TERM=xterm"}, false, false},
        {"a pipe, always", {"--check", "--app", "web", "--color", "always"}, {"TERM=xterm"}, false, true},
        {"a pipe, always, NO_COLOR", {"--check", "--app", "web", "--color=always"}, {"NO_COLOR=1"}, false, true},
        {"a pipe, auto", {"--check", "--app", "web", "--color=auto"}, {"TERM=xterm"}, false, false},
    };
    const Outcome plain = report(check);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        if (c.terminal) {
            outcome = onTerminal(c.args, c.env);
        } else {
            std::vector<std::string> environment = env();
            environment.insert(environment.end(), c.env.begin(), c.env.end());
            outcome = test_support::run(report_test::program(report_test::reportPath, c.args, environment));
        }
        EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
        std::string out = outcome.out;
        // The terminal ends each line with a carriage return too.
        for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at)) {
            out.erase(at, 1);
        }
        EXPECT_EQ(out.find(red) != std::string::npos, c.colored) << out;
        EXPECT_EQ(out.find(yellow) != std::string::npos, c.colored) << out;
        EXPECT_EQ(out.find(cyanCode) != std::string::npos, c.colored) << out;
        if (!c.colored) {
            EXPECT_EQ(out, plain.out);  // without colour, the bytes of old
        }
    }
    // The report's table: its header in bold; JSON and shell never coloured.
    const Outcome table = report({"--app", "web", "--color=always", "hsts"});
    EXPECT_TRUE(table.out.starts_with(boldHeader)) << table.out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check", "--format=json", "--color=always"},
          std::vector<std::string>{"--format=json", "--color=always"},
          std::vector<std::string>{"--format=shell", "--color=always", "--app", "web"},
          std::vector<std::string>{"--check", "--format=gnu", "--color=always", "--app", "web"}}) {
        const Outcome outcome = report(args);
        EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos) << outcome.out;
    }
    const Outcome bad = report({"--check", "--color=sometimes"});
    EXPECT_TRUE(bad.exited(2)) << bad.describe();
    EXPECT_NE(bad.err.find("invalid --color \"sometimes\" (auto, always or never)"), std::string::npos) << bad.err;
}

TEST_F(Formats, GnuMessagesThatVimJumpsTo) {
    store("web", "proxy-read-timeout", "90;");
    store("web", "x-forwarded-proto-value", "\"https\nX-Evil: 1\"");
    const Outcome outcome = report({"--check", "--format=gnu", "--app", "web", "--app", "gone"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    const std::string web = tree.path("config/nginx/web/");
    EXPECT_EQ(outcome.out,
              web +
                  "proxy-buffering:1:1: error: invalid value \"yes\" in proxy_buffering: it must be \"on\" or "
                  "\"off\" (fix: \"on\") [ZN204]\n" +
                  web +
                  "proxy-read-timeout:1:3: error: \"90;\" ends in \";\", the end of a directive, which the "
                  "template writes itself: nginx reads \"90;;\" (nginx: unexpected \";\") (fix: \"90\") [ZN101]\n" +
                  web +
                  "underscore-in-headers:1:1: warning: underscores_in_headers on passes header names with \"_\" "
                  "to the app, where frameworks that fold \"_\" and \"-\" together let a client shadow a header "
                  "that the proxy sets [ZN708]\n" +
                  web +
                  "x-forwarded-proto-value:1:7: error: \"\\\"https\\nX-Evil: 1\\\"\" puts a line end into the "
                  "header value: nginx takes it, and the upstream gets the rest as a header of its own [ZN503]\n"
                  "property-report: warning: gone: no values are stored for gone: every value is the platform's "
                  "[ZN003]\n")
        << outcome.out;
    EXPECT_EQ(outcome.err, "3 errors, 2 warnings, " + checked(catalogueSize() + 6) + "\n");  // the summary, for people

    if (access(vimPath, X_OK) != 0) {
        GTEST_SKIP() << "vim is not installed: apt-get install vim";
    }
    tree.file("problems.txt", outcome.out);
    const std::string list = tree.path("quickfix.txt");
    const Outcome vim = test_support::run(report_test::program(
        vimPath,
        {"-es", "-N", "-u", "NONE", "-i", "NONE", "-c", "cfile " + tree.path("problems.txt"), "-c",
         "call writefile(map(filter(getqflist(), 'v:val.valid'), 'bufname(v:val.bufnr) . \"|\" . v:val.lnum . \"|\" . "
         "v:val.col'), '" +
             list + "')",
         "-c", "qa!"},
        {"PATH=/usr/bin:/bin", "HOME=" + tree.root()}));
    EXPECT_TRUE(vim.exited(0)) << vim.describe();
    const test_support::Outcome listed =
        test_support::run(report_test::program("/bin/cat", {list}, {"PATH=/usr/bin:/bin"}));
    EXPECT_EQ(listed.out, web + "proxy-buffering|1|1\n" + web + "proxy-read-timeout|1|3\n" + web +
                              "underscore-in-headers|1|1\n" + web + "x-forwarded-proto-value|1|7\n")
        << listed.out;
    // Display columns as Vim reads them with %v (its default %c counts
    // bytes): after a tab, on the ";" and not on the byte 10 of the line.
    store("web", "proxy-read-timeout", "\tb;\r");
    const Outcome tabbed = report({"--check", "--format=gnu", "--app", "web", "proxy-read-timeout"});
    tree.file("tabbed.txt", tabbed.out);
    const std::string landed = tree.path("landed.txt");
    const auto landing = [&](const std::string& errorformat) {
        const Outcome jumped = test_support::run(report_test::program(
            vimPath,
            {"-es", "-N", "-u", "NONE", "-i", "NONE", "-c", errorformat, "-c", "cfile " + tree.path("tabbed.txt"), "-c",
             "cfirst", "-c", "call writefile([char2nr(getline('.')[col('.') - 1])], '" + landed + "')", "-c", "qa!"},
            {"PATH=/usr/bin:/bin", "HOME=" + tree.root()}));
        EXPECT_TRUE(jumped.exited(0)) << jumped.describe();
        return test_support::run(report_test::program("/bin/cat", {landed}, {"PATH=/usr/bin:/bin"})).out;
    };
    EXPECT_EQ(landing("set errorformat=%f:%l:%v:\\ %trror:\\ %m,%f:%l:%v:\\ %tarning:\\ %m"), "59\n");  // ';'
    EXPECT_EQ(landing("set errorformat&"), "13\n");  // the carriage return after it
    // The report has no gnu form: it reports no problems.
    const Outcome notCheck = report({"--format=gnu"});
    EXPECT_TRUE(notCheck.exited(2)) << notCheck.describe();
}

// Colour follows standard output alone: on a terminal with standard error
// in a file, coloured; in a file with standard error on a terminal, not.
TEST_F(Formats, ColourByStandardOutputNotStandardError) {
    if (access(scriptPath, X_OK) != 0) {
        GTEST_SKIP() << "script (util-linux) is not installed";
    }
    const std::string file = tree.path("out.txt");
    const std::string errors = tree.path("err.txt");
    const std::string command = std::string(report_test::reportPath) + " --check --app web";
    std::vector<std::string> environment = env();
    environment.emplace_back("TERM=xterm");
    const Outcome toTerminal = test_support::run(
        report_test::program(scriptPath, {"-qefc", command + " 2>" + errors, "/dev/null"}, environment));
    EXPECT_NE(toTerminal.out.find(red), std::string::npos) << toTerminal.out;
    const Outcome toFile =
        test_support::run(report_test::program(scriptPath, {"-qefc", command + " >" + file, "/dev/null"}, environment));
    EXPECT_TRUE(toFile.exited(1)) << toFile.describe();  // the check's errors
    const Outcome written = test_support::run(report_test::program("/bin/cat", {file}, {"PATH=/usr/bin:/bin"}));
    EXPECT_NE(written.out.find("error: "), std::string::npos) << written.out;
    EXPECT_EQ(written.out.find('\x1b'), std::string::npos) << written.out;
}

// Columns as each reader counts them: display columns for editors (tab
// stops every 8, a wide character 2), code points for code scanning; and
// the line, past the first.
TEST_F(Formats, ColumnsInTheUnitOfEachReader) {
    const struct {
        std::string property;
        std::string value;
        std::string gnu;  // LINE:COLUMN
        int sarifLine;
        int sarifColumn;
    } cases[] = {
        {"proxy-read-timeout", "90;", "1:3", 1, 3},
        {"proxy-read-timeout", "\xe6\x97\xa5\xe6\x9c\xac;", "1:5", 1, 3},  // two wide characters
        {"proxy-read-timeout", "\xc3\xa9;", "1:2", 1, 2},
        {"proxy-read-timeout", "\xff;", "1:2", 1, 2},  // a byte that is no UTF-8
        {"proxy-read-timeout", "a\tb;", "1:10", 1, 4},
        {"proxy-read-timeout", "90\n90;", "2:3", 2, 3},
        {"x-forwarded-proto-value", "\"\xe6\x97\xa5\xe6\x9c\xac\nX\"", "1:6", 1, 4},
        {"x-forwarded-proto-value", "\"\tab\nX\"", "1:11", 1, 5},
        {"x-forwarded-proto-value", "\"a\nb\xc3\xa9\nX\"", "1:3", 1, 3},
        // A line end written as nginx's escape: at the backslash.
        {"x-forwarded-proto-value", "\"ab\\nX: 1\"", "1:4", 1, 4},
        {"hsts-max-age", "1\\n", "1:2", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        store("web", c.property, c.value);
        const Outcome gnu = report({"--check", "--format=gnu", "--app", "web", c.property});
        const std::string file = tree.path("config/nginx/web/" + c.property);
        EXPECT_EQ(gnu.out.substr(0, file.size() + c.gnu.size() + 3), file + ":" + c.gnu + ": ") << gnu.out;
        const Outcome sarif = report({"--check", "--format=sarif", "--app", "web", c.property});
        EXPECT_NE(sarif.out.find("\"region\": {\"startLine\": " + std::to_string(c.sarifLine) +
                                 ", \"startColumn\": " + std::to_string(c.sarifColumn) + "}"),
                  std::string::npos)
            << sarif.out;
        EXPECT_NE(sarif.out.find("\"columnKind\": \"unicodeCodePoints\""), std::string::npos);
    }
}

// What code-scanning services read of a SARIF log beyond its schema: a
// fingerprint of its own for each result, also where the fields of two
// differ only in where one ends and the next begins; a fix that replaces
// the whole stored value, whatever its own length; a retired rule not
// enabled; paths percent-encoded byte by byte; a relative library root
// read from the working directory.
TEST_F(Formats, SarifThatScannersRead) {
    store("x", "hsts", "hstsy");
    store("xhsts", "hsts", "y");
    store("\xc3\xa9t\xc3\xa9", "hsts", "yes");
    const Outcome sarif = report({"--check", "--format=sarif", "--all-apps", "hsts", "proxy-buffering"});
    EXPECT_TRUE(sarif.exited(1)) << sarif.describe();
    std::vector<std::string> prints;
    static const std::regex print("\"propertyFinding/v1\": \"([0-9a-f]{16})\"");
    for (std::sregex_iterator it(sarif.out.begin(), sarif.out.end(), print), end; it != end; ++it) {
        prints.push_back((*it)[1]);
    }
    // web's proxy-buffering, and the hsts of x, xhsts and été.
    ASSERT_EQ(prints.size(), 4U) << sarif.out;
    EXPECT_EQ(std::set<std::string>(prints.begin(), prints.end()).size(), prints.size()) << sarif.out;
    // "yes" (3 bytes) replaced whole by "on".
    EXPECT_NE(sarif.out.find("\"deletedRegion\": {\"byteOffset\": 0, \"byteLength\": 3}, \"insertedContent\": "
                             "{\"text\": \"on\"}"),
              std::string::npos)
        << sarif.out;
    EXPECT_NE(sarif.out.find("config/nginx/%C3%A9t%C3%A9/hsts\""), std::string::npos) << sarif.out;
    const auto ruleOf = [&](const std::string& code) {
        const std::size_t at = sarif.out.find("{\"id\": \"" + code + "\"");
        return at == std::string::npos ? std::string() : sarif.out.substr(at, sarif.out.find('\n', at) - at);
    };
    EXPECT_NE(ruleOf("ZN415").find("\"defaultConfiguration\": {\"level\": \"warning\", \"enabled\": false}"),
              std::string::npos)
        << ruleOf("ZN415");
    EXPECT_EQ(ruleOf("ZN204").find("\"enabled\""), std::string::npos) << ruleOf("ZN204");
    // A relative root: the path from the working directory, its base PWD.
    test_support::Invocation relative =
        report_test::program(report_test::reportPath, {"--check", "--format=sarif", "--app", "web", "proxy-buffering"},
                             {"ZUVRA_LIB_ROOT=.", "PATH=/usr/bin:/bin"});
    relative.cwd = tree.root();
    const Outcome fromHere = test_support::run(relative);
    EXPECT_NE(fromHere.out.find("{\"uri\": \"config/nginx/web/proxy-buffering\", \"uriBaseId\": \"PWD\"}"),
              std::string::npos)
        << fromHere.out;
    EXPECT_NE(fromHere.out.find(
                  "\"PWD\": {\"description\": {\"text\": \"the working directory of the run: " + tree.root() + "\"}}"),
              std::string::npos)
        << fromHere.out;
}

// A misspelt file is about that file, in every format.
TEST_F(Formats, AStrayFileNamesItself) {
    store("web", "proxy-read-timout", "5s");
    const std::string file = tree.path("config/nginx/web/proxy-read-timout");
    const Outcome json = report({"--check", "--format=json", "--app", "web", "proxy-read-timeout"});
    EXPECT_NE(json.out.find("\"code\": \"ZN012\", \"fix\": null, \"file\": \"" + file + "\""), std::string::npos)
        << json.out;
    const Outcome gnu = report({"--check", "--format=gnu", "--app", "web", "proxy-read-timeout"});
    EXPECT_EQ(gnu.out, file + ":1:1: warning: the file \"proxy-read-timout\" in \"" + tree.path("config/nginx/web") +
                           "\" is read by neither the platform nor nginx: did you mean proxy-read-timeout? [ZN012]\n")
        << gnu.out;
    const Outcome sarif = report({"--check", "--format=sarif", "--app", "web", "proxy-read-timeout"});
    const std::string uri = file.substr(1);  // from the root of the file system
    EXPECT_NE(sarif.out.find("{\"uri\": \"" + uri + "\", \"uriBaseId\": \"ROOT\"}"), std::string::npos) << sarif.out;
}

}  // namespace
