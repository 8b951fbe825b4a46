/*
 * Turns the command line into a Request, or into the error or early stop that takes its place, and
 * builds the help and rule texts. parseArguments reads from left to right: it finds each option in
 * a table, settles its value and hands it to apply, which fills the request. Property names are
 * set aside until the options have been read, then looked up in the catalogue, and
 * checkCombination judges the finished request last. In apply, addIgnored, addChange and
 * checkCombination a non-empty string is a refusal and the empty string means success;
 * parseArguments turns a refusal into a failed ParseResult.
 */
#include "options.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "common/quote.h"
#include "names.h"

namespace report {
namespace {

// A new option needs a value here, a row in the table below, a case in apply and its lines in
// helpText, whose option descriptions, apart from that of --format, are written by hand.
enum class OptionId {
    app,
    allApps,
    check,
    color,
    confirm,
    confirmLimit,
    explain,
    format,
    help,
    ignore,
    output,
    severity,
    version,
    with,
    without
};

struct Option {
    OptionId id;
    std::string_view name;
    // cppcheck-suppress unusedStructMember ; read through the iterator that find_if returns
    bool takesValue;
};

// Rows are found by exact name, so their order does not matter and abbreviations are not accepted.
// The size must match the rows: a spare entry would have an empty name, which an argument such as
// "--=x" would find. The rows of color and confirm take a value so that "=" is accepted, though
// parseArguments also lets both stand alone.
constexpr std::array<Option, 15> options{{
    {OptionId::app, "app", true},
    {OptionId::allApps, "all-apps", false},
    {OptionId::check, "check", false},
    {OptionId::color, "color", true},
    {OptionId::confirm, "confirm", true},
    {OptionId::confirmLimit, "confirm-limit", true},
    {OptionId::explain, "explain", true},
    {OptionId::format, "format", true},
    {OptionId::help, "help", false},
    {OptionId::ignore, "ignore", true},
    {OptionId::output, "output", true},
    {OptionId::severity, "severity", true},
    {OptionId::version, "version", false},
    {OptionId::with, "with", true},
    {OptionId::without, "without", true},
}};

constexpr std::string_view listRules = "see 'property-report --explain list' for every rule";

// Each of a comma list of CODE or CODE:APP ("-" for the platform level).
std::string addIgnored(Request& request, std::string_view list) {
    while (true) {
        // With no comma left, find gives npos and substr takes the whole rest, so the last item
        // goes the same way as the others: "A,B:x" gives "A", then "B:x".
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const std::size_t colon = item.find(':');
        const std::string_view code = item.substr(0, colon);
        const check::RuleInfo* rule = check::FindRule(code);
        if (rule == nullptr) {
            const std::string_view meant = CodeMeant(code);
            return "unknown rule code " + common::QuoteText(code) + " in --ignore (" +
                   (meant.empty() ? std::string() : "did you mean " + std::string(meant) + "? ") +
                   std::string(listRules) + ")";
        }
        Ignored ignored{rule->rule, Ignored::Scope::everywhere, {}, std::string(item)};
        // Only the first colon separates, so "CODE:a:b" names the app "a:b". An empty app is
        // refused rather than read as everywhere, which is what CODE without a colon means.
        if (colon != std::string_view::npos) {
            const std::string_view app = item.substr(colon + 1);
            if (app.empty()) {
                return "--ignore " + common::QuoteText(item) + " names no app (\"-\" is the platform level)";
            }
            ignored.scope = app == "-" ? Ignored::Scope::platform : Ignored::Scope::app;
            ignored.app = app == "-" ? std::string() : std::string(app);
        }
        // Items ahead of a refused one are in the request by then, but failure returns a new
        // result that does not carry them.
        request.ignored.push_back(std::move(ignored));
        if (comma == std::string_view::npos) {
            return {};
        }
        list = list.substr(comma + 1);
    }
}

// The hint for an unknown property that plainly means one.
std::string didYouMean(std::string_view name) {
    const std::string_view meant = PropertyMeant(name);
    return meant.empty() ? std::string() : " (did you mean " + std::string(meant) + "?)";
}

// --with PROPERTY=VALUE (VALUE is every byte after the first "=") or
// --without PROPERTY.
std::string addChange(Request& request, std::string_view option, std::string_view argument, bool given) {
    // For --without, equals stays npos, so the substr below takes the whole argument as the name.
    // For --with, "a=b=c" splits at the first "=" into the name "a" and the value "b=c".
    const std::size_t equals = given ? argument.find('=') : std::string_view::npos;
    if (given && equals == std::string_view::npos) {
        return "--with " + common::QuoteText(argument) + " needs PROPERTY=VALUE";
    }
    const std::string_view name = argument.substr(0, equals);
    const nginx_vhosts::Property* property = nginx_vhosts::FindProperty(name);
    if (property == nullptr) {
        return "unknown property " + common::QuoteText(name) + " in " + std::string(option) + didYouMean(name);
    }
    // Compares the property pointers and looks at both kinds of change, so --with P=1 followed by
    // --without P is refused just like two --with for P.
    const bool twice = std::any_of(request.changes.begin(), request.changes.end(),
                                   [property](const check::Change& change) { return change.property == property; });
    if (twice) {
        return "property " + common::QuoteText(name) + " is changed twice (--with and --without name each once)";
    }
    // No value means the property is taken as not stored. That differs from "--with P=", which
    // sets an empty string as the value.
    check::Change change{property, std::nullopt};
    if (given) {
        change.value.emplace(argument.substr(equals + 1));
    }
    request.changes.push_back(std::move(change));
    return {};
}

// Starts from a fresh result, so nothing of a half-filled request reaches the caller along with
// the error.
ParseResult failure(std::string message) {
    ParseResult result;
    result.status = ParseStatus::error;
    result.message = std::move(message);
    return result;
}

// For the outcomes that end the parse early. Its request holds only the defaults, as no property
// name was looked up and no combination checked.
ParseResult stop(ParseStatus status) {
    ParseResult result;
    result.status = status;
    return result;
}

// The names already given, to keep each once in linear time. The views
// point into the arguments, which outlive the parse.
using Seen = std::unordered_set<std::string_view>;

// Gives the option its value; a message when the value is refused.
std::string apply(Request& request, Seen& appsSeen, const Option& option, std::string_view value) {
    switch (option.id) {
        case OptionId::app:
            if (value.empty()) {
                return "option --app needs an app name, not the empty text";
            }
            if (value == "--global") {
                return "\"--global\" is the platform level, not an app: leave out --app to report it";
            }
            if (value == "." || value == ".." || value.find('/') != std::string_view::npos) {
                return common::QuoteText(value) +
                       " can never be an app: an app name is one path component, neither \".\" nor \"..\"";
            }
            // insert tells whether the name is new, so a repeated app keeps the place of its first
            // mention: "b a b" is kept as "b a". checkCombination relies on this when it counts
            // the apps.
            if (appsSeen.insert(value).second) {
                request.apps.emplace_back(value);
            }
            break;
        case OptionId::allApps: request.allApps = true; break;
        case OptionId::check: request.check = true; break;
        case OptionId::format: {
            const FormatInfo* known = FindFormat(value);
            if (known == nullptr) {
                return "invalid format " + common::QuoteText(value) + " (" +
                       FormatList([](const FormatInfo&) { return true; }) + ")";
            }
            // A repeated --format replaces the earlier one, as do --color, --output, --severity
            // and --confirm-limit, while --app, --ignore, --with and --without add up.
            request.format = known->format;
            break;
        }
        case OptionId::color:
            if (value == "auto") {
                request.color = Color::automatic;
            } else if (value == "always") {
                request.color = Color::always;
            } else if (value == "never") {
                request.color = Color::never;
            } else {
                return "invalid --color " + common::QuoteText(value) + " (auto, always or never)";
            }
            break;
        case OptionId::ignore: return addIgnored(request, value);
        case OptionId::output:
            if (value.empty()) {
                return "option --output needs a file name, not the empty text";
            }
            request.output = std::string(value);
            break;
        case OptionId::with: return addChange(request, "--with", value, true);
        case OptionId::without: return addChange(request, "--without", value, false);
        case OptionId::severity:
            if (value != "error" && value != "warning") {
                return "invalid severity " + common::QuoteText(value) + " (error or warning)";
            }
            request.errorsOnly = value == "error";
            break;
        case OptionId::confirm:
            // Reached with "--confirm=" and nothing after it; --confirm alone is dealt with in
            // parseArguments and does not come here.
            if (value.empty()) {
                return "option --confirm=NGINX needs a program, not the empty text";
            }
            request.confirm = true;
            request.confirmNginx = std::string(value);
            break;
        case OptionId::confirmLimit: {
            // Whole seconds, 1 to a day.
            const bool digits = !value.empty() && value.size() <= 5 &&
                                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            // Text that is not a plain number becomes 0, which the range check below refuses with
            // the same message as a number out of range.
            const long seconds = digits ? std::stol(std::string(value)) : 0;
            if (seconds < 1 || seconds > 86400) {
                return "invalid --confirm-limit " + common::QuoteText(value) + " (whole seconds, 1 to 86400)";
            }
            // At least 1 here, which leaves 0 free to mean that no limit was given;
            // checkCombination tells the two apart by it.
            request.confirmLimitSeconds = static_cast<int>(seconds);
            break;
        }
        // parseArguments returns for these three before it calls apply; they are listed so that
        // the switch names each OptionId.
        case OptionId::explain:
        case OptionId::help:
        case OptionId::version: break;
    }
    return {};
}

// Runs once the whole line is read, so the order of the options makes no difference: --ignore may
// come before the --check it needs. Returns the message for the first conflict found, or empty
// when there is none.
std::string checkCombination(const Request& request) {
    if (!request.apps.empty() && request.allApps) {
        return "--app and --all-apps cannot be used together";
    }
    // Without --format this is the default format, and the same rules apply to it.
    const FormatInfo& format = FormatOf(request.format);
    const std::string shown(format.name);
    if (request.check && !format.check) {
        // Both lists come from the formats' own check flag, so the message follows a change to the
        // formats without an edit here.
        return "--check writes " + FormatList([](const FormatInfo& each) { return each.check; }) + ", not " +
               FormatList([](const FormatInfo& each) { return !each.check; });
    }
    // With the test above, this pairs each mode with the formats that can write it: check is
    // needed with --check, report without it.
    if (!request.check && !format.report) {
        return "--format " + shown + " needs --check";
    }
    // The metrics are the state of the store, to be watched: a change is
    // no such state.
    if (request.check && !format.change && !request.changes.empty()) {
        return "--format " + shown + " takes no --with or --without: a change is no state to watch";
    }
    if (!request.check && !request.ignored.empty()) {
        return "--ignore needs --check";
    }
    if (!request.check && request.errorsOnly) {
        return "--severity needs --check";
    }
    if (!request.check && request.confirm) {
        return "--confirm needs --check";
    }
    // A limit other than 0 can only have come from --confirm-limit.
    if (!request.confirm && request.confirmLimitSeconds != 0) {
        return "--confirm-limit needs --confirm";
    }
    // Counts the apps after repeats were dropped, so "--app a --app a" is still one app. No app at
    // all passes too, as the platform level.
    if (format.oneLevel && (request.allApps || request.apps.size() > 1)) {
        return "--format " + shown + " reports the platform or one app";
    }
    return {};
}

}  // namespace

ParseResult parseArguments(int count, const char* const* arguments) {
    ParseResult result;
    Request& request = result.request;
    // Names wait here until the loop is done, so that an option later on the line is dealt with
    // first: "nosuch --help" prints the help instead of complaining about the property.
    std::vector<std::string_view> names;
    Seen appsSeen;
    bool optionsEnded = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i];
        // The empty argument and a lone "-" count as names too. The length test also makes the
        // reads of argument[0] and argument[1] valid. After "--" even "-h" is a name.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            names.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h") {
            return stop(ParseStatus::help);
        }
        if (argument[1] != '-') {
            return failure("unrecognized option " + common::QuoteText(argument));
        }
        const std::string_view rest = argument.substr(2);
        // Splits at the first "=": "--with=a=b" gives the name "with" and the value "a=b". Without
        // "=", equals is npos and the name is the whole rest.
        const std::size_t equals = rest.find('=');
        const std::string_view name = rest.substr(0, equals);
        const auto* option =
            std::find_if(options.begin(), options.end(), [name](const Option& known) { return known.name == name; });
        if (option == options.end()) {
            // Shows the option without its value: for "--foo=bar" the message quotes "--foo".
            return failure("unrecognized option " + common::QuoteText(argument.substr(0, 2 + name.size())));
        }
        const std::string shown = "--" + std::string(name);
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue) {
                return failure("option " + shown + " takes no value");
            }
            // "--app=" gives the empty value here and does not take the next argument; apply then
            // refuses it.
            value = rest.substr(equals + 1);
        } else if (option->id == OptionId::color) {
            // --color alone is --color=always, as with GNU ls; a WHEN that
            // follows is still taken.
            const bool when = i + 1 < count && (std::string_view(arguments[i + 1]) == "auto" ||
                                                std::string_view(arguments[i + 1]) == "always" ||
                                                std::string_view(arguments[i + 1]) == "never");
            // "--color never" uses up both arguments. In "--color other" the second word stays for
            // the next turn of the loop, where it is read as a property name.
            value = when ? std::string_view(arguments[++i]) : std::string_view("always");
        } else if (option->id == OptionId::confirm) {
            // --confirm alone runs the nginx of this host; a program is
            // given with "=" only, as a word after it is a property.
            request.confirm = true;
            // Skips apply, whose confirm case would refuse the empty value that a bare --confirm
            // leaves.
            continue;
        } else if (option->takesValue) {
            if (i + 1 >= count) {
                return failure("option " + shown + " needs a value");
            }
            // Takes the next argument whatever it looks like: in "--output --check" the file is
            // named "--check", and no check is asked for.
            value = arguments[++i];
        }
        // Stands after the value handling, so "--help=x" is refused for its value, and before
        // apply and the checks at the end, so help is given even when earlier options conflict. An
        // error further left has already ended the parse.
        if (option->id == OptionId::help) {
            return stop(ParseStatus::help);
        }
        if (option->id == OptionId::version) {
            return stop(ParseStatus::version);
        }
        if (option->id == OptionId::explain) {
            // Arguments after --explain CODE are not read. For "list" the rule pointer stays null,
            // which is how the caller tells the list from a single rule; an unknown code must
            // therefore fail here instead of passing its null on.
            ParseResult explained = stop(ParseStatus::explain);
            if (value != "list") {
                explained.explained = check::FindRule(value);
                if (explained.explained == nullptr) {
                    return failure("unknown rule code " + common::QuoteText(value) + " (" + std::string(listRules) +
                                   ")");
                }
            }
            return explained;
        }
        std::string refused = apply(request, appsSeen, *option, value);
        if (!refused.empty()) {
            return failure(std::move(refused));
        }
    }
    // Goes through the names in the order typed and stops at the first unknown one, so that one is
    // reported even when several are wrong.
    for (const std::string_view name : names) {
        const nginx_vhosts::Property* property = nginx_vhosts::FindProperty(name);
        if (property == nullptr) {
            return failure("unknown property " + common::QuoteText(name) + didYouMean(name));
        }
        if (std::find(request.properties.begin(), request.properties.end(), property) == request.properties.end()) {
            request.properties.push_back(property);  // at most 22: a scan is enough
        }
    }
    if (names.empty()) {
        // Bound by reference, as the request keeps the address of the catalogue's own entry; a
        // copy made for the loop would be gone after each turn.
        for (const nginx_vhosts::Property& property : nginx_vhosts::Catalogue()) {
            request.properties.push_back(&property);
        }
    }
    // Comes last, so an unknown property is reported before a conflict between options.
    std::string wrong = checkCombination(request);
    if (!wrong.empty()) {
        return failure(std::move(wrong));
    }
    return result;
}

namespace {

// The words of text in lines of at most 90 columns: the first after lead,
// padded to the column of the descriptions, the others in that column.
std::string described(std::string_view lead, std::string_view text) {
    // The same column at which the hand-written descriptions in helpText start; the two must be
    // changed together.
    constexpr std::size_t column = 21;
    constexpr std::size_t width = 90;
    std::string out(lead);
    // Pads the lead to the column, or by one space when it is too long to fit. "  --format FORMAT"
    // has 17 characters and gets 4 spaces; a lead of 21 or more gets one, and its text starts
    // further right.
    out.resize(std::max(out.size() + 1, column), ' ');
    std::size_t line = out.size();
    bool first = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // Drops the word and the space after it. Ending with an empty text after the last word is
        // what stops the loop.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The 1 is the space before the word. At column 80 a word of 9 still fits, as 80 + 1 + 9
        // is 90, and one of 10 goes to a new line. The first word stays beside the lead however
        // long it is, and a word is never split.
        if (!first && line + 1 + word.size() > width) {
            out += "\n" + std::string(column, ' ');
            // The new line already holds the padding, so counting starts again from the column and
            // not from 0.
            line = column;
        } else if (!first) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
        first = false;
    }
    return out + "\n";
}

// These two keep the lists in the help apart: a format that serves both the report and the check
// is named only among the report's.
bool reportWrites(const FormatInfo& format) { return format.report; }
bool checkAlone(const FormatInfo& format) { return format.check && !format.report; }

// What --format says of each format: the report's, then those of the check
// alone.
std::string formatsDescribed() {
    std::string text = FormatList(reportWrites, true);
    // Without this test the text would end in an empty list if no format were for the check alone.
    if (std::any_of(Formats().begin(), Formats().end(), checkAlone)) {
        text += "; with --check also " + FormatList(checkAlone, true);
    }
    return described("  --format FORMAT", text);
}

}  // namespace

std::string helpText() {
    // The format names, their descriptions and the number of properties are taken from the formats
    // and the catalogue, so these follow a change there. formatsDescribed ends its own last line,
    // so the literal after it starts a new one. Adjacent literals are joined before any "+" is
    // applied; a piece that calls a function needs "+" on both sides.
    return "Usage: property-report [--app APP]... [--all-apps] [--format " + FormatNames(false, "|") +
           "] [--output FILE]\n"
           "                       [--with PROPERTY=VALUE]... [--without PROPERTY]... [--] [PROPERTY]...\n"
           "       property-report --check [--app APP]... [--all-apps] [--format " +
           FormatNames(true, "|") +
           "]\n"
           "                       [--color[=WHEN]] [--ignore CODE[:APP]]... [--severity error|warning]\n"
           "                       [--output FILE] [--confirm[=NGINX]] [--confirm-limit SECONDS]\n"
           "                       [--with PROPERTY=VALUE]... [--without PROPERTY]... [--] [PROPERTY]...\n"
           "       property-report --explain CODE|list\n"
           "Reports nginx properties of the platform or of apps, and where each value comes from;\n"
           "with --check, which stored values nginx would reject or that would change its configuration.\n"
           "\n"
           "  --app APP          report the app APP (repeatable; each app once, in the order given)\n"
           "  --all-apps         report every app that has a directory in the store\n"
           "  --check            check the values where the nginx template puts them: one line per\n"
           "                     problem, exit status 1 when there is an error\n"
           "  --ignore CODE[:APP]  leave out the rule's problems (of one app; - for the platform);\n"
           "                     repeatable, or a comma list\n"
           "  --severity error   show only errors (the summary still counts every problem)\n"
           "  --confirm[=NGINX]  then test the values of every level judged with this host's nginx\n"
           "                     (or NGINX) in a scratch configuration, off the host, and say where it\n"
           "                     disagrees; a confirmation that cannot be had is an error\n"
           "  --confirm-limit SECONDS\n"
           "                     the most the confirmation may take (60 by default)\n"
           "  --with PROPERTY=VALUE\n"
           "                     report or check as though VALUE were stored for PROPERTY at the run's\n"
           "                     level (each app named, else the platform); repeatable, nothing is written\n"
           "  --without PROPERTY the same as though nothing were stored for PROPERTY there; repeatable\n"
           "  --explain CODE     print what the rule means and how to fix it; list: every rule\n" +
           formatsDescribed() +
           "  --output FILE      write the output to FILE, which it replaces whole once it is written\n"
           "                     (never half a file; FILE is left as it was when anything fails,\n"
           "                     and the status is then 3)\n"
           "  --color[=WHEN]     colour the text on a terminal: auto (the default; not with NO_COLOR\n"
           "                     or TERM=dumb), always (also --color alone) or never\n"
           "  -h, --help         print this help and exit\n"
           "  --version          print the version and exit\n"
           "\n"
           "With neither --app nor --all-apps, the platform-wide values are reported. With no\n"
           "PROPERTY, all " +
           std::to_string(nginx_vhosts::Catalogue().size()) +
           " properties are, in catalogue order. Values are read from\n"
           "$ZUVRA_LIB_ROOT/config/nginx/APP/PROPERTY, platform-wide ones under the app --global.\n"
           "With --with or --without, the report shows the values as they would be (the source of a\n"
           "value given is given), and the check only the problems that the change brings, with the\n"
           "entries that keep it from being judged in full (marked blocking) and, at the platform\n"
           "level with --all-apps, which apps take each value changed; the summary counts those\n"
           "already there and those that it removes, and the status is 1 when it brings an error.\n";
}

std::string ruleList() {
    std::string list;
    for (const check::RuleInfo& rule : check::Rules()) {
        const std::string_view status = check::StatusName(rule);
        // Pads the status to 9 characters so that the titles line up: one of 5 letters gets 4
        // spaces, one of 7 gets 2. A status must stay below 9 characters to keep a gap before the
        // title; beyond 9 the unsigned subtraction would wrap to a huge count and std::string
        // would throw.
        list += std::string(rule.code) + "  " + std::string(status) + std::string(9 - status.size(), ' ') +
                std::string(rule.title) + "\n";
    }
    return list;
}

}  // namespace report
