// property-report --check --with and --without as users run them: on random
// small stores, what a change brings is what the check finds with the change
// stored minus what it finds without it, and what it removes is the other
// difference; then a table of the cases that a set command and an operator
// meet, the usage errors, and a store that is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// A problem as the check's text names it: app, property and code.
using Key = std::tuple<std::string, std::string, std::string>;
using Keys = std::multiset<Key>;

// A problem line, read.
struct Line {
    Key key;
    std::string source;
    bool error = false;
    std::string message;
};

struct Text {
    Keys problems;
    std::vector<std::string> lines;  // the problem lines
    std::vector<Line> read;          // the same, read
    std::string summary;
    // In a change's run: the entries of a whole level or of the store,
    // shown though they are there with the change and without it.
    Keys context;
};

Text readText(const std::string& out, bool change = false) {
    Text text;
    std::istringstream in(out);
    static const std::regex line(R"(^(\S+) (\S+) (\S+): (error|warning)(?: \(blocking\))?: (.*) \[(ZN[0-9]+)\]$)");
    for (std::string each; std::getline(in, each);) {
        std::smatch match;
        static const std::regex reach(R"(^\S+: taken by .*; kept by .*$)");
        if (change && std::regex_match(each, reach)) {
            continue;  // how far a platform-wide change reaches
        }
        if (std::regex_match(each, match, line) && change && match[2] == "-") {
            text.context.insert({match[1], match[2], match[6]});
        } else if (std::regex_match(each, match, line)) {
            text.problems.insert({match[1], match[2], match[6]});
            text.lines.push_back(each);
            text.read.push_back({{match[1], match[2], match[6]}, match[3], match[4] == "error", match[5]});
        } else {
            EXPECT_TRUE(text.summary.empty()) << "a second summary: " << each;
            text.summary = each;
        }
    }
    return text;
}

Keys minus(const Keys& from, const Keys& taken) {
    Keys left = from;
    for (const Key& key : taken) {
        const auto found = left.find(key);
        if (found != left.end()) {
            left.erase(found);
        }
    }
    return left;
}

std::string describe(const Keys& keys) {
    std::string text;
    for (const auto& [app, property, code] : keys) {
        text.append(app).append(" ").append(property).append(" ").append(code).append("\n");
    }
    return text;
}

// A store described: what each level holds for each property; a missing
// entry is absent, nullopt is a directory in the file's place.
using Entry = std::optional<std::string>;
using Store = std::map<std::pair<std::string, std::string>, Entry>;

void write(const TempTree& tree, const Store& store, const std::vector<std::string>& levels) {
    for (const std::string& level : levels) {
        tree.directory("config/nginx/" + level);
    }
    for (const auto& [place, entry] : store) {
        const std::string file = propertyFile(place.first, place.second);
        if (entry) {
            tree.file(file, *entry);
        } else {
            tree.directory(file);
        }
    }
}

// Values good and bad for each member of the rules between values, and a
// few for values judged alone.
const std::vector<std::pair<std::string, std::vector<std::string>>>& pools() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> values = {
        {"proxy-buffer-size", {"4k", "16k", "8k", "1g", "", "\n", "32k\n"}},
        {"proxy-buffers", {"8 4k", "4 8k", "2 16k", "1 4k", "8 0k", "8x4k"}},
        {"proxy-busy-buffers-size", {"8k", "16k", "32k", "abc", "64k"}},
        {"access-log-path", {"off", "/var/log/nginx/x.log", "syslog:server=127.0.0.1", "/var/log/nginx/$host.log"}},
        {"access-log-format", {"combined", "combined buffer=32k", "", "combined nope"}},
        {"hsts", {"true", "false", "yes"}},
        {"hsts-include-subdomains", {"true", "false"}},
        {"hsts-max-age", {"31536000", "0", "abc", "15724800"}},
        {"hsts-preload", {"true", "false"}},
        {"proxy-buffering", {"on", "yes"}},
        {"client-max-body-size", {"1m", "10MB"}},
    };
    return values;
}

// cppcheck-suppress constParameter ; drawing a number changes the generator
const std::string& pick(std::mt19937& random, const std::vector<std::string>& from) {
    return from[random() % from.size()];
}

Outcome check(const TempTree& tree, std::vector<std::string> args) {
    args.insert(args.begin(), "--check");
    return test_support::run(program(reportPath, args, {"ZUVRA_LIB_ROOT=" + tree.root(), "PATH=/usr/bin:/bin"}));
}

