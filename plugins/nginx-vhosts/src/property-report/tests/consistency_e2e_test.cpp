// The report against the inspector: on random small stores, every value,
// source and stored value in the report's JSON, its shell lines and its
// warnings agree with what the built inspector gives for the same app and
// property, run by run. The report lists each level's directory once; what
// changes between that listing and the reads behaves as a change between
// the inspector's status query and its open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using report_test::inspectorPath;
using report_test::JsonRow;
using report_test::program;
using report_test::reportPath;
using test_support::Outcome;
using test_support::propertyFile;
using test_support::TempTree;

const std::vector<std::string>& appPool() {
    static const std::vector<std::string> apps = {
        "web", "a b", "it's", "say \"x\"", "new\nline", "\xff\xfe", "\xc3\xa9t\xc3\xa9", "-dash", "tab\there", "~"};
    return apps;
}

const std::vector<std::string>& valuePool() {
    static const std::vector<std::string> values = {
        "",  "\n",         "60s",   "two\nlines\n", "\xff\xfe", std::string("a\0b", 3),
        "'", "\"quoted\"", " pad ", "\\",           "\x1b[0m",  "\xc3\xa9"};
    return values;
}

// What a random store holds, and the files in it that cannot be read.
struct Store {
    std::vector<std::string> apps;
    std::set<std::pair<std::string, std::string>> unreadable;  // (level, property)
};

// A random store: some apps, each property absent, a value from the pool,
// a directory or a FIFO where the file should be, a link to a value or one
// that leads nowhere, at each level; --global sometimes absent altogether.
// cppcheck-suppress constParameter ; drawing a number changes the generator
Store makeStore(const TempTree& tree, std::mt19937& random, const std::vector<std::string>& names) {
    Store store;
    for (const std::string& app : appPool()) {
        if (random() % 3 == 0) {
            store.apps.push_back(app);
        }
    }
    std::vector<std::string> levels = store.apps;
    if (random() % 4 != 0) {
        levels.emplace_back("--global");
    }
    tree.file("target", "linked value");
    for (const std::string& level : levels) {
        tree.directory("config/nginx/" + level);
        for (const std::string& property : names) {
            const std::string file = propertyFile(level, property);
            const unsigned roll = random() % 14;
            if (roll < 6) {
                continue;  // absent
            }
            if (roll == 6) {
                tree.directory(file);
                store.unreadable.emplace(level, property);
            } else if (roll == 7) {
                EXPECT_EQ(mkfifo(tree.path(file).c_str(), 0644), 0);
                store.unreadable.emplace(level, property);
            } else if (roll == 8) {
                tree.link(file, tree.path("target"));
            } else if (roll == 9) {
                tree.link(file, tree.path("nowhere"));  // absent, as its status query says
            } else {
                tree.file(file, valuePool()[random() % valuePool().size()]);
            }
        }
    }
    return store;
}

std::vector<std::string> warningLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> catalogueNames(const std::vector<std::string>& env) {
    // The platform level in JSON lists every property in catalogue order.
    const Outcome platform = test_support::run(program(reportPath, {"--format=json"}, env));
    TempTree scratch;
    const std::vector<JsonRow> rows = report_test::parseJson(platform.out, scratch.root());
    std::vector<std::string> names(rows.size());
    std::transform(rows.begin(), rows.end(), names.begin(), [](const JsonRow& row) { return row.property; });
    return names;
}

