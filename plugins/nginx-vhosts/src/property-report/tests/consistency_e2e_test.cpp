// The report against the inspector: on random small stores, every value,
// source and stored value in the report's JSON, its shell lines and its
// warnings agree with what the built inspector gives for the same app and
// property, run by run.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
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

// A random store: some apps, each property absent, a value from the pool or
// a directory where the file should be, at each level; --global sometimes
// absent altogether.
// cppcheck-suppress constParameter ; drawing a number changes the generator
std::vector<std::string> makeStore(const TempTree& tree, std::mt19937& random, const std::vector<std::string>& names) {
    std::vector<std::string> apps;
    for (const std::string& app : appPool()) {
        if (random() % 3 == 0) {
            apps.push_back(app);
        }
    }
    std::vector<std::string> levels = apps;
    if (random() % 4 != 0) {
        levels.emplace_back("--global");
    }
    for (const std::string& level : levels) {
        tree.directory("config/nginx/" + level);
        for (const std::string& property : names) {
            const unsigned roll = random() % 10;
            if (roll < 5) {
                continue;  // absent
            }
            if (roll == 5) {
                tree.directory(propertyFile(level, property));
            } else {
                tree.file(propertyFile(level, property), valuePool()[random() % valuePool().size()]);
            }
        }
    }
    return apps;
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
        ASSERT_EQ(names.size(), 22U);
        const std::vector<std::string> apps = makeStore(tree, random, names);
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
        // One warning per unreadable file, the same lines as the inspector's.
        const std::vector<std::string> reported = warningLines(json.err);
        EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()), inspectorWarnings);
        EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()).size(), reported.size()) << json.err;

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
                expected.append(report_test::shellVariable(row.property)).append("='");
                for (const char c : row.value) {
                    expected.append(c == '\'' ? std::string("'\\''") : std::string(1, c));
                }
                expected.append("'\n");
            }
            EXPECT_EQ(shell.out, expected);
            EXPECT_TRUE(shell.exited(leftOut ? 1 : 0)) << shell.describe();
        }
    }
}

}  // namespace