// "... A already there, R removed, V values checked".
std::pair<int, int> alreadyAndRemoved(const std::string& summary) {
    static const std::regex counts(
        R"(, ([0-9]+) already there(?: \([^)]*\))?, ([0-9]+) removed, [0-9]+ values? checked$)");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(summary, match, counts)) << summary;
    return match.empty() ? std::pair{-1, -1} : std::pair{std::stoi(match[1]), std::stoi(match[2])};
}

std::string valuesChecked(const std::string& summary) {
    static const std::regex checked(R"(([0-9]+ values? checked)$)");
    std::smatch match;
    return std::regex_search(summary, match, checked) ? std::string(match[1]) : summary;
}

// A problem line with its sources unnamed: "given" is "app" or "global"
// once the change is stored.
std::string sourceless(const std::string& line) {
    static const std::regex source(R"(^(\S+ \S+) \S+:)");
    static const std::regex quoted(R"(\((app|global|given|default)\))");
    return std::regex_replace(std::regex_replace(line, source, "$1 ?:"), quoted, "(?)");
}

TEST(Change, BringsWhatTheStoredChangeAddsAndRemovesTheRest) {
    std::mt19937 random(20261217);  // NOLINT(cert-msc32-c,cert-msc51-cpp): a fixed seed makes a failure again
    const std::vector<std::string> apps = {"web", "api"};
    for (int round = 0; round < 60; ++round) {
        // The store: the platform and two apps; a third app that is named
        // but has no directory.
        Store store;
        for (const std::string& level : {std::string("--global"), apps[0], apps[1]}) {
            for (const auto& [property, values] : pools()) {
                const unsigned roll = random() % 10;
                if (roll < 5) {
                    continue;
                }
                store[{level, property}] = roll == 5 ? Entry() : Entry(pick(random, values));
            }
        }
        // The run's level and the change.
        const unsigned mode = random() % 3;  // the platform, every app, or apps named
        std::vector<std::string> levelArgs;
        std::vector<std::string> changedLevels = {"--global"};
        if (mode == 1) {
            levelArgs = {"--all-apps"};
        } else if (mode == 2) {
            changedLevels = {apps[random() % 2]};
            if (random() % 2 == 0) {
                changedLevels.emplace_back("new");
            }
            for (const std::string& app : changedLevels) {
                levelArgs.insert(levelArgs.end(), {"--app", app});
            }
        }
        std::vector<std::string> changeArgs;
        Store changed = store;
        std::vector<std::string> changedNames;
        // The properties whose value the change sets where it applies: at
        // an app only a value that is not empty, which gives way to the
        // platform's.
        std::set<std::string> setNames;
        const int count = 1 + static_cast<int>(random() % 2);
        for (int i = 0; i < count; ++i) {
            const auto& [property, values] = pools()[random() % pools().size()];
            if (std::find(changedNames.begin(), changedNames.end(), property) != changedNames.end()) {
                continue;
            }
            changedNames.push_back(property);
            const bool removing = random() % 4 == 0;
            const std::string value = pick(random, values);
            std::string arg = removing ? "--without=" : "--with=";
            arg.append(property);
            if (!removing) {
                arg.append("=").append(value);
            }
            changeArgs.push_back(std::move(arg));
            if (!removing && (mode != 2 || !value.empty())) {
                setNames.insert(property);
            }
            for (const std::string& level : changedLevels) {
                if (removing) {
                    changed.erase({level, property});
                } else {
                    changed[{level, property}] = value;
                }
            }
        }
        std::string trace;
        for (const std::string& arg : levelArgs) {
            trace += arg + " ";
        }
        for (const std::string& arg : changeArgs) {
            trace += arg + " ";
        }
        SCOPED_TRACE("round " + std::to_string(round) + ": " + trace);

        TempTree before;
        TempTree after;
        TempTree given;
        write(before, store, {"--global", apps[0], apps[1]});
        write(given, store, {"--global", apps[0], apps[1]});
        write(after, changed, {"--global", apps[0], apps[1]});

        const Outcome stored = check(before, levelArgs);
        const Outcome storedChange = check(after, levelArgs);
        std::vector<std::string> args = levelArgs;
        args.insert(args.end(), changeArgs.begin(), changeArgs.end());
        const Outcome judged = check(given, args);
        const Text without = readText(stored.out);
        const Text with = readText(storedChange.out);
        const Text brought = readText(judged.out, true);

        // A level's entry is shown, not brought: it is there on both sides.
        const Keys levelEntries = [&] {
            Keys both;
            for (const Key& key : with.problems) {
                if (std::get<1>(key) == "-" && without.problems.count(key) > 0) {
                    both.insert(key);
                }
            }
            return both;
        }();
        // An app with no directory keeps its entry when the change would
        // store its first value: the name may be mistyped.
        const bool storesValue = std::any_of(changeArgs.begin(), changeArgs.end(),
                                             [](const std::string& arg) { return arg.starts_with("--with="); });
        Keys kept;
        if (storesValue && std::find(changedLevels.begin(), changedLevels.end(), "new") != changedLevels.end()) {
            kept.insert({"new", "-", "ZN003"});
        }
        // An error about a value that the change sets is the change's,
        // brought with it or removed by it, whatever the other side holds:
        // one of that value itself, or of a rule between values ("with A
        // ..., B ...") that names it as it applies there.
        const auto aboutSet = [&](const Line& line, bool changedStore) {
            const std::string& app = std::get<0>(line.key);
            const std::string& property = std::get<1>(line.key);
            if (!line.error || property == "-") {
                return false;
            }
            const bool atApps = mode == 2;
            if (atApps && std::find(changedLevels.begin(), changedLevels.end(), app) == changedLevels.end()) {
                return false;
            }
            // Where a member's value comes from when it is one given: an
            // app's own at a changed app, the platform's elsewhere.
            const auto givenHere = [&](const std::string& source) {
                if (app == "-" || (atApps && !changedStore)) {
                    return true;
                }
                return atApps ? source == "app" : source != "app";
            };
            if (setNames.count(property) > 0 && givenHere(line.source)) {
                return true;
            }
            if (!line.message.starts_with("with ")) {
                return false;
            }
            static const std::regex member(R"(([a-z0-9-]+) "(?:[^"\\]|\\.)*" \((app|global|default)\))");
            for (std::sregex_iterator it(line.message.begin(), line.message.end(), member), end; it != end; ++it) {
                if (setNames.count((*it)[1]) > 0 && givenHere((*it)[2])) {
                    return true;
                }
            }
            return false;
        };
        const auto split = [&](const Text& text, bool changedStore) {
            std::pair<Keys, Keys> setAndRest;
            for (const Line& line : text.read) {
                (aboutSet(line, changedStore) ? setAndRest.first : setAndRest.second).insert(line.key);
            }
            return setAndRest;
        };
        const auto [setWith, restWith] = split(with, true);
        const auto [setWithout, restWithout] = split(without, false);
        Keys expected = minus(restWith, restWithout);
        expected.insert(setWith.begin(), setWith.end());
        EXPECT_EQ(describe(brought.problems), describe(expected)) << judged.out;
        EXPECT_EQ(describe(brought.context), describe([&] {
                      Keys all = levelEntries;
                      all.insert(kept.begin(), kept.end());
                      return all;
                  }()))
            << judged.out;
        Keys removed = minus(restWithout, restWith);
        removed.insert(setWithout.begin(), setWithout.end());
        removed = minus(removed, kept);
        const auto [already, removedCount] = alreadyAndRemoved(brought.summary);
        EXPECT_EQ(removedCount, static_cast<int>(removed.size())) << describe(removed) << judged.out;
        EXPECT_EQ(already, static_cast<int>(restWith.size() - minus(restWith, restWithout).size() + kept.size()))
            << judged.out;
        EXPECT_EQ(valuesChecked(brought.summary), valuesChecked(with.summary));
        const bool bringsError = std::any_of(brought.lines.begin(), brought.lines.end(), [](const std::string& line) {
            return line.find(": error: ") != std::string::npos;
        });
        EXPECT_TRUE(judged.exited(bringsError ? 1 : 0)) << judged.describe();
        // The lines brought are those of the check of the stored change,
        // but for the name of a given value's source.
        Keys normalizedWith;
        for (const std::string& line : with.lines) {
            normalizedWith.insert({sourceless(line), "", ""});
        }
        for (const std::string& line : brought.lines) {
            if (line.find(" - -: ") != std::string::npos) {
                continue;  // a level's entry, whose message may say what the change would make of it
            }
            EXPECT_EQ(normalizedWith.count({sourceless(line), "", ""}), 1U) << line << "\nnot among\n"
                                                                            << storedChange.out;
        }
    }
}

class ChangeTable : public report_test::StoreTest {
protected:
    // Every file of the store with its bytes, to show that nothing moved.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root())) {
            std::string bytes;
            if (entry.is_regular_file()) {
                FILE* file = std::fopen(entry.path().c_str(), "rb");
                EXPECT_NE(file, nullptr) << entry.path();
                if (file == nullptr) {
                    continue;
                }
                for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
                    bytes += static_cast<char>(c);
                }
                (void)std::fclose(file);
            }
            all[entry.path().string()] = bytes;
        }
        return all;
    }
};

