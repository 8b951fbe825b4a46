/*
 * Table-driven GoogleTest cases pin what report::parseArguments makes of a command line: its
 * status, the exact message and, on success, the fields of the request. A parsing test builds an
 * argument list, passes its length and data to the parser, then checks the status before it reads
 * the request, since a refused command line has no request worth comparing. Further tests take the
 * options with an optional or structured value one by one, and the last one checks that
 * report::helpText keeps up with the property catalogue and the format table. The tests share
 * constants and helpers but no mutable state, so they can run in any order.
 */
#include "options.h"

#include "format_words.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using report::Format;
using report::ParseStatus;

// One row of the big table: a command line and what must come of it. The fields are filled by
// position, so a row has to spell out the middle ones even when its status is not ok. On such rows
// just status and message are compared, and apps, allApps, format and properties are fillers: the
// row for "--all-apps --format=shell" says true and Format::shell, but neither value is looked at.
struct Case {
    // Starts at the first real argument, with no program name in front: {"hsts"} is a command line
    // of one property. The pointers refer to string literals, which outlive every use here.
    std::vector<const char*> args;
    ParseStatus status;
    // In order of first mention with repeats dropped: "--app b --app a --app=b" gives {"b", "a"}.
    std::vector<std::string> apps;
    bool allApps;
    Format format;
    std::vector<std::string> properties;  // empty: all of them
    // The full text, compared for equality, so rewording a message in the parser means changing
    // its rows here. It is empty for ok, and for help, version and explain too.
    std::string message;
};

// Joins the arguments for failure output, each in its own brackets so that empty ones and those
// with spaces stay visible: {"--app", ""} becomes "[--app][]".
std::string show(const std::vector<const char*>& args) {
    std::string shown;
    for (const char* arg : args) {
        shown.append("[").append(arg).append("]");
    }
    return shown;
}

// Short names for the two statuses that fill most of the table; help, version and explain are
// written out in the rows that expect them.
constexpr ParseStatus ok = ParseStatus::ok;
constexpr ParseStatus error = ParseStatus::error;

