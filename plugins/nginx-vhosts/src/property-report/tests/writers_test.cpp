// Each writer of the check byte for byte, on the same few entries: what
// each format holds, so that the programs that read the formats need to
// read only a few whole documents end to end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "check/formats/gnu.h"
#include "check/formats/json.h"
#include "check/formats/prometheus.h"
#include "check/formats/sarif.h"
#include "check/formats/text.h"
#include "check/rules/rules.h"
#include "nginx-vhosts/catalogue.h"

namespace {

using check::Problem;
using nginx_vhosts::Source;

// FindRule's result is dereferenced here and subtracted from the start of the catalogue's array in
// ruleIndex, so both helpers need a code that the catalogue holds. The entries set no severity of
// their own; the expected outputs show ZN204 and ZN207 as errors and ZN701 as a warning.
check::Rule rule(const char* code) { return check::FindRule(code)->rule; }

// The rule's place in the catalogue, as SARIF's ruleIndex gives it.
std::string ruleIndex(const char* code) { return std::to_string(check::FindRule(code) - check::Rules().data()); }

// An app's error with its fix, the platform's warning that apps inherit,
// and an error whose fix needs another value set with it.
std::vector<Problem> entries() {
    // Made at its full size at once, because the references below point at its elements. Adding an
    // element after they are taken could move the storage and leave them dangling.
    std::vector<Problem> problems(3);
    Problem& fixed = problems[0];
    fixed.app = "web";
    fixed.property = "proxy-buffering";
    fixed.source = Source::app;
    // The three bytes of "yes" are what the SARIF fix deletes: byteOffset 0, byteLength 3. A value
    // of another length changes that expected number too.
    fixed.value = "yes";
    fixed.rule = rule("ZN204");
    fixed.message = "invalid value \"yes\" in proxy_buffering: it must be \"on\" or \"off\"";
    // Set on this entry alone, so the others show what a missing fix gives: null in JSON, and no
    // "fixes" key in SARIF.
    fixed.fix = "on";
    // The GNU format prints the path as it is, while SARIF drops the leading slash and gives the
    // rest relative to the base ROOT.
    fixed.file = "/srv/lib/config/nginx/web/proxy-buffering";
    // No app is set on this entry, which makes it the platform's: "-" in the text format and in
    // SARIF's message, null in JSON and an empty label in Prometheus.
    Problem& inherited = problems[1];
    inherited.property = "x-forwarded-for-value";
    inherited.source = Source::global;
    inherited.value = "$http_x_forwarded_for";
    inherited.rule = rule("ZN701");
    inherited.message = "\"$http_x_forwarded_for\" can be forged";
    // The text, GNU and SARIF formats turn the list into "(inherited by 2 apps: api, web)", and
    // JSON keeps it as an array. On the other entries it stays unset and JSON gives null.
    inherited.inheritedBy = std::vector<std::string>{"api", "web"};
    inherited.file = "/srv/lib/config/nginx/--global/x-forwarded-for-value";
    Problem& grouped = problems[2];
    grouped.app = "api";
    grouped.property = "proxy-buffer-size";
    grouped.source = Source::app;
    grouped.value = "16k";
    grouped.rule = rule("ZN207");
    grouped.message = "nginx refuses the buffers";
    // An offset counted from 0 that the formats show as a column counted from 1: 1 becomes ":1:2"
    // in the GNU format and startColumn 2 in SARIF. The other two entries leave it alone and land
    // in column 1.
    grouped.at = 1;
    // The text and GNU formats write this as an option to type, "--with
    // proxy-busy-buffers-size=16k"; SARIF leaves out the "--with", and JSON makes it an object
    // from name to value.
    grouped.companions = {{"proxy-busy-buffers-size", "16k"}};
    grouped.file = "/srv/lib/config/nginx/api/proxy-buffer-size";
    return problems;
}

check::Counts counts() {
    // These numbers are handed to Close and not worked out from the entries, so errors and
    // warnings must be kept in step with entries() by hand. The ignored count is left unset, and
    // JSON and Prometheus show it as 0.
    check::Counts counts;
    counts.errors = 2;
    counts.warnings = 1;
    counts.checked = 29;
    return counts;
}

// What a descriptor received while it pointed at a scratch file.
class Captured {
public:
    // Members are initialised in the order they are declared, so dup keeps the real target in
    // saved_ before dup2 in the body points fd_ at the scratch file. Reordering the fields must
    // not break this.
    explicit Captured(int fd) : fd_(fd), saved_(dup(fd)), file_(std::tmpfile()) { dup2(fileno(file_), fd_); }
    // A copy would hold the same FILE and the same saved descriptor, and both would be closed
    // twice.
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;
    // Closes the scratch file only. Putting the descriptor back is the work of release, so each
    // Captured needs its one call of release before it goes.
    ~Captured() { (void)std::fclose(file_); }
    std::string release() {
        // Restores the descriptor first and then closes the saved copy. After that saved_ is no
        // longer valid, so release can be called once only.
        dup2(saved_, fd_);
        close(saved_);
        std::string bytes;
        // After dup2, fd_ and the scratch file share one file offset, which the writing has left
        // at the end. Without the rewind the first read would find the end of the file and the
        // result would be empty.
        std::rewind(file_);
        // Held as an int so that the byte 0xff stays distinct from EOF; it is narrowed to char
        // only once it is known to be a byte.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            bytes.push_back(static_cast<char>(c));
        }
        return bytes;
    }

private:
    // The descriptor number belongs to the caller and is never closed here, unlike saved_, which
    // release closes, and file_, which the destructor closes.
    int fd_;
    int saved_;
    std::FILE* file_;
};

