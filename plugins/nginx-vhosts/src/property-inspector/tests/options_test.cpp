/*
 * Pins down the command-line grammar with a table of argument lists. Each row goes through
 * parseArguments, and rows that parse then go through chooseMode, which turns the flags that were
 * set into one mode. Two smaller tests fix the count of positional arguments and the exact usage
 * text. Nothing here touches files or the environment, so rows can be added or reordered freely.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "options.h"

namespace {

using inspector::Mode;
using inspector::ParseStatus;

// One row of the table. The arguments leave out the program name, so an empty list means a count
// of zero. For help and error rows the mode, app and property are fillers that no check looks at.
struct GrammarCase {
    std::vector<const char*> args;
    ParseStatus status;
    Mode mode;
    const char* app;
    const char* property;
    // Compared in every row, so it must be empty for ok and help.
    const char* message;  // for errors
};

constexpr ParseStatus ok = ParseStatus::ok;
constexpr ParseStatus error = ParseStatus::error;
constexpr ParseStatus help = ParseStatus::help;
constexpr Mode app = Mode::app;
constexpr Mode global = Mode::global;
constexpr Mode computed = Mode::computed;

// Brackets keep empty arguments and blanks visible in a failure trace: "--app", "", "hsts" shows
// as [--app][][hsts].
std::string show(const std::vector<const char*>& args) {
    std::string shown;
    for (const char* arg : args) {
        shown.append("[").append(arg).append("]");
    }
    return shown;
}

TEST(ParseArguments, FollowsTheGrammar) {
    // A flag that takes a string swallows the next argument whatever it looks like, so "--app
    // --global hsts" names the app "--global". A boolean flag takes a value only after "=", so in
    // "--global true hsts" the property is "true". When a flag is repeated the last one wins, and
    // computed beats global in either order. Parsing stops at the first help or error: "--help
    // --bogus" gives help, "--bogus --help" an error. Single-dash arguments that start with
    // "-test." are skipped, yet plain "-test" is an error.
    const GrammarCase cases[] = {
        {{}, ok, app, "", "", ""},
        {{"hsts"}, ok, app, "", "hsts", ""},
        {{"hsts", "--global"}, ok, global, "", "hsts", ""},
        {{"--global", "hsts"}, ok, global, "", "hsts", ""},
        {{"--app", "web", "hsts"}, ok, app, "web", "hsts", ""},
        {{"hsts", "--app", "web", "--computed"}, ok, computed, "web", "hsts", ""},
        {{"--global", "true", "hsts"}, ok, global, "", "true", ""},
        {{"--global=true", "hsts"}, ok, global, "", "hsts", ""},
        {{"--computed", "--global"}, ok, computed, "", "", ""},
        {{"--global", "--computed"}, ok, computed, "", "", ""},
        {{"--computed=false", "--global"}, ok, global, "", "", ""},
        {{"--global=0"}, ok, app, "", "", ""},
        {{"--global", "--global=F"}, ok, app, "", "", ""},
        {{"--global=f", "--global"}, ok, global, "", "", ""},
        {{"--computed=T"}, ok, computed, "", "", ""},
        {{"--computed=TRUE"}, ok, computed, "", "", ""},
        {{"--computed=True"}, ok, computed, "", "", ""},
        {{"--computed=1", "--computed=FALSE"}, ok, app, "", "", ""},
        {{"--computed=t", "--computed=False"}, ok, app, "", "", ""},
        {{"--computed=t", "--computed=false"}, ok, app, "", "", ""},
        {{"first", "second"}, ok, app, "", "first", ""},
        {{"--app", "--global", "hsts"}, ok, app, "--global", "hsts", ""},
        {{"--app", "--", "hsts"}, ok, app, "--", "hsts", ""},
        {{"--app", "-h", "hsts"}, ok, app, "-h", "hsts", ""},
        {{"--app", "", "hsts"}, ok, app, "", "hsts", ""},
        {{"--app="}, ok, app, "", "", ""},
        {{"--app=a=b"}, ok, app, "a=b", "", ""},
        {{"--app=one", "--app", "two"}, ok, app, "two", "", ""},
        {{"--", "--global"}, ok, app, "", "--global", ""},
        {{"--", "-h", "x"}, ok, app, "", "-h", ""},
        {{"-", "hsts"}, ok, app, "", "-", ""},
        {{"", "hsts"}, ok, app, "", "", ""},
        {{"-test.v", "hsts"}, ok, app, "", "hsts", ""},
        {{"-test.", "--global"}, ok, global, "", "", ""},
        {{"-h"}, help, app, "", "", ""},
        {{"-help"}, help, app, "", "", ""},
        {{"-hx"}, help, app, "", "", ""},
        {{"--help"}, help, app, "", "", ""},
        {{"--help=yes"}, help, app, "", "", ""},
        {{"hsts", "--help", "--bogus"}, help, app, "", "", ""},
        {{"--app"}, error, app, "", "", "flag needs an argument: --app"},
        {{"hsts", "--app"}, error, app, "", "", "flag needs an argument: --app"},
        {{"-global"}, error, app, "", "", "unknown shorthand flag: 'g' in -global"},
        {{"-x", "-h"}, error, app, "", "", "unknown shorthand flag: 'x' in -x"},
        {{"-test"}, error, app, "", "", "unknown shorthand flag: 't' in -test"},
        {{"-'x"}, error, app, "", "", "unknown shorthand flag: '\\'' in -'x"},
        {{"-\"x"}, error, app, "", "", "unknown shorthand flag: '\"' in -\"x"},
        {{"-\xc3\xa9"
          "a"},
         error,
         app,
         "",
         "",
         "unknown shorthand flag: '\xc3\xa9' in -\xc3\xa9"
         "a"},
        {{"-\xff"
          "a"},
         error,
         app,
         "",
         "",
         "unknown shorthand flag: '\\xff' in -\xff"
         "a"},
        {{"-\n"}, error, app, "", "", "unknown shorthand flag: '\\n' in -\n"},
        {{"--Global"}, error, app, "", "", "unknown flag: --Global"},
        {{"--glob"}, error, app, "", "", "unknown flag: --glob"},
        {{"--proxy_read"}, error, app, "", "", "unknown flag: --proxy_read"},
        {{"--nope=value"}, error, app, "", "", "unknown flag: --nope"},
        {{"---global"}, error, app, "", "", "bad flag syntax: ---global"},
        {{"--=x"}, error, app, "", "", "bad flag syntax: --=x"},
        {{"--global=yes"},
         error,
         app,
         "",
         "",
         "invalid argument \"yes\" for \"--global\" flag: parseBool: parsing \"yes\": invalid syntax"},
        {{"--global="},
         error,
         app,
         "",
         "",
         "invalid argument \"\" for \"--global\" flag: parseBool: parsing \"\": invalid syntax"},
        {{"--computed=a\"b\n"},
         error,
         app,
         "",
         "",
         "invalid argument \"a\\\"b\\n\" for \"--computed\" flag: parseBool: parsing \"a\\\"b\\n\": invalid syntax"},
        {{"--bogus", "--help"}, error, app, "", "", "unknown flag: --bogus"},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(show(c.args));
        const inspector::ParseResult result = inspector::parseArguments(static_cast<int>(c.args.size()), c.args.data());
        // A wrong status ends the whole test, so later rows do not run; the other mismatches are
        // reported and the loop goes on.
        ASSERT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        // After help or an error the command line is left unchecked, so these rows promise nothing
        // about its contents.
        if (c.status == ok) {
            EXPECT_EQ(inspector::chooseMode(result.commandLine), c.mode);
            EXPECT_EQ(result.commandLine.app, c.app);
            EXPECT_EQ(result.commandLine.property, c.property);
        }
    }
}

// Four arguments count here: "one", "two", "-three" and the empty string. The "--" itself does
// not, but it makes "-three" positional instead of an unknown shorthand flag.
TEST(ParseArguments, CountsPositionalArgumentsAndKeepsTheFirst) {
    const std::vector<const char*> args{"one", "--global", "two", "--", "-three", ""};
    const auto result = inspector::parseArguments(static_cast<int>(args.size()), args.data());
    EXPECT_EQ(result.commandLine.property, "one");
    EXPECT_EQ(result.commandLine.positionalCount, 4);
    EXPECT_TRUE(result.commandLine.global);
}

TEST(UsageText, ListsOptionsByNameWithAlignedHelp) {
    // The help column lines up because each name is padded to the width of "--app string" plus
    // three blanks. The end-to-end tests keep their own copy of this text, so a change to it must
    // be made there too.
    EXPECT_EQ(inspector::usageText(),
              "Usage of ps:inspect:\n"
              "      --app string   app: the app to inspect\n"
              "      --computed     computed: inspect computed property\n"
              "      --global       global: inspect global property\n");
}

}  // namespace