TEST_F(ChangeTable, WhatAChangeBringsAndRemoves) {
    store("docs", "proxy-buffering", "yes\n");
    store("web", "proxy-busy-buffers-size", "8k");
    store("--global", "proxy-busy-buffers-size", "16k");
    store("--global", "hsts", "false");
    tree.directory("config/nginx/api");
    const std::map<std::string, std::string> untouched = files();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const std::vector<Case> cases = {
        // A bad value for an app: its error, its fix, the source given.
        {{"--app", "web", "--with", "client-max-body-size=10MB"},
         1,
         "web client-max-body-size given: error: \"10MB\" is not a size nginx can hold: digits, then k or m (or g "
         "for this directive) (nginx: invalid value) (fix: \"10m\") [ZN201]\n"
         "the change brings 1 error, 0 warnings, 0 already there, 0 removed, " +
             checked(catalogueSize()) + "\n"},
        // A good value beside an error that the store already has.
        {{"--app", "docs", "--with=client-max-body-size=2m"},
         0,
         "the change brings no problems, 1 already there, 0 removed, " + checked(catalogueSize()) + "\n"},
        // A change that mends the error.
        {{"--app", "docs", "--with", "proxy-buffering=on"},
         0,
         "the change brings no problems, 0 already there, 1 removed, " + checked(catalogueSize()) + "\n"},
        // The empty value at an app gives way to the platform: its ZN204 goes.
        {{"--app", "docs", "--with", "proxy-buffering="},
         0,
         "the change brings no problems, 0 already there, 1 removed, " + checked(catalogueSize()) + "\n"},
        // A platform-wide change that breaks one app's own buffer value:
        // named with --all-apps, silent at the platform level alone.
        {{"--all-apps", "--with", "proxy-buffer-size=16k"},
         1,
         "web proxy-busy-buffers-size app: error: with proxy-buffer-size \"16k\" (given), proxy-buffers \"8 4k\" "
         "(default) and proxy-busy-buffers-size \"8k\" (app), nginx refuses the configuration: "
         "proxy_busy_buffers_size must be equal to or greater than the larger of proxy_buffer_size and one of the "
         "proxy_buffers (set with it: --app web --with proxy-buffer-size=8k) [ZN207]\n"
         "proxy-buffer-size: taken by 3 apps: api, docs, web; kept by no app\n"
         "the change brings 1 error, 0 warnings, 1 already there, 0 removed, " +
             checked(catalogueSize() + 8) + "\n"},
        {{"--with", "proxy-buffer-size=16k"},
         0,
         "the change brings no problems, 0 already there, 0 removed, " + checked(catalogueSize()) + "\n"},
        // --without exposes an app to the platform's value.
        {{"--app", "web", "--without", "proxy-busy-buffers-size", "--with", "proxy-buffer-size=32k"},
         1,
         "web proxy-buffer-size given: error: with proxy-buffer-size \"32k\" (given), proxy-buffers \"8 4k\" "
         "(default) and proxy-busy-buffers-size \"16k\" (global), nginx refuses the configuration: "
         "proxy_busy_buffers_size must be equal to or greater than the larger of proxy_buffer_size and one of the "
         "proxy_buffers (set with it: --with proxy-busy-buffers-size=32k --with 'proxy-buffers=8 8k') [ZN207]\n"
         "the change brings 1 error, 0 warnings, 0 already there, 0 removed, " +
             checked(catalogueSize()) + "\n"},
        // A bad value in place of another of the same rule is the change's
        // error all the same: storing it would store a value nginx rejects.
        {{"--app", "docs", "--with", "proxy-buffering=maybe"},
         1,
         "docs proxy-buffering given: error: invalid value \"maybe\" in proxy_buffering: it must be \"on\" or "
         "\"off\" [ZN204]\n"
         "the change brings 1 error, 0 warnings, 0 already there, 1 removed, " +
             checked(catalogueSize()) + "\n"},
        // A value of the buffer group pasted with its ";": the value meant
        // holds only with another changed, and both are offered to set.
        {{"--app", "web", "--with", "proxy-buffers=16 16k;"},
         1,
         "web proxy-buffers given: error: \"16 16k;\" ends in \";\", the end of a directive, which the template "
         "writes itself: nginx reads \"16 16k;;\" (nginx: unexpected \";\"); \"16 16k\" would be one, but with "
         "proxy-buffer-size \"4k\" (default), proxy-buffers \"16 16k\" (fix) and proxy-busy-buffers-size \"8k\" "
         "(app), nginx refuses the configuration: proxy_busy_buffers_size must be equal to or greater than the "
         "larger of proxy_buffer_size and one of the proxy_buffers: it holds with proxy-busy-buffers-size \"16k\" "
         "(set with it: --with 'proxy-buffers=16 16k' --with proxy-busy-buffers-size=16k) [ZN101]\n"
         "the change brings 1 error, 0 warnings, 0 already there, 0 removed, " +
             checked(catalogueSize()) + "\n"},
        // A value stored for an app that has no directory would be its
        // first: the entry stays and is shown, since the name may be a typo.
        {{"--app", "new", "--with", "hsts=true"},
         0,
         "new - -: warning: no values are stored for new: the change would be its first value (is the name right?) "
         "[ZN003]\nthe change brings no problems, 1 already there, 0 removed, " +
             checked(catalogueSize()) + "\n"},
        {{"--app", "new", "--without", "hsts"},
         0,
         "new - -: warning: no values are stored for new: every value is the platform's [ZN003]\n"
         "the change brings no problems, 1 already there, 0 removed, " +
             checked(catalogueSize()) + "\n"},
        // An --ignore that matches only what is already there, or only
        // what the change removes, matched something.
        {{"--app", "docs", "--with", "client-max-body-size=2m", "--ignore", "ZN204"},
         0,
         "the change brings no problems, 1 already there, 0 removed, " + checked(catalogueSize()) + "\n"},
        {{"--app", "docs", "--with", "proxy-buffering=on", "--ignore", "ZN204:docs"},
         0,
         "the change brings no problems, 0 already there, 1 removed, " + checked(catalogueSize()) + "\n"},
        {{"--app", "docs", "--with", "proxy-buffering=on", "--ignore", "ZN205"},
         0,
         "the change brings no problems, 0 already there, 1 removed, " + checked(catalogueSize()) +
             "; --ignore matched nothing: "
             "\"ZN205\"\n"},
        // Ignored and shown by severity as any problem.
        {{"--app", "web", "--with", "client-max-body-size=10MB", "--ignore", "ZN201:web"},
         0,
         "the change brings no problems, 1 ignored, 0 already there, 0 removed, " + checked(catalogueSize()) + "\n"},
    };
    for (const Case& each : cases) {
        std::string trace;
        for (const std::string& arg : each.args) {
            trace += arg + " ";
        }
        SCOPED_TRACE(trace);
        std::vector<std::string> args = {"--check"};
        args.insert(args.end(), each.args.begin(), each.args.end());
        const Outcome outcome = report(args);
        EXPECT_TRUE(outcome.exited(each.status)) << outcome.describe();
        EXPECT_EQ(outcome.out, each.out);
    }
    EXPECT_EQ(files(), untouched);
}