// What the writer puts on standard output and on standard error for the
// entries: opened, each shown, closed and flushed.
template <typename Writer>
std::string written(Writer writer) {
    // Both streams are redirected before Open, so that whatever a writer puts out from its first
    // call on is caught.
    Captured out(STDOUT_FILENO);
    Captured err(STDERR_FILENO);
    Open(writer);
    // The vector from entries() lives until the loop ends and is gone before Close. A writer that
    // needs something of a problem in Close must have taken its own copy by then.
    for (const Problem& problem : entries()) {
        Shown(writer, problem);
    }
    Close(writer, counts());
    // Bytes still waiting in the writer's buffer must reach the descriptor while it points at the
    // scratch file; flushed after release, they would be missing from the result.
    common::FlushOutput(writer.out);
    const std::string said = err.release();
    // The marker keeps the streams apart in one string. Only the GNU and SARIF formats have text
    // after it, their summary line; the others carry the counts on standard output.
    return out.release() + "--- stderr\n" + said;
}

// Every format gets the same entries and counts. Text, JSON, GNU and SARIF keep the order of the
// entries, but Prometheus lists ZN207 before ZN701.
TEST(Writers, EachFormatByteForByte) {
    check::TextWriter text;
    check::GnuWriter gnu;
    check::PrometheusWriter prometheus;
    // Not const, since the timestamp is replaced below. The pattern wants digits after the name,
    // so the HELP and TYPE lines of that metric, where words follow it, stay as written.
    std::string metrics = written(prometheus);
    // Kept whole because its case cuts it at the "results" key. If that key were missing, find
    // would give npos and substr would throw, which fails the test.
    const std::string sarif = written(check::SarifWriter{});
    // The time of the run is the one thing that changes between runs.
    metrics = std::regex_replace(metrics, std::regex("(last_run_timestamp_seconds) [0-9]+"), "$1 TIME");
    const struct {
        const char* format;
        std::string written;
        std::string expected;
    } cases[] = {
        {"text", written(text),
         "web proxy-buffering app: error: invalid value \"yes\" in proxy_buffering: it must be \"on\" or \"off\" (fix: "
         "\"on\") [ZN204]\n"
         "- x-forwarded-for-value global: warning: \"$http_x_forwarded_for\" can be forged (inherited by 2 apps: api, "
         "web) [ZN701]\n"
         "api proxy-buffer-size app: error: nginx refuses the buffers (set with it: --with "
         "proxy-busy-buffers-size=16k) [ZN207]\n"
         "2 errors, 1 warning, 29 values checked\n"
         "--- stderr\n"},
        {"json", written(check::JsonWriter{}),
         "{\"problems\": [\n"
         "  {\"app\": \"web\", \"property\": \"proxy-buffering\", \"source\": \"app\", \"value\": \"yes\", "
         "\"severity\": \"error\", \"message\": \"invalid value \\\"yes\\\" in proxy_buffering: it must be \\\"on\\\" "
         "or \\\"off\\\"\", \"code\": \"ZN204\", \"fix\": \"on\", \"file\": "
         "\"/srv/lib/config/nginx/web/proxy-buffering\", \"companions\": null, \"inherited_by\": null, \"blocking\": "
         "false},\n"
         "  {\"app\": null, \"property\": \"x-forwarded-for-value\", \"source\": \"global\", \"value\": "
         "\"$http_x_forwarded_for\", \"severity\": \"warning\", \"message\": \"\\\"$http_x_forwarded_for\\\" can be "
         "forged\", \"code\": \"ZN701\", \"fix\": null, \"file\": "
         "\"/srv/lib/config/nginx/--global/x-forwarded-for-value\", \"companions\": null, \"inherited_by\": [\"api\", "
         "\"web\"], \"blocking\": false},\n"
         "  {\"app\": \"api\", \"property\": \"proxy-buffer-size\", \"source\": \"app\", \"value\": \"16k\", "
         "\"severity\": \"error\", \"message\": \"nginx refuses the buffers\", \"code\": \"ZN207\", \"fix\": null, "
         "\"file\": \"/srv/lib/config/nginx/api/proxy-buffer-size\", \"companions\": {\"proxy-busy-buffers-size\": "
         "\"16k\"}, \"inherited_by\": null, \"blocking\": false}\n"
         "],\n"
         "\"summary\": {\"errors\": 2, \"warnings\": 1, \"ignored\": 0, \"unused_ignores\": [], \"checked\": 29}}\n"
         "--- stderr\n"},
        {"gnu", written(gnu),
         "/srv/lib/config/nginx/web/proxy-buffering:1:1: error: invalid value \"yes\" in proxy_buffering: it must be "
         "\"on\" or \"off\" (fix: \"on\") [ZN204]\n"
         "/srv/lib/config/nginx/--global/x-forwarded-for-value:1:1: warning: \"$http_x_forwarded_for\" can be forged "
         "(inherited by 2 apps: api, web) [ZN701]\n"
         "/srv/lib/config/nginx/api/proxy-buffer-size:1:2: error: nginx refuses the buffers (set with it: --with "
         "proxy-busy-buffers-size=16k) [ZN207]\n"
         "--- stderr\n"
         "2 errors, 1 warning, 29 values checked\n"},
        // From the results on: the rules before them are the catalogue's.
        {"sarif", sarif.substr(sarif.find("\"results\": [")),
         std::string(
             "\"results\": [\n"
             "  {\"ruleId\": \"ZN204\", \"ruleIndex\": " +
             ruleIndex("ZN204") +
             ", \"level\": \"error\", \"message\": {\"text\": \"web proxy-buffering: invalid value \\\"yes\\\" in "
             "proxy_buffering: it must be \\\"on\\\" or \\\"off\\\" (fix: \\\"on\\\")\"}, \"locations\": "
             "[{\"physicalLocation\": {\"artifactLocation\": {\"uri\": \"srv/lib/config/nginx/web/proxy-buffering\", "
             "\"uriBaseId\": \"ROOT\"}, \"region\": {\"startLine\": 1, \"startColumn\": 1}}}], "
             "\"partialFingerprints\": {\"propertyFinding/v1\": \"5929643a75b24eb5\"}, \"fixes\": [{\"description\": "
             "{\"text\": \"store \\\"on\\\" in place of the value\"}, \"artifactChanges\": [{\"artifactLocation\": "
             "{\"uri\": \"srv/lib/config/nginx/web/proxy-buffering\", \"uriBaseId\": \"ROOT\"}, \"replacements\": "
             "[{\"deletedRegion\": {\"byteOffset\": 0, \"byteLength\": 3}, \"insertedContent\": {\"text\": "
             "\"on\"}}]}]}]},\n"
             "  {\"ruleId\": \"ZN701\", \"ruleIndex\": " +
             ruleIndex("ZN701") +
             ", \"level\": \"warning\", \"message\": {\"text\": \"- x-forwarded-for-value: "
             "\\\"$http_x_forwarded_for\\\" can be forged (inherited by 2 apps: api, web)\"}, \"locations\": "
             "[{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
             "\"srv/lib/config/nginx/--global/x-forwarded-for-value\", \"uriBaseId\": \"ROOT\"}, \"region\": "
             "{\"startLine\": 1, \"startColumn\": 1}}}], \"partialFingerprints\": {\"propertyFinding/v1\": "
             "\"86ba76b1d4030c56\"}},\n"
             "  {\"ruleId\": \"ZN207\", \"ruleIndex\": " +
             ruleIndex("ZN207") +
             ", \"level\": \"error\", \"message\": {\"text\": \"api proxy-buffer-size: nginx refuses the buffers (set "
             "with it: proxy-busy-buffers-size=16k)\"}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": "
             "{\"uri\": \"srv/lib/config/nginx/api/proxy-buffer-size\", \"uriBaseId\": \"ROOT\"}, \"region\": "
             "{\"startLine\": 1, \"startColumn\": 2}}}], \"partialFingerprints\": {\"propertyFinding/v1\": "
             "\"ef74e1029063f824\"}}\n"
             "],\n"
             "\"invocations\": [{\"executionSuccessful\": true}]}]}\n"
             "--- stderr\n"
             "2 errors, 1 warning, 29 values checked\n")},
        {"prometheus", metrics,
         "# HELP property_check_problems Entries of the nginx property check, by app, property, rule code and severity "
         "(\"\" for the platform, the store or the host); ignored entries are left out.\n"
         "# TYPE property_check_problems gauge\n"
         "property_check_problems{app=\"web\",property=\"proxy-buffering\",code=\"ZN204\",severity=\"error\"} 1\n"
         "property_check_problems{app=\"api\",property=\"proxy-buffer-size\",code=\"ZN207\",severity=\"error\"} 1\n"
         "property_check_problems{app=\"\",property=\"x-forwarded-for-value\",code=\"ZN701\",severity=\"warning\"} 1\n"
         "# HELP property_check_errors Errors that the nginx property check found.\n"
         "# TYPE property_check_errors gauge\n"
         "property_check_errors 2\n"
         "# HELP property_check_warnings Warnings that the nginx property check found.\n"
         "# TYPE property_check_warnings gauge\n"
         "property_check_warnings 1\n"
         "# HELP property_check_ignored Entries of the nginx property check left out by --ignore.\n"
         "# TYPE property_check_ignored gauge\n"
         "property_check_ignored 0\n"
         "# HELP property_check_values_checked Values that the nginx property check judged.\n"
         "# TYPE property_check_values_checked gauge\n"
         "property_check_values_checked 29\n"
         "# HELP property_check_success 1 when the nginx property check could judge the whole store, 0 when it could "
         "not (no store, or a store, a level or the list of apps that cannot be read).\n"
         "# TYPE property_check_success gauge\n"
         "property_check_success 1\n"
         "# HELP property_check_last_run_timestamp_seconds When the nginx property check ran, in Unix seconds.\n"
         "# TYPE property_check_last_run_timestamp_seconds gauge\n"
         "property_check_last_run_timestamp_seconds TIME\n"
         "--- stderr\n"},
    };
    // All captures ended while the table was built, so messages of failed comparisons reach the
    // real output. EXPECT_EQ lets the remaining formats be compared after one has failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.written, c.expected);
    }
}

}  // namespace
