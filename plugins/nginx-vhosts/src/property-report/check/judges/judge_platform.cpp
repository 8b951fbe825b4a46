// The platform's own kinds: booleans that the platform reads itself, the
// path of the app's nginx template, and the max-age of the HSTS header.
#include <algorithm>

#include "check/grammar/numbers.h"
#include "check/grammar/slips.h"
#include "check/grammar/tokens.h"
#include "check/judges/families.h"

namespace check {
namespace {

// What the quoted header holds around the value, at its longest.
constexpr std::string_view headerBefore = "max-age=";
constexpr std::string_view headerAfter = "; includeSubDomains; preload";

}  // namespace

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// What the properties of the HSTS header are set to for the header's text
// ("max-age=63072000; includeSubDomains; preload", maybe with the header's
// name or in quotes); empty when the value is no such text.
std::string hstsSettings(std::string_view value) {
    std::string_view text = trimmed(value);
    constexpr std::string_view name = "strict-transport-security:";
    if (LowerCase(text.substr(0, name.size())) == name) {
        text = trimmed(text.substr(name.size()));
    }
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = trimmed(text.substr(1, text.size() - 2));
    }
    std::string maxAge;
    bool subdomains = false;
    bool preload = false;
    while (!text.empty()) {
        const std::size_t semicolon = text.find(';');
        const std::string directive = LowerCase(trimmed(text.substr(0, semicolon)));
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
        if (directive.starts_with("max-age=")) {
            maxAge = directive.substr(8);
        } else if (directive == "includesubdomains") {
            subdomains = true;
        } else if (directive == "preload") {
            preload = true;
        } else if (!directive.empty()) {
            return {};
        }
    }
    if (maxAge.empty()) {
        return {};
    }
    std::string settings = "hsts true, hsts-max-age " + (AllDigits(maxAge) ? maxAge : std::string("(delta-seconds)"));
    if (subdomains) {
        settings += std::string(preload ? ", " : " and ") + "hsts-include-subdomains true";
    }
    if (preload) {
        settings += " and hsts-preload true";
    }
    return settings;
}

}  // namespace

void JudgeBoolean(std::string_view value, Findings& findings) {
    if (value == "true" || value == "false") {
        return;
    }
    if (const std::string settings = hstsSettings(value); !settings.empty()) {
        Add(findings, Rule::notABoolean,
            Shown(value) +
                " is the text of the Strict-Transport-Security header, not a boolean of the platform (exactly true "
                "or false): the platform writes that header itself, from " +
                settings);
        return;
    }
    Add(findings, Rule::notABoolean, Shown(value) + " is not a boolean of the platform: exactly true or false",
        BooleanMeant(value));
}

void JudgeSigilPath(std::string_view value, Findings& findings) {
    if (value.empty()) {
        Add(findings, Rule::sigilEmpty, "the empty value names no file in the app's repository");
        return;
    }
    if (value.front() == '/') {
        Add(findings, Rule::sigilAbsolute,
            Shown(value) + " is absolute: the path must lie inside the app's repository");
        return;
    }
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t slash = value.find('/', start);
        const std::string_view part = value.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part == "..") {
            Add(findings, Rule::sigilDotDot,
                Shown(value) +
                    " holds a \"..\" component: the platform takes a path inside the app's repository "
                    "with none");
            return;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
}

void JudgeHSTSMaxAge(std::string_view value, Findings& findings) {
    // nginx reads the header value, quotes and all, as one word; the value
    // may end it, when includeSubDomains and preload are off. One longer
    // than that word can be is judged with the other values.
    const std::string_view head = value.substr(0, std::min(value.size(), longestQuotedWord + 1));
    const Arguments header = ReadArguments(Join({"\"", headerBefore, head, headerAfter, "\""}));
    const Arguments shortest = ReadArguments(Join({"\"", headerBefore, head, "\""}));
    const auto broken = [](const Arguments& words) {
        return !words.tooLong && (words.breakout != Breakout::none || words.count != 1);
    };
    if (broken(header) || broken(shortest)) {
        Add(findings, Rule::breakout,
            Shown(value) + " breaks out of the quoted header value \"max-age=VALUE; includeSubDomains; preload\"");
        return;
    }
    if (!header.tooLong && header.words[0].find_first_of("\r\n") != std::string::npos) {
        Add(findings, Rule::headerLineEnd,
            Shown(value) +
                " puts a line end into the Strict-Transport-Security header: nginx sends the rest as a "
                "header of its own");
        return;
    }
    if (value.size() + headerBefore.size() > longestQuotedWord) {
        Add(findings, Rule::wordTooLong,
            Shown(value) +
                " makes the quoted Strict-Transport-Security header longer than the 4094 bytes that nginx "
                "reads (nginx: too long parameter)");
        return;
    }
    if (!AllDigits(value)) {
        // Blanks, a unit of seconds, the directive's name and the ";" that
        // ends it in the header are the dressing of the number.
        std::string_view digits = trimmed(value);
        if (LowerCase(digits.substr(0, headerBefore.size())) == headerBefore) {
            digits.remove_prefix(headerBefore.size());
        }
        while (!digits.empty() &&
               (digits.back() == ' ' || digits.back() == '\t' || digits.back() == 's' || digits.back() == ';')) {
            digits.remove_suffix(1);
        }
        // The whole header's text: what follows max-age is other
        // properties' to set.
        const std::string settings = hstsSettings(value);
        const std::string rest =
            settings.find("hsts-include-subdomains") != std::string::npos ||
                    settings.find("hsts-preload") != std::string::npos
                ? "; it is the text of the whole Strict-Transport-Security header, which the platform writes "
                  "itself from " +
                      settings + ": set each of those"
                : std::string();
        Add(findings, Rule::notDeltaSeconds,
            Shown(value) +
                " is not delta-seconds (RFC 6797): digits only, such as 31536000; browsers ignore the "
                "header, and HSTS is off" +
                rest,
            AllDigits(digits) && digits.size() < longestQuotedWord ? std::optional<std::string>(digits) : std::nullopt);
    }
    // How long the header may be depends on the other HSTS values: judged
    // with them.
}

}  // namespace check
