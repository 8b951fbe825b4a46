// The JSON documents that the report writes hold to their published
// schemas, and the check's SARIF logs to SARIF 2.1.0, each judged by a real
// validator: python3-jsonschema for the schemas, the SARIF multitool for
// SARIF's own rules. A validator that takes anything would prove nothing:
// broken documents are refused too.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "report_run.h"
#include "run.h"
#include "temp_tree.h"

namespace {

using test_support::Outcome;

constexpr char python[] = "/usr/bin/python3";
constexpr char schemas[] = SCHEMA_DIRECTORY;
constexpr char validator[] = VALIDATE_JSON_SCRIPT;

// Gives each test a fresh store with a platform level and a few apps, holding both ordinary and
// faulty values, so that the report has findings to write. Tests lean on these exact entries:
// changing one can remove a text or a code that they search for.
class Schemas : public report_test::StoreTest {
protected:
    void SetUp() override {
        store("--global", "x-forwarded-for-value", "$http_x_forwarded_for");
        store("web", "proxy-buffering", "yes");
        store("web", "proxy-buffer-size", "128k");
        // These two bytes are not valid UTF-8, so a JSON string cannot carry them as they stand;
        // the report has to write the value in another form.
        store("web", "hsts", "\xff\xfe");
        store("api", "underscore-in-headers", "on");
        // The property name is misspelt on purpose: the case "a misspelt file" further down
        // expects a finding for it.
        store("api", "proxy-read-timout", "1s");
        // An app directory without any property file, for the run with "--app docs".
        tree.directory("config/nginx/docs");
    }
    // Status of the validator on the document: 0 valid, 1 refused.
    Outcome validate(const std::string& schema, const std::string& document) const {
        // The counter gives each document its own name, document-0.json, then document-1.json, so
        // a later call in the same test does not overwrite an earlier document.
        const std::string file = tree.path("document-" + std::to_string(counter++) + ".json");
        // TempTree::file is given a name relative to the root, so the root and the slash after it
        // are cut off: with a root of "/tmp/x", six characters, the name starts at index 7.
        tree.file(file.substr(tree.root().size() + 1), document);
        return test_support::run(report_test::program(python, {validator, schema, file}, {"PATH=/usr/bin:/bin"}));
    }
    // Mutable because validate is const and still has to number its files.
    mutable int counter = 0;
};

// Works in two halves: documents from real runs must be accepted by the schema that belongs to
// their arguments, then damaged copies of one accepted document must be refused.
TEST_F(Schemas, EveryJsonDocumentHoldsToItsSchema) {
    // Importing the module is tried up front because the validator's status 77, for a missing
    // module, would fail the strict checks for 0 and 1 below. The access check comes first, so a
    // missing interpreter is not started.
    if (access(python, X_OK) != 0 ||
        !test_support::run(report_test::program(python, {"-c", "import jsonschema"}, {"PATH=/usr/bin:/bin"}))
             .exited(0)) {
        GTEST_SKIP() << "python3-jsonschema is not installed: apt-get install python3-jsonschema";
    }
    const std::string report = std::string(schemas) + "/report.schema.json";
    const std::string check = std::string(schemas) + "/check.schema.json";
    const std::string change = std::string(schemas) + "/check-change.schema.json";
    const struct {
        std::vector<std::string> args;
        // A reference to one of the three strings above, which therefore have to outlive the
        // table.
        const std::string& schema;
    } cases[] = {
        {{"--format=json"}, report},
        {{"--format=json", "--all-apps"}, report},
        {{"--format=json", "--app", "web", "--app", "gone", "hsts"}, report},
        {{"--format=json", "--all-apps", "--with", "proxy-read-timeout=30s"}, report},
        {{"--check", "--format=json"}, check},
        {{"--check", "--format=json", "--all-apps"}, check},
        {{"--check", "--format=json", "--app", "web", "--app", "gone", "--ignore", "ZN204,ZN402:x"}, check},
        {{"--check", "--format=json", "--app", "api", "--ignore", "ZN708:apii"}, check},
        {{"--check", "--format=json", "--all-apps", "--with", "proxy-buffer-size=128k"}, change},
        {{"--check", "--format=json", "--app", "web", "--with", "proxy-buffering=on", "--without", "hsts"}, change},
        {{"--check", "--format=json", "--app", "new", "--with", "hsts=maybe"}, change},
    };
    // The store has no app called "gone" or "new", so these rows also cover documents about apps
    // without a directory.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // The this-> is needed: the local string named report hides the member function.
        const Outcome outcome = this->report(c.args);
        ASSERT_FALSE(outcome.out.empty()) << outcome.describe();
        // report() has already checked the document, but with a schema it derived from the
        // arguments and with 77 accepted. Here the table names the schema and only status 0
        // passes.
        const Outcome verdict = validate(c.schema, outcome.out);
        EXPECT_TRUE(verdict.exited(0)) << verdict.describe() << outcome.out;
    }
    // A key missing, a key of the wrong type, a key too many: refused.
    const std::string good = this->report({"--check", "--format=json", "--app", "web"}).out;
    // Fatal, because a refusal of a damaged copy proves nothing unless the undamaged document is
    // accepted.
    ASSERT_TRUE(validate(check, good).exited(0));
    // Each edit works on the text of the document. Where a value is to be displaced, the old one
    // is kept under a new key: "checked": 5 turns into "checked": "many", "was": 5, which is still
    // well-formed JSON.
    const struct {
        std::string from;
        std::string to;
    } broken[] = {
        {"\"blocking\": false}", "}"},
        {"\"checked\": ", "\"checked\": \"many\", \"was\": "},
        {"\"severity\": \"error\"", "\"severity\": \"fatal\""},
        {"\"companions\": null", "\"companions\": 3"},
        {"{\"app\": ", "{\"extra\": 1, \"app\": "},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.to);
        std::string document = good;
        const std::size_t at = document.find(b.from);
        // If the report's spacing or wording changes, the piece is not found and the test stops
        // here; replace would otherwise throw on npos. Only the first occurrence is changed.
        ASSERT_NE(at, std::string::npos) << b.from;
        document.replace(at, b.from.size(), b.to);
        const Outcome verdict = validate(check, document);
        // Exactly 1, so that status 77 is not taken for a refusal.
        EXPECT_TRUE(verdict.exited(1)) << verdict.describe() << document;
    }
    // A change's document is no plain check's, nor the other way round.
    EXPECT_TRUE(validate(check, this->report({"--check", "--format=json", "--with", "hsts=true"}).out).exited(1));
    EXPECT_TRUE(validate(change, good).exited(1));
}