TEST_F(ChangeTable, JsonListsWhatIsBroughtAndWhatIsRemoved) {
    store("docs", "proxy-buffering", "yes\n");
    const Outcome outcome = report({"--check", "--format", "json", "--app", "docs", "--with", "proxy-buffering=on",
                                    "--with", "client-max-body-size=10MB"});
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    const std::string script = tree.path("read.py");
    tree.file("read.py",
              "import json, sys\n"
              "d = json.load(sys.stdin)\n"
              "assert list(d) == ['problems', 'summary', 'removed', 'reach'], list(d)\n"
              "assert d['reach'] == [], d['reach']\n"
              "print(d['summary'])\n"
              "for kind in ('problems', 'removed'):\n"
              "    for p in d[kind]:\n"
              "        print(kind, p['app'], p['property'], p['source'], repr(p['value']), p['code'], p['fix'])\n");
    test_support::Invocation python;
    python.argv = {"/bin/sh", "-c", "printf '%s' \"$1\" | python3 " + script, "sh", outcome.out};
    python.env = {"PATH=/usr/bin:/bin"};
    const Outcome read = test_support::run(python);
    EXPECT_TRUE(read.exited(0)) << read.describe();
    EXPECT_EQ(read.out,
              "{'errors': 1, 'warnings': 0, 'ignored': 0, 'already': 0, 'removed': 1, 'blocking': 0, 'unused_ignores': "
              "[], 'checked': " +
                  std::to_string(catalogueSize()) +
                  "}\n"
                  "problems docs client-max-body-size given '10MB' ZN201 10m\n"
                  "removed docs proxy-buffering app 'yes\\n' ZN204 on\n");
}

