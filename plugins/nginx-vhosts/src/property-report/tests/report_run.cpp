/*
 * Builds the command lines for the report's tests and judges what the report printed. Output goes
 * to a scratch file, a Python script run as a child process reads that file, and its exit status
 * or printed rows come back as gtest expectations or as JsonRow values. The row script prints
 * values as hex digits behind a one-letter tag, which the local helpers turn back into bytes. A
 * few small functions give the texts and counts that tests compare with.
 */
#include "report_run.h"

#include "nginx-vhosts/catalogue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace report_test {
namespace {

// Takes two hex digits at a time, so "6f6e" becomes "on". A leftover odd digit is ignored, and
// std::stoi throws when a pair does not start with a number.
std::string unhex(const std::string& digits) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// "s..." or "a..." to bytes; "null" to nothing.
std::optional<std::string> field(const std::string& text, bool* asArray = nullptr) {
    // Nothing and empty stay apart: "null" or "-" gives nullopt, while a bare "s" gives an empty
    // string. In the first case asArray is left as the caller set it.
    if (text == "null" || text == "-") {
        return std::nullopt;
    }
    if (asArray != nullptr) {
        *asArray = text[0] == 'a';
    }
    return unhex(text.substr(1));
}

// Truncates an existing file, so one scratch name can serve many documents. A short write counts
// as a failure and throws.
void writeFile(const std::string& path, const std::string& content) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        throw std::runtime_error("cannot write " + path);
    }
    close(fd);
}

}  // namespace

test_support::Invocation program(const char* path, const std::vector<std::string>& args,
                                 const std::vector<std::string>& env) {
    test_support::Invocation call;
    call.argv.emplace_back(path);
    call.argv.insert(call.argv.end(), args.begin(), args.end());
    call.env = env;
    return call;
}

void ExpectHoldsToSchema(const std::vector<std::string>& args, const std::string& out) {
    const auto has = [&args](std::string_view wanted) {
        return std::find(args.begin(), args.end(), wanted) != args.end();
    };
    // Both spellings of the option count: "--format=json" as one argument, or "--format" followed
    // directly by "json".
    const bool json = has("--format=json") ||
                      std::adjacent_find(args.begin(), args.end(), [](const std::string& a, const std::string& b) {
                          return a == "--format" && b == "json";
                      }) != args.end();
    if (!json || !out.starts_with('{') || !out.ends_with("}\n")) {
        return;  // not JSON, or no document at all (a usage error)
    }
    const bool change = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg.starts_with("--with") || arg.starts_with("--without");
    });
    // Without --check the report's schema applies even when a change is given; with --check, a
    // --with or --without selects the change schema.
    const std::string schema = std::string(SCHEMA_DIRECTORY) + (!has("--check") ? "/report.schema.json"
                                                                : change        ? "/check-change.schema.json"
                                                                                : "/check.schema.json");
    // mkstemp overwrites the X's in place with the name it made, so the string must be writable,
    // and path names the real file afterwards.
    std::string path = "/tmp/report-document-XXXXXX";
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    const bool written = write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
    // Closed before the assertion, which returns from the function when it fails.
    close(fd);
    ASSERT_TRUE(written);
    const test_support::Outcome validated =
        test_support::run(program("/usr/bin/python3", {VALIDATE_JSON_SCRIPT, schema, path}, {"PATH=/usr/bin:/bin"}));
    unlink(path.c_str());
    EXPECT_TRUE(validated.exited(0) || validated.exited(77)) << validated.describe() << out;
}

std::vector<JsonRow> parseJson(const std::string& document, const std::string& scratchDirectory) {
    const std::string file = scratchDirectory + "/report.json";
    writeFile(file, document);
    const test_support::Outcome parsed =
        test_support::run(program("/usr/bin/python3", {JSON_ROWS_SCRIPT, file}, {"PATH=/usr/bin:/bin"}));
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(parsed.exited(0)) << "Python refused the document: " << parsed.err << "\n" << document;
    // And the published schema takes it (77: no python3-jsonschema here).
    const test_support::Outcome validated = test_support::run(
        program("/usr/bin/python3", {VALIDATE_JSON_SCRIPT, SCHEMA_DIRECTORY "/report.schema.json", file},
                {"PATH=/usr/bin:/bin"}));
    EXPECT_TRUE(validated.exited(0) || validated.exited(77)) << validated.describe() << document;
    std::vector<JsonRow> rows;
    std::istringstream lines(parsed.out);
    std::string app;
    std::string property;
    std::string value;
    std::string source;
    std::string appValue;
    std::string globalValue;
    std::string defaultValue;
    // Seven blank-separated words make a row. Hex keeps a value with spaces or newlines in one
    // word, and the tag keeps an empty value from vanishing.
    while (lines >> app >> property >> value >> source >> appValue >> globalValue >> defaultValue) {
        JsonRow row;
        row.app = field(app);
        row.property = property;
        // The value and the default are dereferenced unchecked, so the script must not print
        // "null" for them; the app and the two level values may be absent.
        row.value = *field(value, &row.valueAsArray);
        row.source = source;
        row.appValue = field(appValue);
        row.globalValue = field(globalValue);
        row.defaultValue = *field(defaultValue);
        rows.push_back(std::move(row));
    }
    return rows;
}

// "proxy-buffer-size" becomes "NGINX_PROXY_BUFFER_SIZE". The cast to unsigned char is needed
// because toupper is undefined for negative char values.
std::string shellVariable(const std::string& property) {
    std::string variable = "NGINX_";
    std::transform(property.begin(), property.end(), std::back_inserter(variable), [](char c) {
        return c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return variable;
}

std::size_t catalogueSize() { return nginx_vhosts::Catalogue().size(); }

std::string checked(std::size_t values) { return std::to_string(values) + " values checked"; }

}  // namespace report_test
