// Running property-report and property-inspector in the report's tests, and
// reading the report's JSON back through Python's json module.
#pragma once

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "run.h"
#include "temp_tree.h"

namespace report_test {

inline constexpr char reportPath[] = PROPERTY_REPORT_PATH;
inline constexpr char inspectorPath[] = PROPERTY_INSPECTOR_PATH;

test_support::Invocation program(const char* path, const std::vector<std::string>& args,
                                 const std::vector<std::string>& env);

// A JSON document that the report wrote with these arguments holds to its
// published schema: the report's, the check's, or a change's.
void ExpectHoldsToSchema(const std::vector<std::string>& args, const std::string& out);

// A scratch library root, the environment that names it, and the report
// run against it.
class StoreTest : public ::testing::Test {
protected:
    std::vector<std::string> env() const { return {"ZUVRA_LIB_ROOT=" + tree.root(), "PATH=/usr/bin:/bin"}; }
    test_support::Outcome report(const std::vector<std::string>& args) const {
        test_support::Outcome outcome = test_support::run(program(reportPath, args, env()));
        ExpectHoldsToSchema(args, outcome.out);
        return outcome;
    }
    void store(const std::string& app, const std::string& property, const std::string& value) const {
        tree.file(test_support::propertyFile(app, property), value);
    }

    test_support::TempTree tree;
};

// One property of one section, as the JSON gave it; bytes decoded.
struct JsonRow {
    std::optional<std::string> app;  // nothing for the platform level
    std::string property;
    std::string value;
    std::string source;
    std::optional<std::string> appValue;
    std::optional<std::string> globalValue;
    std::string defaultValue;
    bool valueAsArray = false;  // written as an array of byte values
};

// Parses the document with Python; fails the test on anything malformed.
std::vector<JsonRow> parseJson(const std::string& document, const std::string& scratchDirectory);

// The properties of the catalogue: what a run over one whole level checks.
std::size_t catalogueSize();

// "N values checked", as the summary says it.
std::string checked(std::size_t values);

// The shell variable of a property, written out here so that the report's
// own rule is checked against it.
std::string shellVariable(const std::string& property);

}  // namespace report_test