TEST(Consistency, ReportAgreesWithTheInspectorOnRandomStores) {
    // A fixed seed, so that a failing store can be made again.
    std::mt19937 random(20261216);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    for (int round = 0; round < 3; ++round) {
        TempTree tree;
        const std::vector<std::string> env = {"ZUVRA_LIB_ROOT=" + tree.root(), "PATH=/usr/bin:/bin"};
        const std::vector<std::string> names = catalogueNames(env);
        ASSERT_EQ(names.size(), report_test::catalogueSize());
        const Store store = makeStore(tree, random, names);
        const std::vector<std::string>& apps = store.apps;
        SCOPED_TRACE("round " + std::to_string(round) + " with " + std::to_string(apps.size()) + " apps");

        const Outcome json = test_support::run(program(reportPath, {"--all-apps", "--format=json"}, env));
        ASSERT_TRUE(json.exited(0)) << json.describe();
        const std::vector<JsonRow> rows = report_test::parseJson(json.out, tree.root());
        ASSERT_EQ(rows.size(), apps.size() * names.size());

        std::set<std::string> inspectorWarnings;
        const auto inspect = [&](const std::vector<std::string>& args) {
            const Outcome outcome = test_support::run(program(inspectorPath, args, env));
            EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
            for (const std::string& line : warningLines(outcome.err)) {
                inspectorWarnings.insert(line);
            }
            return outcome.out;
        };
        std::set<std::string> sortedApps(apps.begin(), apps.end());
        std::size_t index = 0;
        for (const std::string& app : sortedApps) {
            for (const std::string& property : names) {
                const JsonRow& row = rows[index++];
                SCOPED_TRACE(::testing::Message() << "app [" << app << "] " << property);
                ASSERT_EQ(row.app, app);
                ASSERT_EQ(row.property, property);
                const std::string computed = inspect({"--computed", "--app", app, property});
                const std::string own = inspect({"--app", app, property});
                const std::string platform = inspect({"--global", "--app", app, property});
                EXPECT_EQ(row.value, computed);
                if (row.appValue) {
                    EXPECT_EQ(*row.appValue, own);
                } else {
                    EXPECT_EQ(own, "");
                }
                if (row.globalValue) {
                    EXPECT_EQ(*row.globalValue, platform);
                } else {
                    EXPECT_EQ(row.defaultValue, platform);
                }
                const std::string source = !own.empty() ? "app" : row.globalValue ? "global" : "default";
                EXPECT_EQ(row.source, source);
            }
        }
        // One warning per unreadable file, the same lines as the inspector's:
        // every platform-wide file first (the report reads them all, once,
        // also those that an app's own value overrides), then each app's in
        // turn, each level in catalogue order.
        const std::vector<std::string> reported = warningLines(json.err);
        std::string expectedErr;
        for (const std::string& property : names) {
            if (store.unreadable.count({"--global", property}) > 0 && !sortedApps.empty()) {
                expectedErr.append(" !     Unable to read nginx property --global.").append(property).append("\n");
            }
        }
        for (const std::string& app : sortedApps) {
            for (const std::string& property : names) {
                if (store.unreadable.count({app, property}) > 0) {
                    expectedErr.append(" !     Unable to read nginx property ").append(app).append(".");
                    expectedErr.append(property).append("\n");
                }
            }
        }
        EXPECT_EQ(json.err, expectedErr);
        std::set<std::string> appWarnings(reported.begin(), reported.end());
        for (const std::string& line : inspectorWarnings) {
            EXPECT_EQ(appWarnings.count(line), 1U) << "the inspector warned, the report did not: " << line;
        }

        // The shell form of each app holds the same values.
        for (const std::string& app : sortedApps) {
            SCOPED_TRACE("shell, app [" + app + "]");
            const Outcome shell = test_support::run(program(reportPath, {"--format=shell", "--app", app}, env));
            std::string expected;
            bool leftOut = false;
            for (const JsonRow& row : rows) {
                if (row.app != app) {
                    continue;
                }
                if (row.value.find('\0') != std::string::npos) {
                    leftOut = true;
                    continue;
                }
                // As $(...) gives it: without its trailing line feeds.
                std::string received = row.value;
                received.erase(received.find_last_not_of('\n') + 1);
                expected.append(report_test::shellVariable(row.property)).append("='");
                for (const char c : received) {
                    expected.append(c == '\'' ? std::string("'\\''") : std::string(1, c));
                }
                expected.append("'\n");
            }
            EXPECT_EQ(shell.out, expected);
            EXPECT_TRUE(shell.exited(leftOut ? 1 : 0)) << shell.describe();

            // A script that reads each value with $(property-inspector ...)
            // and one that evaluates the report get the same variables.
            const std::string file = tree.path("app.sh");
            tree.file("app.sh", shell.out);
            std::string script = "eval \"$(cat \"$1\")\"\n";
            for (const JsonRow& row : rows) {
                if (row.app != app || row.value.find('\0') != std::string::npos) {
                    continue;
                }
                const std::string variable = report_test::shellVariable(row.property);
                script.append("v=$(\"$3\" --computed --app \"$2\" ").append(row.property).append(" 2>/dev/null)\n");
                script.append("[ \"$v\" = \"$").append(variable).append("\" ] || echo \"differs: ");
                script.append(row.property).append("\"\n");
            }
            for (const char* shellPath : {"/bin/bash", "/bin/dash"}) {
                SCOPED_TRACE(shellPath);
                const Outcome sourced = test_support::run(
                    program(shellPath, {"-c", script, "sh", file, app, report_test::inspectorPath}, env));
                EXPECT_TRUE(sourced.exited(0)) << sourced.describe();
                EXPECT_EQ(sourced.out, "");
            }
        }
    }
}