TEST_F(ChangeTable, AGivenValueStandsInPlaceOfAnUnreadableFile) {
    tree.directory(propertyFile("web", "proxy-read-timeout"));
    const Outcome outcome = report({"--check", "--app", "web", "--with", "proxy-read-timeout=30s"});
    EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
    EXPECT_EQ(outcome.out,
              "the change brings no problems, 0 already there, 1 removed, " + checked(catalogueSize()) + "\n");
}

// What keeps the change from being judged where it reaches fails the run,
// though it was there before: an app list that cannot be read (as nobody,
// searchable and not listable, or as its owner).
TEST_F(ChangeTable, AStoreThatCannotBeReadWholeFailsTheChange) {
    store("web", "proxy-buffering", "on");
    tree.chmod("config/nginx", 0311);
    const std::string copy = tree.path("property-report");
    std::filesystem::copy_file(reportPath, copy);
    tree.chmod("property-report", 0755);
    const Outcome outcome = test_support::run(
        test_support::unprivileged(copy, {"--check", "--all-apps", "--with", "proxy-buffering=on"}, env()));
    const Outcome json = test_support::run(test_support::unprivileged(
        copy, {"--check", "--format=json", "--all-apps", "--with", "proxy-buffering=on"}, env()));
    const Outcome gnu = test_support::run(test_support::unprivileged(
        copy, {"--check", "--format=gnu", "--all-apps", "--with", "proxy-buffering=on"}, env()));
    tree.chmod("config/nginx", 0755);
    // Marked in the form editors read too.
    EXPECT_TRUE(gnu.exited(1)) << gnu.describe();
    EXPECT_NE(gnu.out.find(": error (blocking): the apps in \""), std::string::npos) << gnu.out;
    EXPECT_TRUE(outcome.exited(1)) << outcome.describe();
    // The entry that blocks is shown, marked, not only counted.
    EXPECT_EQ(outcome.out,
              "- - -: error (blocking): the apps in \"" + tree.path("config/nginx") +
                  "\" cannot be listed (Permission denied): no app is checked [ZN002]\n"
                  "the change brings no problems, 1 already there (1 error of the store that keeps the change from "
                  "being judged in full), 0 removed, " +
                  checked(catalogueSize()) + "\n");
    EXPECT_TRUE(json.exited(1)) << json.describe();
    EXPECT_NE(json.out.find("\"code\": \"ZN002\", \"fix\": null, \"file\": null, \"companions\": null, "
                            "\"inherited_by\": null, \"blocking\": true}"),
              std::string::npos)
        << json.out;
}

