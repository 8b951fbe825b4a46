#include "check/judges/judges.h"

#include <algorithm>

#include "check/grammar/numbers.h"
#include "check/grammar/pasted.h"
#include "check/grammar/pasted_settings.h"
#include "check/judges/families.h"
#include "common/quote.h"
#include "nginx-vhosts/origin.h"

namespace check {

using nginx_vhosts::PlaceKind;

std::string_view DirectiveOf(const nginx_vhosts::Placement& placement) {
    const std::string_view where = placement.where;
    const std::size_t value = where.find(" VALUE");
    return where.substr(0, value == std::string_view::npos ? where.find(' ') : value);
}

std::string ArgumentCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

bool BrokeOut(std::string_view value, const Arguments& arguments, Findings& findings) {
    if (arguments.tooLong) {
        Add(findings, Rule::wordTooLong,
            Shown(value) +
                " holds a word longer than nginx reads: at most 4095 bytes, 4094 inside quotes (nginx: "
                "too long parameter)");
        return true;
    }
    if (arguments.breakout == Breakout::none) {
        return false;
    }
    Add(findings, Rule::breakout, Shown(value) + " " + std::string(DescribeBreakout(arguments.breakout)));
    return true;
}

namespace {

constexpr std::string_view invalidCount = " (nginx: invalid number of arguments)";

// What nginx says of too many words where the template puts them:
// access_log reads the second as the format's name, and after nginx's own
// format, a parameter.
std::string tooMany(const nginx_vhosts::Placement& placement, const std::vector<std::string>& words) {
    if (placement.kind != PlaceKind::accessLogPath || words.size() < 2) {
        return std::string(invalidCount);
    }
    if (words[1] != "combined") {
        return " (nginx: unknown log format " + Shown(words[1]) + ")";
    }
    return words.size() > 2 ? " (nginx: invalid parameter " + Shown(words[2]) + ")" : std::string();
}

// Whether a value of several words is plainly one in quotes: printable
// text with no quote or backslash, so that the quotes change nothing else.
bool quotable(std::string_view value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU || c == '"' || c == '\'' || c == '\\') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> BareWords(const nginx_vhosts::Placement& placement, std::string_view value,
                                                  std::size_t wanted, Findings& findings) {
    Arguments arguments = ReadArguments(value);
    if (BrokeOut(value, arguments, findings)) {
        return std::nullopt;
    }
    if (arguments.count == wanted) {
        return std::move(arguments.words);
    }
    const std::string directive(DirectiveOf(placement));
    if (value.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        Add(findings, Rule::emptyValue,
            (value.empty() ? std::string("the empty value") : Shown(value) + ", blanks only,") + " gives " + directive +
                " no value (nginx: invalid number of arguments)");
        return std::nullopt;
    }
    Add(findings, Rule::argumentCount,
        Shown(value) + " is " + ArgumentCount(arguments.count) + " to nginx, and " + directive + " takes " +
            ArgumentCount(wanted) + " here" + tooMany(placement, arguments.words));
    return std::nullopt;
}

namespace {

Findings judgeFamily(const nginx_vhosts::Property& property, std::string_view value, const Context& context) {
    Findings findings;
    switch (property.placement.kind) {
        case PlaceKind::offset:
        case PlaceKind::size: JudgeSize(property, value, findings); break;
        case PlaceKind::buffers: JudgeBuffers(property, value, findings); break;
        case PlaceKind::flag: JudgeFlag(property, value, findings); break;
        case PlaceKind::time: JudgeTime(property, value, findings); break;
        case PlaceKind::optionalHeader:
            if (value.empty()) {
                break;  // the header is left out
            }
            [[fallthrough]];
        case PlaceKind::header: JudgeHeader(property, value, findings); break;
        case PlaceKind::listenIPv4: JudgeListenIPv4(value, context, findings); break;
        case PlaceKind::listenIPv6: JudgeListenIPv6(value, context, findings); break;
        case PlaceKind::accessLogPath: JudgeAccessLogPath(property, value, context, findings); break;
        case PlaceKind::accessLogFormat: JudgeAccessLogFormat(value, context, findings); break;
        case PlaceKind::errorLog: JudgeErrorLog(property, value, context, findings); break;
        case PlaceKind::hstsMaxAge: JudgeHSTSMaxAge(value, findings); break;
        case PlaceKind::boolean: JudgeBoolean(value, findings); break;
        case PlaceKind::sigilPath: JudgeSigilPath(value, findings); break;
    }
    return findings;
}

}  // namespace

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value without the directive's ";" at its end, and the blanks around
// it: what a value pasted from a configuration plainly is. Nothing when it
// does not end so, or when the ";" is all it is.
std::optional<std::string_view> withoutSemicolon(std::string_view value) {
    while (!value.empty() && isBlank(value.back())) {
        value.remove_suffix(1);
    }
    if (!value.ends_with(';')) {
        return std::nullopt;
    }
    value.remove_suffix(1);
    while (!value.empty() && isBlank(value.back())) {
        value.remove_suffix(1);
    }
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

// A value that breaks out only by the ";" at its end: the template writes
// that one, so the message says so, and the value without it is the fix
// where it passes.
void semicolonDressing(const nginx_vhosts::Property& property, std::string_view value, const Context& context,
                       Findings& findings) {
    const std::optional<std::string_view> bare = withoutSemicolon(value);
    if (!bare || ReadArguments(*bare).breakout != Breakout::none) {
        return;
    }
    for (Finding& finding : findings) {
        if (finding.rule != Rule::breakout) {
            continue;
        }
        // Where the template ends the directive right after the value, nginx
        // reads an empty one; elsewhere what it writes after the value is
        // left on its own.
        const bool endsRightAfter = property.placement.where.find("VALUE;") != std::string_view::npos;
        finding.message =
            Shown(value) + " ends in \";\", the end of a directive, which the template writes itself: " +
            (endsRightAfter ? "nginx reads " + Shown(Join({*bare, ";;"})) + " (nginx: unexpected \";\")"
                            : std::string("what it writes after the value becomes a directive of its own"));
        if (PassesInPlace(judgeFamily(property, *bare, context))) {
            finding.fix = std::string(*bare);
        }
    }
}

// The byte where a break out of its place or a line end in a header lies,
// for the editors that jump to it.
void locate(std::string_view value, Findings& findings) {
    for (Finding& finding : findings) {
        if (finding.rule == Rule::breakout) {
            const Arguments arguments = ReadArguments(value);
            if (arguments.breakout != Breakout::none && arguments.offset < value.size()) {
                finding.at = arguments.offset;
            }
        } else if (finding.rule == Rule::headerLineEnd) {
            std::size_t at = value.find_first_of("\r\n");
            for (const std::string_view escape : {"\\r", "\\n"}) {
                at = std::min(at, value.find(escape));
            }
            if (at != std::string_view::npos) {
                finding.at = at;
            }
        }
    }
}

// The directive whose name a pasted value's key may be: the template's
// first word where a placeholder follows it ("access_log PATH FORMAT;");
// none for a setting the platform reads itself ("read by the platform as
// ..." names no directive "read").
std::string_view keyDirective(const nginx_vhosts::Placement& placement) {
    const std::string_view where = placement.where;
    const std::size_t blank = where.find(' ');
    const bool placeholder = blank != std::string_view::npos && blank + 1 < where.size() &&
                             ((where[blank + 1] >= 'A' && where[blank + 1] <= 'Z') || where[blank + 1] == '[');
    return placeholder ? DirectiveOf(placement) : std::string_view();
}

// A value pasted with what was around it (a name, the ";", a comment,
// quotes, lookalike characters): where the value plainly meant passes in
// its place, it is the fix of the first error that has none; or its own
// one fix, where that passes.
void pastedDressing(const nginx_vhosts::Property& property, std::string_view value, const Context& context,
                    Findings& findings) {
    // Nobody pastes a value of pages: a large one is judged once, in the
    // memory of its own size.
    constexpr std::size_t longestPasted = 4096;
    const auto isError = [](const Finding& finding) { return Info(finding.rule).severity == Severity::error; };
    // The first error without a fix; else the first error, whose fix gives
    // way to the one value that the readings agree on (a fix that keeps a
    // dressing, such as a blank or half an entity, is no value meant);
    // else a warning, unless it is about what a well-written value does.
    auto unfixed = std::find_if(findings.begin(), findings.end(),
                                [&isError](const Finding& finding) { return !finding.fix && isError(finding); });
    if (unfixed == findings.end()) {
        unfixed = std::find_if(findings.begin(), findings.end(), isError);
    }
    if (unfixed == findings.end()) {
        unfixed = std::find_if(findings.begin(), findings.end(), [](const Finding& finding) {
            return !finding.fix && Info(finding.rule).kind != RuleKind::aboutWhatItDoes;
        });
    }
    if (unfixed == findings.end() || value.size() > longestPasted) {
        return;
    }
    // Warnings of the host that a value meant draws are said where the fix
    // is held to its place; one about how it is written makes it no fix.
    const auto noError = [](const Findings& each) {
        return std::all_of(each.begin(), each.end(), [](const Finding& finding) {
            return AboutWhatItDoes(finding.rule) || DependsOnHost(finding.rule);
        });
    };
    // Every reading that passes, or whose own one fix does. Readings that
    // nginx reads as the same words are one value, written plainest: no
    // blank at either end, no quotes that nginx takes off. A fix only where
    // they are one value: two that pass and differ leave what was meant
    // untold, and the message names them.
    struct Passing {
        std::vector<std::string> words;
        std::string fix;
    };
    std::vector<Passing> passing;
    const auto plain = [](const std::string& text) {
        const Arguments read = ReadArguments(text);
        const bool quoted = std::any_of(read.quoted.begin(), read.quoted.end(), [](bool each) { return each; });
        return !quoted && !text.empty() && text.front() != ' ' && text.back() != ' ' && text.front() != '\t' &&
               text.back() != '\t';
    };
    const auto consider = [&](std::vector<Passing>& into, const std::string& meant, bool ownFix) {
        std::optional<std::string> fix;
        const Findings again = judgeFamily(property, meant, context);
        if (noError(again)) {
            fix = meant;
        } else if (ownFix && again.size() == 1 && again[0].fix &&
                   noError(judgeFamily(property, *again[0].fix, context))) {
            fix = again[0].fix;
        }
        if (!fix) {
            return;
        }
        std::vector<std::string> words = ReadArguments(*fix).words;
        const auto same =
            std::find_if(into.begin(), into.end(), [&words](const Passing& each) { return each.words == words; });
        if (same == into.end()) {
            into.push_back({std::move(words), *fix});
        } else if (!plain(same->fix) && plain(*fix)) {
            same->fix = *fix;
        }
    };
    const std::string_view directive = keyDirective(property.placement);
    const Pasted pasted = PastedMeant(property, directive, value);
    for (const std::string& meant : pasted.meant) {
        consider(passing, meant, true);
    }
    // Where no reading passes, a word glued to marks of a syntax no layer
    // knows ("b'60s'"): one that passes as written, else one in the words
    // of its kind. Words that differ are no reading of the text: nothing
    // is said of them.
    if (passing.empty()) {
        std::vector<std::string> others;
        for (const nginx_vhosts::Property& other : nginx_vhosts::Catalogue()) {
            if (other.name != property.name) {
                const std::vector<std::string> spellings = KeySpellings(other.name, keyDirective(other.placement));
                others.insert(others.end(), spellings.begin(), spellings.end());
            }
        }
        const GluedMeant glued = Glued(property, directive, value, pasted.readings, others);
        std::vector<Passing> words;
        for (const std::string& word : glued.asWritten) {
            consider(words, word, false);
        }
        if (words.empty()) {
            for (const std::string& word : glued.inWordsOfKind) {
                consider(words, word, false);
            }
            // A letter alone beside a quote is a literal's prefix ("N'v'"),
            // no word of a switch.
            for (const std::string& word : glued.asWritten) {
                consider(words, word, word.size() > 1);
            }
        }
        if (words.size() == 1) {
            passing = std::move(words);
        }
    }
    // What the readings agree on is the value meant for every error whose
    // fix says otherwise; where they differ, no fix is certain.
    for (Finding& finding : findings) {
        // A fix that the layers still read as wrapping another value
        // ("=v=" after a ";" is cut) is none.
        if (finding.fix &&
            (StillDressed(*finding.fix) || Wrapped(property, keyDirective(property.placement), *finding.fix))) {
            finding.fix.reset();
        }
        if (&finding == &*unfixed || !finding.fix || !isError(finding) || passing.empty()) {
            continue;
        }
        if (passing.size() > 1) {
            finding.fix.reset();
        } else if (*finding.fix != passing.front().fix) {
            finding.fix = passing.front().fix;
            finding.fixIsMeant = true;
        }
    }
    if (passing.size() == 1) {
        unfixed->fix = passing.front().fix;
        unfixed->fixIsMeant = true;
    } else if (passing.size() > 1) {
        unfixed->fix.reset();
        unfixed->fixIsMeant = false;
        unfixed->message += "; it may mean " + common::QuoteText(passing[0].fix) + " or " +
                            common::QuoteText(passing[1].fix) + ", which differ: no fix is certain";
    }
}

bool isDigitText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A time as nginx writes one, with a unit: "60s", "1m30s".
bool isTime(std::string_view text) {
    return ParseTime(text) && !isDigitText(text) &&
           std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why the text is no host name that a resolver looks up; empty when it
// can be one.
std::string noHostName(std::string_view name) {
    std::string_view last;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t dot = name.find('.', start);
        const std::string_view label = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() && dot != std::string_view::npos) {
            return "one of its labels is empty";
        }
        if (label.size() > 63) {
            return "one of its labels is longer than 63 bytes";
        }
        if (!label.empty()) {
            last = label;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (isDigitText(last)) {
        return "its last label is all digits, as an address's are";
    }
    return {};
}

// Why a name that a fix would leave to the host to define or resolve can
// have been meant by no one: a time or a path as a log format's name, a
// time or what is no host name as a host. Empty when it can be a name.
std::string meantByNoOne(const Finding& warning) {
    const std::string& name = warning.named;
    if (name.empty()) {
        return {};
    }
    switch (warning.rule) {
        case Rule::unknownLogFormat:
            if (isTime(name)) {
                return "a log format named " + Shown(name) + ", and a time names no format";
            }
            if (name.find('/') != std::string::npos) {
                return "a log format named " + Shown(name) + ", and a path names no format";
            }
            return {};
        case Rule::listenHostName:
        case Rule::syslogHostName: {
            if (isTime(name)) {
                return "a host named " + Shown(name) + ", and a time names no host";
            }
            const std::string why = noHostName(name);
            return why.empty() ? std::string()
                               : "a host named " + Shown(name) + ", which is no host name (" + why + ")";
        }
        default: return {};
    }
}

}  // namespace

bool PassesInPlace(const Findings& findings) {
    return std::none_of(findings.begin(), findings.end(),
                        [](const Finding& finding) { return !AboutWhatItDoes(finding.rule); });
}

std::optional<std::string> PassingFix(const nginx_vhosts::Property& property, std::string fix, const Context& context,
                                      std::string* warned, std::string* unmeant) {
    for (int step = 0; step < 4; ++step) {
        if (fix.find('\0') != std::string::npos || nginx_vhosts::RenderedValue(fix).size() != fix.size()) {
            return std::nullopt;
        }
        const Findings again = Judge(property, fix, context);
        if (PassesInPlace(again)) {
            return fix;
        }
        const bool warningsOnly = std::all_of(again.begin(), again.end(), [](const Finding& each) {
            return AboutWhatItDoes(each.rule) || DependsOnHost(each.rule);
        });
        if (warningsOnly && warned != nullptr) {
            // A value that holds only as a name that nothing defines, and
            // that no one would give such a thing, is not what was meant.
            for (const Finding& each : again) {
                if (const std::string why = meantByNoOne(each); !why.empty()) {
                    if (unmeant != nullptr) {
                        *unmeant = Join({Shown(fix), " would hold only as ", why, ": the value meant cannot be told"});
                    }
                    return std::nullopt;
                }
            }
            for (const Finding& each : again) {
                if (!AboutWhatItDoes(each.rule)) {
                    *warned += Join({"; the fix draws a warning: ", each.message, " (", Info(each.rule).code, ")"});
                }
            }
            return fix;
        }
        const auto unpassed =
            std::count_if(again.begin(), again.end(), [](const Finding& each) { return !AboutWhatItDoes(each.rule); });
        const auto next = std::find_if(again.begin(), again.end(),
                                       [](const Finding& each) { return !AboutWhatItDoes(each.rule) && each.fix; });
        if (unpassed != 1 || next == again.end() || *next->fix == fix) {
            return std::nullopt;
        }
        fix = *next->fix;
    }
    return std::nullopt;
}

Findings Judge(const nginx_vhosts::Property& property, std::string_view value, const Context& context) {
    Findings findings = judgeFamily(property, value, context);
    semicolonDressing(property, value, context, findings);
    pastedDressing(property, value, context, findings);
    locate(value, findings);
    // Too many words, where quotes make them one that passes: say so. The
    // quoted value is one word, so this asks no more than once.
    for (Finding& finding : findings) {
        if (finding.rule != Rule::argumentCount || !quotable(value)) {
            continue;
        }
        const std::string quoted = Join({"\"", value, "\""});
        if (judgeFamily(property, quoted, context).empty()) {
            // Before what nginx says, where the message says it.
            const std::size_t reason =
                finding.message.ends_with(')') ? finding.message.rfind(" (nginx: ") : std::string::npos;
            finding.message.insert(reason == std::string::npos ? finding.message.size() : reason,
                                   " (in double quotes it is one: " + Shown(quoted) + ")");
        }
    }
    return findings;
}

}  // namespace check