// Rows that differ by a single word or by order fix which rule wins. "-h --bogus" is help but
// "--bogus --help" is an error, so options count from left to right. "nope --help" is still help,
// and "--app a --all-apps --version" is still version, so a wrong property name or a conflict
// between options must not be reported ahead of those two. After "--" each word is a property
// name, which makes "--app" there an unknown property rather than an option.
TEST(ParseArguments, OptionsAndPropertyNames) {
    // The word after --app is its value even with a leading dash: "-global" and "--all-apps" are
    // accepted as app names, while "--global", the empty text, ".", ".." and names with a slash
    // are refused. Repeats are dropped before the limit of one app for --format shell applies, so
    // "--app a --app a" passes and "--app a --app b" fails. Control bytes must appear escaped in
    // messages: a newline as backslash and n, the byte 1b as backslash and x1b. The list of
    // formats in two messages comes from everyFormatInWords(), so those rows need no edit when
    // that text changes.
    const Case cases[] = {
        {{}, ok, {}, false, Format::text, {}, ""},
        {{"hsts"}, ok, {}, false, Format::text, {"hsts"}, ""},
        {{"--app", "web", "hsts", "proxy-read-timeout"},
         ok,
         {"web"},
         false,
         Format::text,
         {"hsts", "proxy-read-timeout"},
         ""},
        {{"hsts", "--app=web", "--format", "json"}, ok, {"web"}, false, Format::json, {"hsts"}, ""},
        {{"--app", "b", "--app", "a", "--app=b"}, ok, {"b", "a"}, false, Format::text, {}, ""},
        {{"--app="}, error, {}, false, Format::text, {}, "option --app needs an app name, not the empty text"},
        {{"--app", ""}, error, {}, false, Format::text, {}, "option --app needs an app name, not the empty text"},
        {{"--app", "--global"},
         error,
         {},
         false,
         Format::text,
         {},
         "\"--global\" is the platform level, not an app: leave out --app to report it"},
        {{"--app=--global", "hsts"},
         error,
         {},
         false,
         Format::text,
         {},
         "\"--global\" is the platform level, not an app: leave out --app to report it"},
        {{"--app", "-global"}, ok, {"-global"}, false, Format::text, {}, ""},
        {{"--app", "--all-apps"}, ok, {"--all-apps"}, false, Format::text, {}, ""},
        {{"--app", "-"}, ok, {"-"}, false, Format::text, {}, ""},
        {{"--app=a=b"}, ok, {"a=b"}, false, Format::text, {}, ""},
        {{"--all-apps", "--format=shell"},
         error,
         {},
         true,
         Format::shell,
         {},
         "--format shell reports the platform or one app"},
        {{"--all-apps", "--format", "text"}, ok, {}, true, Format::text, {}, ""},
        {{"--format=shell", "--app", "web"}, ok, {"web"}, false, Format::shell, {}, ""},
        {{"--format=shell"}, ok, {}, false, Format::shell, {}, ""},
        {{"--format=shell", "--app", "a", "--app", "a"}, ok, {"a"}, false, Format::shell, {}, ""},
        {{"--format=shell", "--app", "a", "--app", "b"},
         error,
         {},
         false,
         Format::text,
         {},
         "--format shell reports the platform or one app"},
        {{"--format", "json", "--format", "text"}, ok, {}, false, Format::text, {}, ""},
        {{"--", "--app"}, error, {}, false, Format::text, {}, "unknown property \"--app\""},
        {{"hsts", "hsts"}, ok, {}, false, Format::text, {"hsts"}, ""},
        {{"hsts-preload", "hsts", "--", "hsts-preload", "hsts", "access-log-path"},
         ok,
         {},
         false,
         Format::text,
         {"hsts-preload", "hsts", "access-log-path"},
         ""},
        {{"--app", "web", "--all-apps"},
         error,
         {},
         false,
         Format::text,
         {},
         "--app and --all-apps cannot be used together"},
        {{"HSTS"}, error, {}, false, Format::text, {}, "unknown property \"HSTS\" (did you mean hsts?)"},
        {{"proxy-read-timout"},
         error,
         {},
         false,
         Format::text,
         {},
         "unknown property \"proxy-read-timout\" (did you mean proxy-read-timeout?)"},
        {{"client_max_body_size"},
         error,
         {},
         false,
         Format::text,
         {},
         "unknown property \"client_max_body_size\" (did you mean client-max-body-size?)"},
        // One slip from two properties: no guess.
        {{"bind-address-ipv5"}, error, {}, false, Format::text, {}, "unknown property \"bind-address-ipv5\""},
        {{"hsts", "nope\n"}, error, {}, false, Format::text, {}, "unknown property \"nope\\n\""},
        {{"-"}, error, {}, false, Format::text, {}, "unknown property \"-\""},
        {{""}, error, {}, false, Format::text, {}, "unknown property \"\""},
        {{"--bogus"}, error, {}, false, Format::text, {}, "unrecognized option \"--bogus\""},
        {{"--bogus=1"}, error, {}, false, Format::text, {}, "unrecognized option \"--bogus\""},
        {{"--ap", "web"}, error, {}, false, Format::text, {}, "unrecognized option \"--ap\""},
        {{"-a"}, error, {}, false, Format::text, {}, "unrecognized option \"-a\""},
        {{"-h"}, ParseStatus::help, {}, false, Format::text, {}, ""},
        {{"-h", "--bogus"}, ParseStatus::help, {}, false, Format::text, {}, ""},
        {{"--app", "a/b"},
         error,
         {},
         false,
         Format::text,
         {},
         "\"a/b\" can never be an app: an app name is one path component, neither \".\" nor \"..\""},
        {{"--app", "."},
         error,
         {},
         false,
         Format::text,
         {},
         "\".\" can never be an app: an app name is one path "
         "component, neither \".\" nor \"..\""},
        {{"--check", "--app=.."},
         error,
         {},
         false,
         Format::text,
         {},
         "\"..\" can never be an app: an app name is one "
         "path component, neither \".\" nor \"..\""},
        {{"--app", "..."}, ok, {"..."}, false, Format::text, {}, ""},
        {{"--app", ".hidden"}, ok, {".hidden"}, false, Format::text, {}, ""},
        {{"--ignore", "ZN201"}, error, {}, false, Format::text, {}, "--ignore needs --check"},
        {{"--severity", "error"}, error, {}, false, Format::text, {}, "--severity needs --check"},
        {{"--confirm"}, error, {}, false, Format::text, {}, "--confirm needs --check"},
        {{"--check", "--confirm-limit", "5"}, error, {}, false, Format::text, {}, "--confirm-limit needs --confirm"},
        {{"--check", "--confirm="},
         error,
         {},
         false,
         Format::text,
         {},
         "option --confirm=NGINX needs a program, not the empty text"},
        {{"--check", "--confirm", "--confirm-limit", "0"},
         error,
         {},
         false,
         Format::text,
         {},
         "invalid --confirm-limit \"0\" (whole seconds, 1 to 86400)"},
        {{"--check", "--confirm", "--confirm-limit", "1.5"},
         error,
         {},
         false,
         Format::text,
         {},
         "invalid --confirm-limit \"1.5\" (whole seconds, 1 to 86400)"},
        // The word after --confirm is a property, not a program.
        {{"--check", "--confirm", "hsts"}, ok, {}, false, Format::text, {"hsts"}, ""},
        {{"--format", "prometheus"}, error, {}, false, Format::text, {}, "--format prometheus needs --check"},
        {{"--format", "gnu"}, error, {}, false, Format::text, {}, "--format gnu needs --check"},
        {{"--check", "--format=prometheus", "--all-apps"}, ok, {}, true, Format::prometheus, {}, ""},
        {{"--check", "--format=prometheus", "--with", "hsts=true"},
         error,
         {},
         false,
         Format::text,
         {},
         "--format prometheus takes no --with or --without: a change is no state to watch"},
        {{"--check", "--without", "hsts", "--format=prometheus"},
         error,
         {},
         false,
         Format::text,
         {},
         "--format prometheus takes no --with or --without: a change is no state to watch"},
        {{"--output", ""}, error, {}, false, Format::text, {}, "option --output needs a file name, not the empty text"},
        {{"--output"}, error, {}, false, Format::text, {}, "option --output needs a value"},
        {{"--check", "--ignore", "ZN999"},
         error,
         {},
         false,
         Format::text,
         {},
         "unknown rule code \"ZN999\" in --ignore (see 'property-report --explain list' for every rule)"},
        {{"--check", "--ignore=ZN201,zn202"},
         error,
         {},
         false,
         Format::text,
         {},
         "unknown rule code \"zn202\" in --ignore (did you mean ZN202? see 'property-report --explain list' for every "
         "rule)"},
        {{"--check", "--ignore=ZN7O1"},
         error,
         {},
         false,
         Format::text,
         {},
         "unknown rule code \"ZN7O1\" in --ignore (did you mean ZN701? see 'property-report --explain list' for every "
         "rule)"},
        {{"--check", "--ignore", "ZN201:"},
         error,
         {},
         false,
         Format::text,
         {},
         "--ignore \"ZN201:\" names no app (\"-\" is the platform level)"},
        {{"--check", "--severity", "info"},
         error,
         {},
         false,
         Format::text,
         {},
         "invalid severity \"info\" (error or warning)"},
        {{"--explain", "ZN999"},
         error,
         {},
         false,
         Format::text,
         {},
         "unknown rule code \"ZN999\" (see 'property-report --explain list' for every rule)"},
        {{"--explain", "ZN201", "--bogus"}, ParseStatus::explain, {}, false, Format::text, {}, ""},
        {{"--explain"}, error, {}, false, Format::text, {}, "option --explain needs a value"},
        {{"--\x1b[2J"}, error, {}, false, Format::text, {}, "unrecognized option \"--\\x1b[2J\""},
        {{"--app"}, error, {}, false, Format::text, {}, "option --app needs a value"},
        {{"--format"}, error, {}, false, Format::text, {}, "option --format needs a value"},
        {{"--format=yaml"},
         error,
         {},
         false,
         Format::text,
         {},
         "invalid format \"yaml\" (" + report_test::everyFormatInWords() + ")"},
        {{"--format="},
         error,
         {},
         false,
         Format::text,
         {},
         "invalid format \"\" (" + report_test::everyFormatInWords() + ")"},
        {{"--all-apps=yes"}, error, {}, false, Format::text, {}, "option --all-apps takes no value"},
        {{"--help=me"}, error, {}, false, Format::text, {}, "option --help takes no value"},
        {{"--bogus", "--help"}, error, {}, false, Format::text, {}, "unrecognized option \"--bogus\""},
        {{"nope", "--help"}, ParseStatus::help, {}, false, Format::text, {}, ""},
        {{"--help", "--bogus"}, ParseStatus::help, {}, false, Format::text, {}, ""},
        {{"--app", "a", "--all-apps", "--version"}, ParseStatus::version, {}, false, Format::text, {}, ""},
    };
    for (const Case& c : cases) {
        // Names the command line in each failure below; without it, a failed comparison would not
        // tell which row it came from.
        SCOPED_TRACE(show(c.args));
        // For the first row the vector is empty: the count is 0 and data() may be null, so the
        // parser has to go by the count.
        const report::ParseResult result = report::parseArguments(static_cast<int>(c.args.size()), c.args.data());
        // Ends the whole test on a mismatch, not just this row, so the rows after it stay
        // unchecked until it is put right. The checks below use EXPECT and let the loop go on.
        ASSERT_EQ(result.status, c.status);
        // Compared ahead of the status filter, so rows for help, version and explain also prove
        // that they leave no message.
        EXPECT_EQ(result.message, c.message);
        // Past this point the request is read, and it is compared for ok rows alone.
        if (c.status != ok) {
            continue;
        }
        const report::Request& request = result.request;
        EXPECT_EQ(request.apps, c.apps);
        EXPECT_EQ(request.allApps, c.allApps);
        EXPECT_EQ(request.format, c.format);
        // Sized up front because std::transform writes through names.begin() and does not grow the
        // vector. Copying the names into strings lets the lists be compared by text instead of by
        // property pointer.
        std::vector<std::string> names(request.properties.size());
        std::transform(request.properties.begin(), request.properties.end(), names.begin(),
                       [](const nginx_vhosts::Property* property) { return std::string(property->name); });
        // An empty list in the row stands for no property named, which the parser turns into the
        // whole catalogue. The size and both ends are checked instead of every name, so a new
        // property that sorts before access-log-format or after x-forwarded-ssl changes the
        // expected ends.
        if (c.properties.empty()) {
            EXPECT_EQ(names.size(), nginx_vhosts::Catalogue().size());
            EXPECT_EQ(names.front(), "access-log-format");
            EXPECT_EQ(names.back(), "x-forwarded-ssl");
        } else {
            // Order matters: names come in the order first given, without repeats, also across
            // "--". So "hsts-preload hsts -- hsts-preload hsts access-log-path" yields three
            // names.
            EXPECT_EQ(names, c.properties);
        }
        // The platform level is what remains when neither --app nor --all-apps is given: true for
        // {"hsts"}, false for {"--app", "web"}.
        EXPECT_EQ(request.platform(), c.apps.empty() && !c.allApps);
    }
}

