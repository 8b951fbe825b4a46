// The JSON documents that the report writes hold to their published
// schemas, and the check's SARIF logs to SARIF 2.1.0, each judged by a real
// validator: python3-jsonschema for the schemas, the SARIF multitool for
// SARIF's own rules. A validator that takes anything would prove nothing:
// broken documents are refused too.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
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

class Schemas : public report_test::StoreTest {
protected:
    void SetUp() override {
        store("--global", "x-forwarded-for-value", "$http_x_forwarded_for");
        store("web", "proxy-buffering", "yes");
        store("web", "proxy-buffer-size", "128k");
        store("web", "hsts", "\xff\xfe");
        store("api", "underscore-in-headers", "on");
        store("api", "proxy-read-timout", "1s");
        tree.directory("config/nginx/docs");
    }
    // Status of the validator on the document: 0 valid, 1 refused.
    Outcome validate(const std::string& schema, const std::string& document) const {
        const std::string file = tree.path("document-" + std::to_string(counter++) + ".json");
        tree.file(file.substr(tree.root().size() + 1), document);
        return test_support::run(report_test::program(python, {validator, schema, file}, {"PATH=/usr/bin:/bin"}));
    }
    mutable int counter = 0;
};

TEST_F(Schemas, EveryJsonDocumentHoldsToItsSchema) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = this->report(c.args);
        ASSERT_FALSE(outcome.out.empty()) << outcome.describe();
        const Outcome verdict = validate(c.schema, outcome.out);
        EXPECT_TRUE(verdict.exited(0)) << verdict.describe() << outcome.out;
    }
    // A key missing, a key of the wrong type, a key too many: refused.
    const std::string good = this->report({"--check", "--format=json", "--app", "web"}).out;
    ASSERT_TRUE(validate(check, good).exited(0));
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
        ASSERT_NE(at, std::string::npos) << b.from;
        document.replace(at, b.from.size(), b.to);
        const Outcome verdict = validate(check, document);
        EXPECT_TRUE(verdict.exited(1)) << verdict.describe() << document;
    }
    // A change's document is no plain check's, nor the other way round.
    EXPECT_TRUE(validate(check, this->report({"--check", "--format=json", "--with", "hsts=true"}).out).exited(1));
    EXPECT_TRUE(validate(change, good).exited(1));
}

TEST_F(Schemas, SarifLogsThatTheMultitoolAndTheSchemaTake) {
    const char* fromEnvironment = std::getenv("SARIF_MULTITOOL");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root";
    const std::string multitool =
        fromEnvironment != nullptr
            ? fromEnvironment
            : home + "/.cache/property-tools/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool";
    if (access(multitool.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "the SARIF multitool is not installed (npm install @microsoft/sarif-multitool; .ci/run does)";
    }
    const std::string sarifSchema = multitool.substr(0, multitool.rfind('/')) + "/sarif-2.1.0.json";
    const std::vector<std::vector<std::string>> runs = {
        {"--check", "--format=sarif"},
        {"--check", "--format=sarif", "--all-apps"},
        {"--check", "--format=sarif", "--all-apps", "--ignore", "ZN701"},
        {"--check", "--format=sarif", "--app", "web", "--with", "proxy-buffering=maybe"},
        {"--check", "--format=sarif", "--app", "docs"},
    };
    const auto multitoolErrors = [&](const std::string& document) {
        const std::string in = tree.path("log.sarif");
        const std::string out = tree.path("validation.sarif");
        tree.file("log.sarif", document);
        const Outcome ran = test_support::run(report_test::program(
            multitool.c_str(), {"validate", in, "-o", out, "--log", "ForceOverwrite"},
            {"PATH=/usr/bin:/bin", "HOME=" + tree.root(), "DOTNET_SYSTEM_GLOBALIZATION_INVARIANT=1"}));
        EXPECT_TRUE(ran.exited(0)) << ran.describe();
        // The multitool's findings are results of a log of its own.
        const Outcome errors = test_support::run(
            report_test::program(python,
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
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome outcome = report(args);
        ASSERT_FALSE(outcome.out.empty()) << outcome.describe();
        EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(multitoolErrors(outcome.out), "") << outcome.out;
        const Outcome verdict = validate(sarifSchema, outcome.out);
        EXPECT_TRUE(verdict.exited(0)) << verdict.describe();
    }
    const Outcome all = report({"--check", "--format=sarif", "--all-apps", "--ignore", "ZN701"});
    EXPECT_NE(all.out.find("\"suppressions\": [{\"kind\": \"external\""), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("\"insertedContent\": {\"text\": \"on\"}"), std::string::npos) << all.out;
    EXPECT_NE(all.err.find("values checked"), std::string::npos) << all.err;  // the summary, for people
    // The schema refuses what the multitool lets pass (a level of no kind),
    // and the multitool what the schema lets pass (an index out of range).
    std::string badLevel = all.out;
    badLevel.replace(badLevel.find("\"level\": \"error\""), 16, "\"level\": \"fatal\"");
    EXPECT_TRUE(validate(sarifSchema, badLevel).exited(1));
    std::string badIndex = all.out;
    const std::size_t index = badIndex.find("\"ruleIndex\": ");
    badIndex.replace(index, 13, "\"ruleIndex\": 9");
    EXPECT_NE(multitoolErrors(badIndex), "");
}

}  // namespace