// In an --app run, a platform-wide entry counts for the apps named that
// inherit what it is about: one that a change makes an app inherit is
// brought, with that app named; one it makes every app named stop
// inheriting is removed.
TEST_F(ChangeTable, ThePlatformsEntriesFollowTheAppsThatInheritThem) {
    store("--global", "proxy-read-timeout", "9x");
    store("web", "proxy-read-timeout", "30s");
    tree.directory("config/nginx/api");
    const Outcome exposed =
        report({"--check", "--app", "web", "--without", "proxy-read-timeout", "proxy-read-timeout"});
    EXPECT_TRUE(exposed.exited(1)) << exposed.describe();
    EXPECT_NE(exposed.out.find("- proxy-read-timeout global: error: \"9x\" is not a time nginx reads"),
              std::string::npos)
        << exposed.out;
    EXPECT_NE(exposed.out.find("(inherited by 1 app: web) [ZN205]\nthe change brings 1 error, 0 warnings, 0 already "
                               "there, 0 removed, 1 value checked\n"),
              std::string::npos)
        << exposed.out;
    const Outcome both =
        report({"--check", "--app", "api", "--app", "web", "--without", "proxy-read-timeout", "proxy-read-timeout"});
    EXPECT_TRUE(both.exited(0)) << both.describe();
    EXPECT_EQ(both.out, "the change brings no problems, 1 already there, 0 removed, 1 value checked\n");
    const Outcome kept = report({"--check", "--app", "api", "--with", "proxy-read-timeout=5s", "proxy-read-timeout"});
    EXPECT_TRUE(kept.exited(0)) << kept.describe();
    EXPECT_EQ(kept.out, "the change brings no problems, 0 already there, 1 removed, 1 value checked\n");
}