// Each installed schema stands alone: Debian's jsonschema and ajv take a
// document with the schema by itself, beside nothing, with no flag and no
// network, and still refuse a broken one.
TEST_F(Schemas, EachSchemaStandsAlone) {
    // AJV names the program outright; without it the path is built from HOME, or from /root when
    // HOME is unset.
    const char* fromEnvironment = std::getenv("AJV");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root";
    const std::string ajv =
        fromEnvironment != nullptr ? fromEnvironment : home + "/.cache/property-tools/node_modules/.bin/ajv";
    // The replacement may leave the rest of a value in place: a source "x" becomes "nowherex",
    // still a proper string but not a source the schema should know. The number 0 for false
    // likewise keeps the JSON well-formed and changes only the type.
    const struct {
        std::string schema;
        std::vector<std::string> args;
        std::string from;  // a piece of the document, broken into
        std::string to;
    } cases[] = {
        {"report.schema.json", {"--format=json", "--all-apps"}, "\"source\": \"", "\"source\": \"nowhere"},
        {"check.schema.json", {"--check", "--format=json", "--all-apps"}, "\"blocking\": false", "\"blocking\": 0"},
        {"check-change.schema.json",
         {"--check", "--format=json", "--all-apps", "--with", "proxy-buffer-size=128k"},
         "\"blocking\": false",
         "\"blocking\": 0"},
        {"check-change.schema.json",
         {"--check", "--format=json", "--app", "web", "--with", "proxy-buffering=on"},
         "\"already\": ",
         "\"already\": -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schema + " " + ::testing::PrintToString(c.args));
        // A new tree for each case holds one schema and the two documents, so a reference from
        // that schema to a neighbouring file would find nothing.
        test_support::TempTree alone;
        std::filesystem::copy_file(std::string(schemas) + "/" + c.schema, alone.path(c.schema));
        // The report still runs on the fixture's store; only the validators work in the separate
        // tree.
        const std::string document = report(c.args).out;
        alone.file("good.json", document);
        std::string broken = document;
        const std::size_t at = broken.find(c.from);
        ASSERT_NE(at, std::string::npos) << document;
        broken.replace(at, c.from.size(), c.to);
        alone.file("bad.json", broken);
        // HOME points into the separate tree, so settings in the user's own home play no part in
        // the verdict.
        const std::vector<std::string> plain = {"PATH=/usr/bin:/bin", "HOME=" + alone.root()};
        const auto jsonschema = [&](const std::string& file) {
            return test_support::run(report_test::program(
                python, {"-m", "jsonschema", "-i", alone.path(file), alone.path(c.schema)}, plain));
        };
        const Outcome good = jsonschema("good.json");
        EXPECT_TRUE(good.exited(0)) << good.describe();
        // Status 0 is not enough: a warning on standard error fails the test too.
        EXPECT_EQ(good.err, "");
        EXPECT_FALSE(jsonschema("bad.json").exited(0));
        // Leaves out the ajv half of this case, after the jsonschema half has already been judged.
        if (access(ajv.c_str(), X_OK) != 0) {
            continue;  // said once, below
        }
        // ajv-cli assumes draft-07 unless told otherwise, hence --spec=draft2020. It is a Node
        // script that finds node through PATH, which is why /usr/local/bin is added here.
        const auto ajvOn = [&](const std::string& file) {
            return test_support::run(report_test::program(
                ajv.c_str(), {"validate", "--spec=draft2020", "-s", alone.path(c.schema), "-d", alone.path(file)},
                {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + alone.root()}));
        };
        const Outcome ajvGood = ajvOn("good.json");
        EXPECT_TRUE(ajvGood.exited(0)) << ajvGood.describe();
        EXPECT_FALSE(ajvOn("bad.json").exited(0));
    }
    // The skip comes after the loop so that the jsonschema checks have run for each case. A
    // failure recorded there still makes the test fail, since gtest ranks failure above skipping.
    if (access(ajv.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "ajv-cli is not installed (npm install ajv-cli; .ci/run does): jsonschema alone was run";
    }
}

// SARIF_MULTITOOL takes precedence over the cache below HOME, in the same way as AJV does for ajv.
// Whether the file exists is left for the caller to test.
std::string multitoolPath() {
    const char* fromEnvironment = std::getenv("SARIF_MULTITOOL");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root";
    return fromEnvironment != nullptr
               ? fromEnvironment
               : home + "/.cache/property-tools/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool";
}

// The error-level findings of the multitool on the log, with its own rules
// or with those of a code-scanning service (ruleKind "Ghas"): one line
// each. The multitool's status says nothing of them: its output log does.
std::string multitoolErrors(const test_support::TempTree& tree, const std::string& document,
                            const std::string& ruleKind = {}) {
    // Both names are fixed, so each call on the same tree replaces the log and the result of the
    // call before.
    const std::string in = tree.path("log.sarif");
    const std::string out = tree.path("validation.sarif");
    tree.file("log.sarif", document);
    // ForceOverwrite lets the multitool replace the validation.sarif that an earlier call left in
    // the tree.
    std::vector<std::string> args = {"validate", in, "-o", out, "--log", "ForceOverwrite"};
    // An empty kind adds no option, which leaves the multitool at its default rules.
    if (!ruleKind.empty()) {
        args.insert(args.end(), {"--rule-kind", ruleKind});
    }
    // The invariant setting lets .NET start on a machine without the ICU libraries. HOME is the
    // scratch tree, so whatever the tool writes there goes away with the tree.
    const Outcome ran = test_support::run(
        report_test::program(multitoolPath().c_str(), args,
                             {"PATH=/usr/bin:/bin", "HOME=" + tree.root(), "DOTNET_SYSTEM_GLOBALIZATION_INVARIANT=1"}));
    EXPECT_TRUE(ran.exited(0)) << ran.describe();
    // Reads the multitool's output log. A result without a level counts as a warning, which is
    // SARIF's default, and a run without results adds nothing. Callers expect the printed text to
    // be empty.
    const Outcome errors =
        test_support::run(report_test::program(python,
                                               {"-c",
                                                "import json, sys\n"
                                                "log = json.load(open(sys.argv[1]))\n"
                                                "for run in log['runs']:\n"
                                                "    for r in run.get('results', []):\n"
                                                "        if r.get('level', 'warning') == 'error':\n"
                                                "            print(r.get('ruleId'), json.dumps(r.get('message')))\n",
                                                out},
                                               {"PATH=/usr/bin:/bin"}));
    return errors.out;
}

// Judges each log twice, by the multitool's rules and by the SARIF schema, because neither covers
// the other; the two damaged logs at the end show one gap on each side.
TEST_F(Schemas, SarifLogsThatTheMultitoolAndTheSchemaTake) {
    const std::string multitool = multitoolPath();
    if (access(multitool.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "the SARIF multitool is not installed (npm install @microsoft/sarif-multitool; .ci/run does)";
    }
    // The schema is taken from the directory of the program: "/a/b/Sarif.Multitool" leads to
    // "/a/b/sarif-2.1.0.json".
    const std::string sarifSchema = multitool.substr(0, multitool.rfind('/')) + "/sarif-2.1.0.json";
    const std::vector<std::vector<std::string>> runs = {
        {"--check", "--format=sarif"},
        {"--check", "--format=sarif", "--all-apps"},
        {"--check", "--format=sarif", "--all-apps", "--ignore", "ZN701"},
        {"--check", "--format=sarif", "--app", "web", "--with", "proxy-buffering=maybe"},
        {"--check", "--format=sarif", "--app", "docs"},
        // The nginx that confirmed, and one that could not.
        {"--check", "--format=sarif", "--app", "web", "--confirm=/usr/sbin/nginx"},
        {"--check", "--format=sarif", "--app", "web", "--confirm=/nonexistent/nginx"},
    };
    const auto errorsOf = [this](const std::string& document) { return multitoolErrors(tree, document); };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome outcome = report(args);
        ASSERT_FALSE(outcome.out.empty()) << outcome.describe();
        // No escape character may occur, so terminal colours cannot end up in the log.
        EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(errorsOf(outcome.out), "") << outcome.out;
        const Outcome verdict = validate(sarifSchema, outcome.out);
        EXPECT_TRUE(verdict.exited(0)) << verdict.describe();
    }
    const Outcome all = report({"--check", "--format=sarif", "--all-apps", "--ignore", "ZN701"});
    // An ignored finding has to stay in the log, marked as suppressed from outside, instead of
    // disappearing from it.
    EXPECT_NE(all.out.find("\"suppressions\": [{\"kind\": \"external\""), std::string::npos) << all.out;
    // In SARIF this is the replacement text of a proposed fix, so at least one finding must offer
    // "on" as its correction.
    EXPECT_NE(all.out.find("\"insertedContent\": {\"text\": \"on\"}"), std::string::npos) << all.out;
    EXPECT_NE(all.err.find("values checked"), std::string::npos) << all.err;  // the summary, for people
    // The schema refuses what the multitool lets pass (a level of no kind),
    // and the multitool what the schema lets pass (an index out of range).
    std::string badLevel = all.out;
    // 16 is the length of the searched text "level": "error" with its quotes, so the value is
    // replaced whole.
    badLevel.replace(badLevel.find("\"level\": \"error\""), 16, "\"level\": \"fatal\"");
    EXPECT_TRUE(validate(sarifSchema, badLevel).exited(1));
    std::string badIndex = all.out;
    const std::size_t index = badIndex.find("\"ruleIndex\": ");
    // 13 covers the key, the colon and the blank but not the number, so the 9 lands in front of
    // the old digits: index 3 becomes 93, beyond the end of a shorter rule list.
    badIndex.replace(index, 13, "\"ruleIndex\": 9");
    EXPECT_NE(errorsOf(badIndex), "");
}

// Each fail-closed case, a misspelt file and the changes show up in a
// code-scanning service with their place: the multitool's own rules and
// those of a service find no error, every result has a location and a
// fingerprint, and the invocation says whether the store could be judged.
TEST_F(Schemas, SarifThatCodeScanningShows) {
    if (access(multitoolPath().c_str(), X_OK) != 0) {
        GTEST_SKIP() << "the SARIF multitool is not installed (npm install @microsoft/sarif-multitool; .ci/run does)";
    }
    // The report runs as another user below, who must be able to reach and execute the program;
    // the copy in the tree with mode 0755 does not depend on the permissions of the build
    // directory.
    const std::string copy = tree.path("property-report");
    std::filesystem::copy_file(report_test::reportPath, copy);
    tree.chmod("property-report", 0755);
    const std::vector<std::string> sarif = {"--check", "--format=sarif"};
    // Puts the common options in front: with({"--all-apps"}) gives --check, --format=sarif,
    // --all-apps. The list is taken by value, so it can be extended and returned.
    const auto with = [&sarif](std::vector<std::string> more) {
        more.insert(more.begin(), sarif.begin(), sarif.end());
        return more;
    };
    const struct {
        std::string name;
        std::vector<std::string> args;
        std::string unreadable;  // a directory of mode 0 (0311 for the app list), as nobody
        std::string root;        // the library root, when not the tree's
        std::string expected;    // judged or fail-closed
        std::string code;        // a code that the log holds
    } cases[] = {
        {"a plain check", with({"--all-apps"}), "", "", "judged", "ZN204"},
        {"a misspelt file", with({"--app", "api"}), "", "", "judged", "ZN012"},
        {"no store", with({"--all-apps"}), "", tree.path("nosuch"), "fail-closed", "ZN006"},
        {"a store that cannot be read", with({"--all-apps"}), "config/nginx", "", "fail-closed", "ZN008"},
        {"a level that cannot be read", with({"--app", "web"}), "config/nginx/web", "", "fail-closed", "ZN009"},
        {"apps that cannot be listed", with({"--all-apps"}), "config/nginx=0311", "", "fail-closed", "ZN002"},
        {"a change at an app", with({"--app", "web", "--app", "new", "--with", "proxy-buffering=maybe"}), "", "",
         "judged", "ZN204"},
        {"a platform-wide change", with({"--all-apps", "--with", "proxy-buffer-size=16k", "--without", "hsts"}), "", "",
         "judged", "ZN207"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An optional "=0311" follows the directory. For "config/nginx=0311" the sign is at index
        // 12 and the first 12 characters are the directory; without a sign, find gives npos and
        // substr takes the whole text.
        const std::size_t equals = c.unreadable.find('=');
        const std::string directory = c.unreadable.substr(0, equals);
        if (!directory.empty()) {
            // Mode 0 closes the directory altogether. 0311 leaves others the execute bit without
            // the read bit, so an app can be entered by name while the list of apps cannot be
            // read.
            tree.chmod(directory, equals == std::string::npos ? 0 : 0311);
        }
        const std::vector<std::string> environment = {"ZUVRA_LIB_ROOT=" + (c.root.empty() ? tree.root() : c.root),
                                                      "PATH=/usr/bin:/bin"};
        // Run without privileges because root passes over permission bits, and the unreadable
        // cases would then read the store as usual.
        const Outcome outcome = test_support::run(test_support::unprivileged(copy, c.args, environment));
        // Restored before the first assertion: a fatal one returns from the test, and the later
        // cases, the files written below and the removal of the tree need the directory open.
        if (!directory.empty()) {
            tree.chmod(directory, 0755);
        }
        ASSERT_FALSE(outcome.out.empty()) << outcome.describe();
        EXPECT_NE(outcome.out.find("\"ruleId\": \"" + c.code + "\""), std::string::npos) << outcome.out;
        EXPECT_EQ(multitoolErrors(tree, outcome.out), "") << outcome.out;
        // The same log goes through the multitool again with the service's rules, which ask for
        // more than the default ones.
        EXPECT_EQ(multitoolErrors(tree, outcome.out, "Ghas"), "") << outcome.out;
        tree.file("facts.sarif", outcome.out);
        // The script is told whether this case should count as judged or fail-closed. It has to
        // exit with 0 and also print nothing.
        const Outcome facts = test_support::run(report_test::program(
            python, {SARIF_FACTS_SCRIPT, tree.path("facts.sarif"), c.expected}, {"PATH=/usr/bin:/bin"}));
        EXPECT_TRUE(facts.exited(0)) << facts.describe();
        EXPECT_EQ(facts.out, "") << outcome.out;
    }
}

// A finding's fingerprint is the same in every run: under another library
// root, and beside other findings.
TEST_F(Schemas, SarifFingerprintsStayTheSame) {
    // Collects the 16 characters after each occurrence of the key, in document order. Searching
    // again from at + 1 moves past the match just handled.
    const auto fingerprints = [](const std::string& document) {
        std::vector<std::string> found;
        const std::string key = "\"propertyFinding/v1\": \"";
        for (std::size_t at = document.find(key); at != std::string::npos; at = document.find(key, at + 1)) {
            found.push_back(document.substr(at + key.size(), 16));
        }
        return found;
    };
    const std::vector<std::string> args = {"--check", "--format=sarif", "--all-apps"};
    const std::vector<std::string> here = fingerprints(report(args).out);
    // A lower bound, since two empty lists would be equal and the comparisons below would pass
    // without comparing anything.
    ASSERT_GE(here.size(), 5U);
    // Compares the lists as they stand, so a second run on the same store must also keep the order
    // of the findings.
    EXPECT_EQ(fingerprints(report(args).out), here);
    test_support::TempTree elsewhere;
    std::filesystem::copy(tree.path("config"), elsewhere.path("config"), std::filesystem::copy_options::recursive);
    // Adds one faulty value for an app the first store lacks, which should give exactly one more
    // fingerprint than before.
    elsewhere.file(test_support::propertyFile("zz", "proxy-buffering"), "maybe");
    // Started directly because report() passes the root of the fixture's own tree.
    const Outcome moved = test_support::run(report_test::program(
        report_test::reportPath, args, {"ZUVRA_LIB_ROOT=" + elsewhere.root(), "PATH=/usr/bin:/bin"}));
    std::vector<std::string> there = fingerprints(moved.out);
    ASSERT_EQ(there.size(), here.size() + 1) << moved.out;
    // Looks for each old fingerprint anywhere in the new list, because the added finding may shift
    // the positions.
    for (const std::string& each : here) {
        EXPECT_NE(std::find(there.begin(), there.end(), each), there.end()) << each;
    }
    // Two findings of one rule in two apps are told apart.
    std::sort(there.begin(), there.end());
    EXPECT_EQ(std::adjacent_find(there.begin(), there.end()), there.end());
}

}  // namespace