// --color may stand alone, and then means always. The next word is taken as its value when it is a
// known one such as "never" or "auto"; otherwise it stays a property name, as in "--color hsts".
// The last --color wins, so "--color=never --color" ends as always.
TEST(ParseArguments, ColorWithAndWithoutWhen) {
    const struct {
        std::vector<const char*> args;
        report::Color color;
        std::vector<std::string> properties;  // named, besides
    } cases[] = {
        {{"--check"}, report::Color::automatic, {}},
        {{"--check", "--color"}, report::Color::always, {}},
        {{"--check", "--color", "hsts"}, report::Color::always, {"hsts"}},
        {{"--check", "--color", "never"}, report::Color::never, {}},
        {{"--check", "--color", "auto", "hsts"}, report::Color::automatic, {"hsts"}},
        {{"--check", "--color=never", "--color"}, report::Color::always, {}},
        {{"--check", "--color=always"}, report::Color::always, {}},
        {{"--check", "--color", "--", "never"}, report::Color::always, {"never"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.args));
        const report::ParseResult result = report::parseArguments(static_cast<int>(c.args.size()), c.args.data());
        // Picks the row by its expected property, not by its arguments: {"--check", "--color",
        // "never"} has an empty list and takes the normal path below. The color of the row picked
        // here is not compared.
        if (c.properties == std::vector<std::string>{"never"}) {
            // "never" after "--" is a property name, and no property's.
            EXPECT_EQ(result.status, ParseStatus::error);
            EXPECT_EQ(result.message, "unknown property \"never\"");
            continue;
        }
        ASSERT_EQ(result.status, ParseStatus::ok) << result.message;
        EXPECT_EQ(result.request.color, c.color);
        // With no property named, the request holds the whole catalogue, so there is nothing
        // single to compare.
        if (!c.properties.empty()) {
            // A size of one also proves that the color word was consumed: for "--color auto hsts"
            // a leftover "auto" would not fit. It has to stop the test, because the next line
            // reads element 0.
            ASSERT_EQ(result.request.properties.size(), 1U);
            EXPECT_EQ(result.request.properties[0]->name, c.properties[0]);
        }
    }
    // After "=" the word can only be a value, so an unknown one is an error and does not fall back
    // to being a property name.
    const std::vector<const char*> bad = {"--check", "--color=sometimes"};
    EXPECT_EQ(report::parseArguments(2, bad.data()).message, "invalid --color \"sometimes\" (auto, always or never)");
}