TEST_F(ChangeTable, BadRequestsAreUsageErrors) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--check", "--with", "nope=1"}, "unknown property \"nope\" in --with"},
        {{"--check", "--without", "nope"}, "unknown property \"nope\" in --without"},
        {{"--check", "--with", "hsts"}, "--with \"hsts\" needs PROPERTY=VALUE"},
        {{"--check", "--with", "hsts=true", "--with", "hsts=false"}, "property \"hsts\" is changed twice"},
        {{"--check", "--with", "hsts=true", "--without", "hsts"}, "property \"hsts\" is changed twice"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.back());
        const Outcome outcome = report(args);
        EXPECT_TRUE(outcome.exited(2)) << outcome.describe();
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("property-report: " + message), std::string::npos) << outcome.err;
    }
}

}  // namespace

namespace {

// Without --check, a change is a preview: the values as they would be, in
// every format, given where the change decides them and global where an
// app inherits a given platform-wide value; nothing is written.
TEST_F(ChangeTable, APreviewOfTheValues) {
    store("--global", "proxy-read-timeout", "90s");
    store("web", "proxy-read-timeout", "120s");
    tree.directory("config/nginx/api");
    const auto untouched = files();
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--all-apps", "proxy-read-timeout", "hsts", "--with", "proxy-read-timeout=30s", "--without", "hsts"},
         "APP  PROPERTY            SOURCE   VALUE\n"
         "api  proxy-read-timeout  global   30s\n"
         "api  hsts                default  true\n"
         "web  proxy-read-timeout  app      120s\n"
         "web  hsts                default  true\n"},
        {{"proxy-read-timeout", "--with", "proxy-read-timeout=30s"},
         "PROPERTY            SOURCE   VALUE\nproxy-read-timeout  given    30s\n"},
        {{"proxy-read-timeout", "--without", "proxy-read-timeout"},
         "PROPERTY            SOURCE   VALUE\nproxy-read-timeout  default  60s\n"},
        {{"--app", "web", "proxy-read-timeout", "--without", "proxy-read-timeout"},
         "APP  PROPERTY            SOURCE   VALUE\nweb  proxy-read-timeout  global   90s\n"},
        {{"--format", "shell", "--app", "api", "proxy-read-timeout", "--with", "proxy-read-timeout=5s"},
         "NGINX_PROXY_READ_TIMEOUT='5s'\n"},
        {{"--format", "json", "--app", "api", "proxy-read-timeout", "--with", "proxy-read-timeout=5s"},
         "{\"apps\": [\n  {\"app\": \"api\", \"properties\": [\n    {\"property\": \"proxy-read-timeout\", \"value\": "
         "\"5s\", \"source\": \"given\", \"app_value\": \"5s\", \"global_value\": \"90s\", \"default\": \"60s\"}\n  "
         "]}\n]}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = report(c.args);
        EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
    EXPECT_EQ(files(), untouched);
}

}  // namespace