// The listing of an app's directory is held back (strace delays the
// return of the system call) while the test changes the directory: a file
// removed, one replaced by a directory, one by a FIFO, one added. What the
// listing held and is gone or changed is unreadable, as between the
// inspector's status query and its open; what it lacked is not stored.
TEST(Consistency, ChangesAfterTheListingBehaveAsAfterAStatusQuery) {
    if (!PROPERTY_INSPECTOR_STATIC_BINARY || access("/usr/bin/strace", X_OK) != 0) {
        GTEST_SKIP() << "the listing is held back with strace, on the static binary";
    }
    TempTree tree;
    const std::vector<std::string> env = {"ZUVRA_LIB_ROOT=" + tree.root(), "PATH=/usr/bin:/bin"};
    tree.file(propertyFile("--global", "hsts"), "platform");
    for (const char* property : {"hsts", "hsts-preload", "proxy-buffering", "proxy-read-timeout"}) {
        tree.file(propertyFile("web", property), "own");
    }
    // The third listing call is the app's: the first two list the platform.
    const test_support::Invocation held =
        program("/usr/bin/strace",
                {"-qq", "-o", "/dev/null", "-e", "trace=getdents64", "-e",
                 "inject=getdents64:delay_exit=1500000:when=3", "--", reportPath, "--format=json", "--app", "web",
                 "hsts", "hsts-preload", "proxy-buffering", "proxy-read-timeout", "client-max-body-size"},
                env);
    std::thread change([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::filesystem::remove(tree.path(propertyFile("web", "hsts")));
        std::filesystem::remove(tree.path(propertyFile("web", "hsts-preload")));
        tree.directory(propertyFile("web", "hsts-preload"));
        std::filesystem::remove(tree.path(propertyFile("web", "proxy-buffering")));
        mkfifo(tree.path(propertyFile("web", "proxy-buffering")).c_str(), 0644);
        tree.file(propertyFile("web", "client-max-body-size"), "new");
    });
    const Outcome outcome = test_support::run(held);
    change.join();
    ASSERT_TRUE(outcome.exited(0)) << outcome.describe();
    EXPECT_EQ(outcome.err,
              " !     Unable to read nginx property web.hsts\n"
              " !     Unable to read nginx property web.hsts-preload\n"
              " !     Unable to read nginx property web.proxy-buffering\n");
    const std::vector<JsonRow> rows = report_test::parseJson(outcome.out, tree.root());
    ASSERT_EQ(rows.size(), 5U);
    const struct {
        std::optional<std::string> appValue;
        std::string value;
    } expected[] = {{"", "platform"}, {"", "false"}, {"", "on"}, {"own", "own"}, {std::nullopt, "1m"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].property);
        EXPECT_EQ(rows[i].appValue, expected[i].appValue);
        EXPECT_EQ(rows[i].value, expected[i].value);
    }
}

}  // namespace