// --confirm alone is this host's nginx; a program only after "=".
TEST(ParseArguments, ConfirmWithAndWithoutNginx) {
    // nginx is nullopt when --confirm has no "=", and limit is 0 when --confirm-limit is absent.
    // Zero cannot be confused with a given limit, since the accepted range is 1 to 86400; the last
    // row takes its upper end.
    const struct {
        std::vector<const char*> args;
        std::optional<std::string> nginx;
        int limit;
    } cases[] = {
        {{"--check", "--confirm"}, std::nullopt, 0},
        {{"--check", "--confirm=/opt/nginx/sbin/nginx"}, "/opt/nginx/sbin/nginx", 0},
        {{"--check", "--confirm=openresty", "--confirm-limit", "5"}, "openresty", 5},
        {{"--check", "--confirm", "--confirm-limit=86400"}, std::nullopt, 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(show(c.args));
        const report::ParseResult result = report::parseArguments(static_cast<int>(c.args.size()), c.args.data());
        ASSERT_EQ(result.status, ParseStatus::ok) << result.message;
        // Needed beside the next check, because confirmNginx is nullopt for a bare --confirm and
        // so cannot show that the option was seen.
        EXPECT_TRUE(result.request.confirm);
        EXPECT_EQ(result.request.confirmNginx, c.nginx);
        EXPECT_EQ(result.request.confirmLimitSeconds, c.limit);
    }
}

// One --ignore may carry several codes split by commas, and repeated options add to the same list
// in order. The part after the colon sets the scope: none is everywhere, "web" is that app, and
// "-" is the platform level.
TEST(ParseArguments, IgnoredRulesAndSeverity) {
    const std::vector<const char*> args = {"--check", "--ignore", "ZN201,ZN701:web", "--ignore=ZN402:-",
                                           "--severity=error"};
    const report::ParseResult result = report::parseArguments(static_cast<int>(args.size()), args.data());
    ASSERT_EQ(result.status, ParseStatus::ok) << result.message;
    const std::vector<report::Ignored>& ignored = result.request.ignored;
    // Two entries from the comma list and one from the second option. The assertion guards the
    // indexing below.
    ASSERT_EQ(ignored.size(), 3U);
    EXPECT_EQ(ignored[0].rule, check::Rule::notASize);
    EXPECT_EQ(ignored[0].scope, report::Ignored::Scope::everywhere);
    EXPECT_EQ(ignored[1].rule, check::Rule::forgeableHeader);
    EXPECT_EQ(ignored[1].scope, report::Ignored::Scope::app);
    EXPECT_EQ(ignored[1].app, "web");
    EXPECT_EQ(ignored[2].rule, check::Rule::errorLogOff);
    EXPECT_EQ(ignored[2].scope, report::Ignored::Scope::platform);
    // --severity=error becomes a plain flag in the request.
    EXPECT_TRUE(result.request.errorsOnly);

    // --explain works without --check and reports through status and explained, not through the
    // request. The rule is compared by address with the one check::FindRule returns.
    const std::vector<const char*> explain = {"--explain", "ZN707"};
    const report::ParseResult page = report::parseArguments(2, explain.data());
    ASSERT_EQ(page.status, ParseStatus::explain);
    EXPECT_EQ(page.explained, check::FindRule("ZN707"));
    const std::vector<const char*> list = {"--explain", "list"};
    // "list" is no rule code, so the null pointer is how a caller tells the list of rules from the
    // page of one rule.
    EXPECT_EQ(report::parseArguments(2, list.data()).explained, nullptr);
}

// Covers --with and --without, first a command line that mixes both spellings of the options, then
// the refusals. Changes keep the order of the command line across the two options.
TEST(ParseArguments, ChangesToJudge) {
    // The value is every byte after the first "=", as given; each property
    // once, given or removed.
    const std::vector<const char*> args = {
        "--check", "--with", "x-forwarded-ssl=a=b c\n", "--without=hsts", "--with=proxy-buffering=", "--app", "web"};
    const report::ParseResult result = report::parseArguments(static_cast<int>(args.size()), args.data());
    ASSERT_EQ(result.status, ParseStatus::ok) << result.message;
    const std::vector<check::Change>& changes = result.request.changes;
    ASSERT_EQ(changes.size(), 3U);
    EXPECT_EQ(changes[0].property, nginx_vhosts::FindProperty("x-forwarded-ssl"));
    // Cut at the first "=" only: "x-forwarded-ssl=a=b c\n" gives the value "a=b c\n", with the
    // second "=", the space and the newline untouched.
    EXPECT_EQ(changes[0].value, std::optional<std::string>("a=b c\n"));
    EXPECT_EQ(changes[1].property, nginx_vhosts::FindProperty("hsts"));
    // No value means the property is removed. That differs from the empty string two lines on,
    // where "proxy-buffering=" sets the property to empty text.
    EXPECT_EQ(changes[1].value, std::nullopt);
    EXPECT_EQ(changes[2].property, nginx_vhosts::FindProperty("proxy-buffering"));
    EXPECT_EQ(changes[2].value, std::optional<std::string>(""));

    // Each pair is a command line and its exact message. --without does not split at "=", so
    // "hsts=true" is looked up whole and is unknown. "=1" has an empty name, and "hsts" without
    // "=" is refused for its form although the property exists. A second change to one property is
    // refused in either order and whichever option made the first.
    const std::vector<std::pair<std::vector<const char*>, std::string>> refused = {
        {{"--check", "--with", "nope=1"}, "unknown property \"nope\" in --with"},
        {{"--check", "--with", "proxy_read_timeout=1s"},
         "unknown property \"proxy_read_timeout\" in --with (did you mean proxy-read-timeout?)"},
        {{"--check", "--without", "hst"}, "unknown property \"hst\" in --without (did you mean hsts?)"},
        {{"--check", "--with", "=1"}, "unknown property \"\" in --with"},
        {{"--check", "--without", "hsts=true"}, "unknown property \"hsts=true\" in --without"},
        {{"--check", "--with", "hsts"}, "--with \"hsts\" needs PROPERTY=VALUE"},
        {{"--check", "--with"}, "option --with needs a value"},
        {{"--check", "--with=hsts=true", "--with", "hsts=false"},
         "property \"hsts\" is changed twice (--with and --without name each once)"},
        {{"--check", "--without", "hsts", "--with", "hsts=false"},
         "property \"hsts\" is changed twice (--with and --without name each once)"},
    };
    for (const auto& [arguments, message] : refused) {
        // The expected message labels the row here, as it differs for most rows; the two "changed
        // twice" rows share one label.
        SCOPED_TRACE(message);
        const report::ParseResult refusal =
            report::parseArguments(static_cast<int>(arguments.size()), arguments.data());
        EXPECT_EQ(refusal.status, ParseStatus::error);
        EXPECT_EQ(refusal.message, message);
    }
}

// Searches for fixed fragments plus values taken from the program's own tables, so the wording
// around them may change freely.
TEST(HelpText, NamesEveryOptionAndFormat) {
    const std::string help = report::helpText();
    // Built from the current catalogue size, so help text that states an outdated number of
    // properties fails as soon as one is added or removed.
    const std::string all = "all " + std::to_string(nginx_vhosts::Catalogue().size()) + " properties";
    for (const std::string& word :
         {std::string("--app APP"), std::string("--all-apps"), std::string("--format"), std::string("-h, --help"),
          std::string("--version"), all, std::string("--check"), std::string("--ignore CODE[:APP]"),
          std::string("--severity error"), std::string("--explain CODE"), std::string("--with PROPERTY=VALUE"),
          std::string("--without PROPERTY"), std::string("given")}) {
        // A plain substring search; the word is printed on failure because the loop has no trace
        // of its own.
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // Walks the format table, so a format added there without a mention in the help fails here
    // with its name.
    for (const report::FormatInfo& format : report::Formats()) {
        EXPECT_NE(help.find(format.name), std::string::npos) << format.name;
    }
    // The text has to bring its own final newline.
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace
