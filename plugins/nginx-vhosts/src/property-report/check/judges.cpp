/*
 * Decides whether a value put into an nginx template would be accepted there, and returns findings
 * that are empty when there is nothing to report. Judge picks a check by the placement's kind.
 * Values that nginx reads as bare words first go through ReadArguments; a breakout or a wrong word
 * count ends the check there, and otherwise the words go on to tests for sizes, times, flags or
 * variables. The helpers append to one findings vector that Judge owns, so findings keep the order
 * in which they were discovered. Errors mark values that are rejected or cannot work as written,
 * while warnings mark those that depend on the host or mean something else than they seem to.
 */
#include "judges.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/quote.h"
#include "tokens.h"

namespace check {
namespace {

using nginx_vhosts::PlaceKind;

// The largest number that nginx keeps for a size, an offset or a count.
constexpr std::uint64_t largest = 9223372036854775807ULL;

// knownVariable searches this list by bisection, so the included names must stay sorted in byte
// order. A name out of order could be missed and then reported as unknown.
constexpr std::string_view ownVariables[] = {
#include "variables.inc"
};

// Families whose names nginx makes from the request or the response.
constexpr std::string_view variableFamilies[] = {"arg_",           "cookie_",          "http_",
                                                 "sent_http_",     "sent_trailer_",    "upstream_cookie_",
                                                 "upstream_http_", "upstream_trailer_"};

std::string quoted(std::string_view value) { return common::QuoteText(value); }

// The pieces joined (operator+ on a literal trips a false warning of g++ 12).
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (const std::string_view piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

// Severity is the only difference between the two helpers. The message is taken by value and moved
// in, so a temporary built by the caller is not copied.
Finding error(std::string message) { return {Severity::error, std::move(message)}; }
Finding warning(std::string message) { return {Severity::warning, std::move(message)}; }

// The directive's name and what precedes VALUE in the template text.
std::string_view directiveOf(const nginx_vhosts::Placement& placement) {
    // The result is a view into placement.where and must not outlive that text. "add_header X
    // VALUE" gives "add_header X"; text without " VALUE", such as "listen [VALUE]:80", is cut at
    // its first blank and gives "listen".
    const std::string_view where = placement.where;
    const std::size_t value = where.find(" VALUE");
    return where.substr(0, value == std::string_view::npos ? where.find(' ') : value);
}

// A plain range test keeps the answer independent of the locale and is defined for negative char
// values, which std::isdigit is not.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The emptiness test matters because std::all_of is true for an empty range; without it "" would
// count as a number.
bool allDigits(std::string_view word) { return !word.empty() && std::all_of(word.begin(), word.end(), isDigit); }

// Digits as a number; nothing above the limit.
std::optional<std::uint64_t> number(std::string_view digits, std::uint64_t limit) {
    if (!allDigits(digits)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so value never passes the limit or wraps. With limit 255 and
        // value 25, digit 5 gives (255 - 5) / 10 = 25 and is accepted, while digit 6 gives 249 /
        // 10 = 24 and is refused. The limit must be at least 9, or the subtraction itself would
        // wrap.
        if (value > (limit - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

bool isNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_'; }

bool knownVariable(std::string_view name) {
    if (std::binary_search(std::begin(ownVariables), std::end(ownVariables), name)) {
        return true;
    }
    // A prefix match is enough here: the rest of such a name comes from the request or response,
    // so "arg_page" passes without being listed.
    return std::any_of(std::begin(variableFamilies), std::end(variableFamilies),
                       [name](std::string_view family) { return name.starts_with(family); });
}

// The variables of a value that nginx compiles: "$name" or "${name}".
void judgeVariables(std::string_view word, std::vector<Finding>& findings) {
    // Walks from one "$" to the next. A malformed variable ends the walk, whereas an unknown but
    // well-formed one adds a warning and the walk goes on, so "$a$b" can give two warnings. The
    // position is moved past each name before the next search.
    for (std::size_t at = word.find('$'); at != std::string_view::npos; at = word.find('$', at)) {
        ++at;
        std::string_view name;
        if (at < word.size() && word[at] == '{') {
            const std::size_t close = word.find('}', at);
            if (close == std::string_view::npos) {
                findings.push_back(error("the variable in " + quoted(word) +
                                         " has no closing \"}\" (nginx: the closing bracket is missing)"));
                return;
            }
            // For "${host}" the position stands on the brace at 1 and the closing one is at 6, so
            // the name is the 6 - 1 - 1 = 4 characters from 2.
            name = word.substr(at + 1, close - at - 1);
            at = close + 1;
            if (name.empty() || !std::all_of(name.begin(), name.end(), isNameCharacter)) {
                findings.push_back(error(quoted(word) + " holds an invalid variable name (nginx rejects it)"));
                return;
            }
        } else {
            std::size_t end = at;
            while (end < word.size() && isNameCharacter(word[end])) {
                ++end;
            }
            if (end == at) {
                findings.push_back(
                    error(quoted(word) + " holds a \"$\" that starts no variable name (nginx: invalid variable name)"));
                return;
            }
            name = word.substr(at, end - at);
            at = end;
        }
        // The name cannot be empty here, since both branches return on an empty one; front()
        // relies on that.
        if (isDigit(name.front())) {
            continue;  // a capture of a regular expression
        }
        if (!knownVariable(name)) {
            findings.push_back(warning(join({"$", name,
                                             " is not a variable of nginx's own: nginx rejects the configuration "
                                             "unless the host's configuration defines it (map, geo or set)"})));
        }
    }
}

std::string argumentCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// Adds the finding that the value breaks out of its place, if it does.
bool brokeOut(std::string_view value, const Arguments& arguments, std::vector<Finding>& findings) {
    // Callers must ask this before they look at the words, because a value that leaves its place
    // is reported for that alone and not also for its word count.
    if (arguments.breakout == Breakout::none) {
        return false;
    }
    findings.push_back(error(quoted(value) + " " + std::string(DescribeBreakout(arguments.breakout))));
    return true;
}

// Adds the warning that no interface of this host holds the address; the
// any-address, and a run that could not list the interfaces, pass.
template <std::size_t size>
void judgeHeld(std::string_view value, const std::array<std::uint8_t, size>& address,
               const std::vector<std::array<std::uint8_t, size>>* held, std::vector<Finding>& findings) {
    // Both sides hold the address bytes in network order, so plain array comparison works. The
    // null test stands before the search because callers pass nullptr when the context has no
    // interfaces to look in.
    if (address == std::array<std::uint8_t, size>{} || held == nullptr ||
        std::find(held->begin(), held->end(), address) != held->end()) {
        return;
    }
    findings.push_back(warning(quoted(value) + " is held by no interface of this host: nginx cannot bind it here"));
}

// The words of a value that goes bare into a directive, or the finding that
// it breaks out of its place or gives the wrong number of them.
std::optional<std::vector<std::string>> bareWords(const nginx_vhosts::Placement& placement, std::string_view value,
                                                  std::size_t wanted, std::vector<Finding>& findings) {
    // Not const, so that the words can be moved out at the end. An empty optional means that a
    // finding has already been added; callers then just stop and add nothing of their own.
    Arguments arguments = ReadArguments(value);
    if (brokeOut(value, arguments, findings)) {
        return std::nullopt;
    }
    if (arguments.words.size() != wanted) {
        const std::string_view directive = directiveOf(placement);
        std::string message = value.empty()
                                  ? "the empty value gives " + std::string(directive) + " no value"
                                  : quoted(value) + " is " + argumentCount(arguments.words.size()) + " to nginx, and " +
                                        std::string(directive) + " takes " + argumentCount(wanted) + " here";
        // The hint about quotes is given only where one argument is wanted and several were found.
        // It would not help a directive that takes two, nor a value that gives none.
        if (wanted == 1 && arguments.words.size() > 1) {
            message += " (in double quotes it is one: " + quoted(join({"\"", value, "\""})) + ")";
        }
        findings.push_back(error(message + " (nginx: invalid number of arguments)"));
        return std::nullopt;
    }
    return std::move(arguments.words);
}

std::string sizeRule(bool allowGiga) {
    return allowGiga ? "digits, then k or m (or g for this directive)"
                     : "digits, then k or m (this directive takes no g)";
}

void judgeSize(std::string_view word, bool allowGiga, std::vector<Finding>& findings) {
    // Only the validity of the size counts here; the parsed number is dropped.
    if (!ParseSize(word, allowGiga)) {
        findings.push_back(error(quoted(word) + " is not a size nginx can hold: " + sizeRule(allowGiga)));
    }
}

void judgeFlag(std::string_view word, std::string_view directive, std::vector<Finding>& findings) {
    // Compares a lowercased copy because nginx ignores case in flags, so "On" and "OFF" pass. The
    // message still quotes the word as it was given.
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower != "on" && lower != "off") {
        findings.push_back(error("invalid value " + quoted(word) + " in " + std::string(directive) +
                                 ": it must be \"on\" or \"off\""));
    }
}

void judgeTime(std::string_view word, std::vector<Finding>& findings) {
    const Time time = ParseTime(word);
    // ParseTime reports a time that is too long as valid but saturated, so the two failures get
    // separate messages. "24d" is 2073600000 ms and passes; "25d" is 2160000000 ms and is refused
    // as beyond the limit.
    if (!time.valid) {
        findings.push_back(error(quoted(word) +
                                 " is not a time: numbers with units ms, s, m, h, d or w, largest first, such as "
                                 "\"90s\" or \"1m30s\" (a number alone is seconds)"));
    } else if (time.milliseconds > longestTimeout) {
        findings.push_back(error(quoted(word) + " is beyond the 2147483647 ms (about 24.8 days) that a timeout "
                                                "holds: nginx takes it without a word, but not as that time"));
    }
}

bool isHostNameCharacter(char c) { return isNameCharacter(c) || c == '-' || c == '.'; }

// Reads exactly four decimal parts of 0 to 255, stored first part first, which is the network
// order that judgeHeld compares against.
std::optional<std::array<std::uint8_t, 4>> dottedQuad(std::string_view text) {
    std::array<std::uint8_t, 4> address{};
    std::size_t part = 0;
    std::size_t start = 0;
    while (part < 4) {
        const std::size_t dot = text.find('.', start);
        const std::string_view digits = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        const std::optional<std::uint64_t> octet = number(digits, 255);
        // The first three parts must be followed by a dot and the fourth must not. "10.0.0" fails
        // at its third part, which has no dot, and "1.2.3.4.5" fails at its fourth, which has one.
        if (!octet || (part < 3) != (dot != std::string_view::npos)) {
            return std::nullopt;
        }
        address[part++] = static_cast<std::uint8_t>(*octet);
        // After the fourth part dot is npos and this wraps to 0, which does no harm because the
        // loop ends before start is read again.
        start = dot + 1;
    }
    return address;
}

void judgeListenIPv4(std::string_view value, const Context& context, std::vector<Finding>& findings) {
    if (value.empty()) {
        return;  // listen PORT;
    }
    const Arguments arguments = ReadArguments(join({value, ":80"}));
    if (brokeOut(value, arguments, findings)) {
        return;
    }
    if (arguments.words.size() != 1 || !arguments.words[0].ends_with(":80")) {
        findings.push_back(error(quoted(value) + " is not one address: nginx reads it, with the port, as " +
                                 argumentCount(arguments.words.size())));
        return;
    }
    // Drops the three characters of ":80"; the test above has made sure that they are there.
    const std::string_view address = std::string_view(arguments.words[0]).substr(0, arguments.words[0].size() - 3);
    if (address == "*") {
        return;
    }
    const std::optional<std::array<std::uint8_t, 4>> quad = dottedQuad(address);
    if (!quad) {
        if (!address.empty() && std::all_of(address.begin(), address.end(), isHostNameCharacter)) {
            findings.push_back(warning(quoted(value) +
                                       " is not an IPv4 address: nginx resolves it as a host name when it starts, "
                                       "so it depends on this host"));
        } else {
            findings.push_back(error(quoted(value) + " is not an IPv4 address, such as 10.0.0.5 or *"));
        }
        return;
    }
    judgeHeld(value, *quad, context.interfaces != nullptr ? &context.interfaces->ipv4 : nullptr, findings);
}

void judgeListenIPv6(std::string_view value, const Context& context, std::vector<Finding>& findings) {
    const Arguments arguments = ReadArguments(join({"[", value, "]:80"}));
    if (brokeOut(value, arguments, findings)) {
        return;
    }
    // One branch is a temporary, so the conditional yields a new string in both cases, and binding
    // it to the const reference keeps it alive to the end of the function.
    const std::string& word = arguments.words.empty() ? std::string() : arguments.words[0];
    if (arguments.words.size() != 1 || !word.starts_with('[') || !word.ends_with("]:80")) {
        findings.push_back(error(quoted(value) + " is not one address: nginx reads it, in brackets with the port, as " +
                                 argumentCount(arguments.words.size())));
        return;
    }
    // Takes off "[" in front and "]:80" behind, five characters in all: "[::]:80" has 7, which
    // leaves the 2 of "::". The checks above guarantee at least five. It is a std::string and not
    // a view because inet_pton needs a terminated string.
    const std::string address = word.substr(1, word.size() - 5);
    std::array<std::uint8_t, 16> binary{};
    if (address.empty()) {
        findings.push_back(error("the empty value leaves listen without an address (nginx: no host)"));
        return;
    }
    // inet_pton returns 1 only on success, and then it has filled the 16 bytes in network order
    // for the lookup below.
    if (inet_pton(AF_INET6, address.c_str(), binary.data()) != 1) {
        findings.push_back(error(quoted(value) + " is not an IPv6 address, such as :: or 2001:db8::5 (nginx: invalid "
                                                 "IPv6 address)"));
        return;
    }
    judgeHeld(value, binary, context.interfaces != nullptr ? &context.interfaces->ipv6 : nullptr, findings);
}

// Kept in alphabetical order for the binary search in judgeErrorLog, not in order of severity. A
// new level must go in at its sorted place.
constexpr std::string_view logLevels[] = {"alert", "crit", "debug", "emerg", "error", "info", "notice", "warn"};

void judgeErrorLog(const nginx_vhosts::Placement& placement, std::string_view value, std::vector<Finding>& findings) {
    const Arguments arguments = ReadArguments(value);
    if (brokeOut(value, arguments, findings)) {
        return;
    }
    const std::vector<std::string>& words = arguments.words;
    // One word is the log's target and a second is its level, so both counts are fine. For other
    // counts bareWords is called just for the finding it adds: it wants one word and cannot get it
    // here, so its result is dropped.
    if (words.empty() || words.size() > 2) {
        (void)bareWords(placement, value, 1, findings);
        return;
    }
    if (words.size() == 2 &&
        !std::binary_search(std::begin(logLevels), std::end(logLevels), std::string_view(words[1]))) {
        findings.push_back(error(quoted(value) + ": nginx reads " + quoted(words[1]) +
                                 " as the log level and rejects it (debug, info, notice, warn, error, crit, alert "
                                 "or emerg)"));
        return;
    }
    if (words[0] == "off") {
        findings.push_back(
            warning("error_log off does not turn the error log off: nginx writes errors to a file "
                    "named \"off\""));
    }
}

constexpr std::string_view accessLogParameters[] = {"buffer=", "flush=", "gzip", "if="};

void judgeAccessLogFormat(std::string_view value, const Context& context, std::vector<Finding>& findings) {
    if (value.empty()) {
        return;  // left out: the default, combined
    }
    // The path is split like the value itself, so "off" is recognised as an argument and not by
    // its raw text. This comes before the format is read because a format that is left out cannot
    // be wrong.
    const Arguments path = ReadArguments(context.accessLogPath);
    if (path.breakout == Breakout::none && path.words.size() == 1 && path.words[0] == "off") {
        return;  // left out after off
    }
    const Arguments arguments = ReadArguments(value);
    if (brokeOut(value, arguments, findings)) {
        return;
    }
    const std::vector<std::string>& words = arguments.words;
    if (words.empty()) {
        findings.push_back(error(quoted(value) + " names no format (leave it empty for the default, combined)"));
        return;
    }
    // Starts at 1 because the first word is the format name. The words after it land where
    // access_log takes parameters, so they are matched by prefix: "gzip" and "gzip=5" both pass,
    // and what follows a prefix is not judged. The first unknown word ends the check.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const bool parameter =
            std::any_of(std::begin(accessLogParameters), std::end(accessLogParameters),
                        [&](std::string_view prefix) { return std::string_view(words[i]).starts_with(prefix); });
        if (!parameter) {
            findings.push_back(error(quoted(value) + ": nginx reads " + quoted(words[i]) +
                                     " as a parameter of access_log and rejects it (nginx: invalid parameter)"));
            return;
        }
    }
    if (words.size() > 1) {
        findings.push_back(warning(quoted(value) + " holds more than a format name: nginx reads the rest as "
                                                   "parameters of access_log"));
    }
    if (words[0] != "combined") {
        findings.push_back(warning("log format " + quoted(words[0]) +
                                   " is not nginx's own: nginx defines only \"combined\", so the host's "
                                   "configuration must define it with log_format"));
    }
}

void judgeAccessLogPath(const nginx_vhosts::Placement& placement, std::string_view value,
                        std::vector<Finding>& findings) {
    // bareWords has already added its finding when it returns nothing, so there is no else branch.
    // Variables are looked at because nginx expands them in this path.
    const std::optional<std::vector<std::string>> words = bareWords(placement, value, 1, findings);
    if (words && (*words)[0] != "off") {
        judgeVariables((*words)[0], findings);
    }
}

void judgeHSTSMaxAge(std::string_view value, std::vector<Finding>& findings) {
    // This value stands inside a quoted string of the template, not bare, so it is not split into
    // arguments. What matters instead is whether it can end or disturb that string, and this is
    // asked before its form.
    if (value.find_first_of("\"\n\r") != std::string_view::npos || value.ends_with('\\')) {
        findings.push_back(error(
            quoted(value) + " breaks out of the quoted header value \"max-age=VALUE; includeSubDomains; preload\""));
        return;
    }
    // An empty value also lands here, since allDigits is false for it. Only the form is checked;
    // there is no upper bound on the number.
    if (!allDigits(value)) {
        findings.push_back(error(quoted(value) + " is not delta-seconds (RFC 6797): digits only, such as 31536000; "
                                                 "browsers ignore the header, and HSTS is off"));
    }
}

void judgeSigilPath(std::string_view value, std::vector<Finding>& findings) {
    if (value.empty()) {
        findings.push_back(error("the empty value names no file in the app's repository"));
        return;
    }
    if (value.front() == '/') {
        findings.push_back(error(quoted(value) + " is absolute: the path must lie inside the app's repository"));
        return;
    }
    // Looks at the path one component at a time, so ".." counts only as a whole component:
    // "a/../b" is refused and "a..b" passes. The bound is inclusive because a trailing slash
    // leaves an empty last component that starts at the very end.
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t slash = value.find('/', start);
        const std::string_view part = value.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part == "..") {
            findings.push_back(error(quoted(value) + " climbs out of the app's repository with \"..\""));
            return;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
}

}  // namespace

// Returns the size in bytes: "8k" is 8 * 1024 = 8192. A suffix alone, such as "k", is refused
// because no digits remain.
std::optional<std::uint64_t> ParseSize(std::string_view word, bool allowGiga) {
    if (word.empty()) {
        return std::nullopt;
    }
    std::uint64_t scale = 1;
    switch (word.back()) {
        case 'k':
        case 'K': scale = std::uint64_t{1} << 10U; break;
        case 'm':
        case 'M': scale = std::uint64_t{1} << 20U; break;
        case 'g':
        // A scale of 0 marks a suffix that this directive does not take; it is turned into an
        // empty result below, before it could be used as a divisor.
        case 'G': scale = allowGiga ? std::uint64_t{1} << 30U : 0; break;
        default: break;
    }
    if (scale == 0) {
        return std::nullopt;
    }
    const std::string_view digits = scale == 1 ? word : word.substr(0, word.size() - 1);
    // Dividing the limit by the scale bounds the count in advance, so the product on the next line
    // cannot exceed what nginx holds.
    const std::optional<std::uint64_t> count = number(digits, largest / scale);
    return count ? std::optional<std::uint64_t>(*count * scale) : std::nullopt;
}

std::optional<std::uint64_t> ParseCount(std::string_view word) {
    const std::optional<std::uint64_t> count = number(word, largest);
    // Zero is refused although it is a number, because a count of buffers must be at least 1.
    return count && *count > 0 ? count : std::nullopt;
}

// Makes one pass, collecting digits into value and adding it to the total at each unit. "1m30s"
// gives 60000 + 30000 = 90000 ms. The early returns hand back the default Time, whose valid is
// still false.
Time ParseTime(std::string_view word) {
    // Units in the order nginx takes them, largest first; each at most once.
    // A blank that follows a digit (or starts the text) ends a number of
    // seconds, as a unit ranked after all the others; after a unit or
    // another blank it is skipped. A number at the end is seconds.
    enum Rank { start, week, day, hour, minute, second, millisecond, blank };
    // One above the longest timeout, so a saturated total still compares as too long while the
    // sums stay far below 64 bits: even 2147483648 weeks in milliseconds is about 1.3e18.
    constexpr std::uint64_t ceiling = longestTimeout + 1;  // anything above is "too long" alike
    Time time;
    Rank last = start;
    std::uint64_t value = 0;
    std::uint64_t total = 0;
    bool digits = false;
    bool afterDigit = false;
    const auto add = [&](std::uint64_t scale) {
        // Resetting value matters for the closing add after the loop, which then adds 0 for a text
        // that ends in a unit.
        total = std::min(ceiling, total + std::min(ceiling, value * scale));  // value <= ceiling: no overflow
        value = 0;
    };
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (isDigit(c)) {
            value = std::min(ceiling, value * 10 + static_cast<std::uint64_t>(c - '0'));
            digits = true;
            afterDigit = true;
            continue;
        }
        Rank rank = start;
        std::uint64_t scale = 0;
        switch (c) {
            case 'w': rank = week, scale = 604800000; break;
            case 'd': rank = day, scale = 86400000; break;
            case 'h': rank = hour, scale = 3600000; break;
            case 'm':
                // "ms" has to be tried before "m", and the extra step consumes the "s". Otherwise
                // "5ms" would be read as 5 minutes followed by a unit of seconds.
                if (i + 1 < word.size() && word[i + 1] == 's') {
                    rank = millisecond, scale = 1;
                    ++i;
                } else {
                    rank = minute, scale = 60000;
                }
                break;
            case 's': rank = second, scale = 1000; break;
            case ' ':
                // The continue goes to the next character of the loop and skips the rank check, so
                // the blank in "1m 30s" changes nothing.
                if (i > 0 && !afterDigit) {
                    continue;  // after a unit or a blank
                }
                rank = blank, scale = 1000;
                break;
            default: return time;
        }
        // Refuses a unit that repeats or comes after a smaller one, so "1m1m" and "30s1m" are not
        // times. A blank that ends a number also stands for seconds, hence it may not follow
        // seconds or milliseconds.
        if (rank <= last || (rank == blank && last >= second)) {
            return time;
        }
        last = rank;
        afterDigit = false;
        add(scale);
    }
    // Catches the empty text and units without a number, such as "s".
    if (!digits) {
        return time;
    }
    // Counts a number left at the end as seconds: "90" gives 90000 and "1m30" gives 60000 + 30000.
    add(1000);
    time.valid = true;
    time.milliseconds = total;
    return time;
}

Interfaces ProbeInterfaces() {
    Interfaces interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return interfaces;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would then
        // dereference null.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        if (entry->ifa_addr->sa_family == AF_INET) {
            std::array<std::uint8_t, 4> address{};
            // Copies the address bytes as they are, in network order, the same layout that
            // dottedQuad and inet_pton produce. The copies also let the list be freed below.
            std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
            interfaces.ipv4.push_back(address);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            std::array<std::uint8_t, 16> address{};
            std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr, 16);
            interfaces.ipv6.push_back(address);
        }
    }
    freeifaddrs(list);
    return interfaces;
}

std::vector<Finding> Judge(const nginx_vhosts::Placement& placement, std::string_view value, const Context& context) {
    std::vector<Finding> findings;
    // Shorthand for the kinds that take a single argument. It adds its own findings, so the cases
    // below do something only when it returns words.
    const auto one = [&]() { return bareWords(placement, value, 1, findings); };
    switch (placement.kind) {
        case PlaceKind::offset:
        case PlaceKind::size:
            if (const auto words = one()) {
                // Of the two kinds sharing this case, only offset accepts the g suffix, so the
                // kind itself serves as the flag.
                judgeSize((*words)[0], placement.kind == PlaceKind::offset, findings);
            }
            break;
        case PlaceKind::buffers:
            // Expects a count and a size, as in "8 4k". The words are judged independently, so "0
            // 4g" gives two findings.
            if (const auto words = bareWords(placement, value, 2, findings)) {
                if (!ParseCount((*words)[0])) {
                    findings.push_back(error(quoted((*words)[0]) +
                                             " is not a number of buffers: digits, at least 1 (such as \"8 4k\")"));
                }
                judgeSize((*words)[1], false, findings);
            }
            break;
        case PlaceKind::flag:
            if (const auto words = one()) {
                judgeFlag((*words)[0], directiveOf(placement), findings);
            }
            break;
        case PlaceKind::time:
            if (const auto words = one()) {
                judgeTime((*words)[0], findings);
            }
            break;
        case PlaceKind::optionalHeader:
            // An empty value is fine only for the optional kind; anything else is held to the same
            // rules as a required header.
            if (value.empty()) {
                break;  // the header is left out
            }
            [[fallthrough]];
        case PlaceKind::header:
            if (const auto words = one()) {
                judgeVariables((*words)[0], findings);
            }
            break;
        case PlaceKind::listenIPv4: judgeListenIPv4(value, context, findings); break;
        case PlaceKind::listenIPv6: judgeListenIPv6(value, context, findings); break;
        case PlaceKind::accessLogPath: judgeAccessLogPath(placement, value, findings); break;
        case PlaceKind::accessLogFormat: judgeAccessLogFormat(value, context, findings); break;
        case PlaceKind::errorLog: judgeErrorLog(placement, value, findings); break;
        case PlaceKind::hstsMaxAge: judgeHSTSMaxAge(value, findings); break;
        case PlaceKind::boolean:
            // Compares the raw value without splitting or changing case, so "True" and "true " are
            // both errors.
            if (value != "true" && value != "false") {
                findings.push_back(error(quoted(value) + " is not a boolean of the platform: exactly true or false"));
            }
            break;
        case PlaceKind::sigilPath: judgeSigilPath(value, findings); break;
    }
    return findings;
}

}  // namespace check