namespace {

// Edges of how a change's problems are matched, and of what blocks it.
TEST_F(ChangeTable, EachProblemMatchedOnce) {
    const struct {
        const char* stored;
        const char* given;
        std::string out;
    } cases[] = {
        // Two unknown variables, one of them left: one already there, one
        // removed.
        {"$foo$bar", "$foo", "the change brings no problems, 1 already there, 1 removed, 1 value checked\n"},
        // One added beside the one there: the entry brought names the new one.
        {"$bar", "$foo$bar",
         "web x-forwarded-proto-value given: warning: $foo is not a variable that nginx defines: nginx accepts it "
         "only where the host's configuration defines it (map, geo or set) [ZN501]\n"
         "the change brings 0 errors, 1 warning, 1 already there, 0 removed, 1 value checked\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        store("web", "x-forwarded-proto-value", c.stored);
        const Outcome outcome = report({"--check", "--app", "web", "x-forwarded-proto-value", "--with",
                                        std::string("x-forwarded-proto-value=") + c.given});
        EXPECT_TRUE(outcome.exited(0)) << outcome.describe();
        EXPECT_EQ(outcome.out, c.out);
    }
    // A problem about a given value is in no file.
    const Outcome json = report({"--check", "--format", "json", "--app", "web", "hsts", "--with", "hsts=maybe"});
    EXPECT_TRUE(json.exited(1)) << json.describe();
    EXPECT_NE(json.out.find("\"source\": \"given\", \"value\": \"maybe\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"code\": \"ZN601\", \"fix\": null, \"file\": null"), std::string::npos) << json.out;
}

TEST_F(ChangeTable, WhatBlocksAChangeAndWhatDoesNot) {
    // An ignored store error does not block.
    const Outcome ignored =
        test_support::run(program(reportPath, {"--check", "--ignore", "ZN006", "--with", "hsts=true"},
                                  {"ZUVRA_LIB_ROOT=" + tree.path("nonexistent"), "PATH=/usr/bin:/bin"}));
    EXPECT_TRUE(ignored.exited(0)) << ignored.describe();
    EXPECT_EQ(ignored.out,
              "the change brings no problems, 1 already there, 0 removed, " + checked(catalogueSize()) + "\n");
    // A level out of reach stays so with the change: blocking, already
    // there, nothing removed.
    store("web", "hsts", "true");
    tree.chmod("config/nginx/web", 0700);
    const std::string copy = tree.path("property-report");
    std::filesystem::copy_file(reportPath, copy);
    tree.chmod("property-report", 0755);
    const bool owned = geteuid() != 0;
    if (owned) {
        tree.chmod("config/nginx/web", 0600);  // the tests' own user owns it: out of reach for it too
    }
    const Outcome outOfReach = test_support::run(
        test_support::unprivileged(copy, {"--check", "--app", "web", "hsts", "--with", "hsts=false"}, env()));
    tree.chmod("config/nginx/web", 0755);
    EXPECT_TRUE(outOfReach.exited(1)) << outOfReach.describe();
    EXPECT_NE(outOfReach.out.find("web - -: error (blocking): the values in"), std::string::npos) << outOfReach.out;
    EXPECT_NE(outOfReach.out.find("[ZN009]\nthe change brings no problems, 1 already there (1 error of the store "
                                  "that keeps the change from being judged in full), 0 removed"),
              std::string::npos)
        << outOfReach.out;
}

}  // namespace

namespace {

// Every entry that a change's document lists among its problems is counted
// in its summary's errors or warnings: also those shown as what the change
// is judged against (an app with no directory, a file that nobody reads).
TEST_F(ChangeTable, EachProblemListedIsCounted) {
    store("web", "proxy-read-timout", "5s");
    const struct {
        std::vector<std::string> args;
        std::size_t errors;
        std::size_t warnings;
    } cases[] = {
        {{"--app", "new", "--with", "hsts=true"}, 0, 1},
        {{"--app", "web", "--with", "proxy-read-timeout=30s"}, 0, 1},
        {{"--app", "web", "--with", "proxy-buffering=maybe"}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"--check", "--format=json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = report(args);
        EXPECT_NE(outcome.out.find("\"summary\": {\"errors\": " + std::to_string(c.errors) +
                                   ", \"warnings\": " + std::to_string(c.warnings) + ", "),
                  std::string::npos)
            << outcome.out;
        // As many problems as the counts say.
        const std::string problems = outcome.out.substr(0, outcome.out.find("\"summary\""));
        std::size_t listed = 0;
        for (std::size_t at = problems.find("{\"app\": "); at != std::string::npos;
             at = problems.find("{\"app\": ", at + 1)) {
            ++listed;
        }
        EXPECT_EQ(listed, c.errors + c.warnings) << outcome.out;
    }
}

}  // namespace
