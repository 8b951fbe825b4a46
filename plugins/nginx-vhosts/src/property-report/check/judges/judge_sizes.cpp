// Sizes, offsets, numbers of buffers, flags and times: the directives whose
// value is one number or one word.
#include <algorithm>
#include <array>
#include <utility>

#include "check/grammar/numbers.h"
#include "check/grammar/slips.h"
#include "check/grammar/tokens.h"
#include "check/judges/families.h"

namespace check {
namespace {

std::string sizeRule(bool allowGiga) {
    return allowGiga ? "digits, then k or m (or g for this directive)"
                     : "digits, then k or m (this directive takes no g)";
}

// A word that parses adds no finding. One that fails adds a single notASize finding, whose text
// says either that the number is too large or how a size is written.
void judgeSizeWord(std::string_view word, bool allowGiga, Findings& findings) {
    if (ParseSize(word, allowGiga)) {
        return;
    }
    // Digits with a unit of the directive's that still do not parse are
    // too many for nginx.
    const char unit = word.empty() ? '\0' : LowerCase(word.substr(word.size() - 1))[0];
    // The "g" counts as a unit only where the directive takes it. With allowGiga false, "10g"
    // keeps its "g" for the digits test below, fails it, and so gets the text on how to write a
    // size instead of the one on the largest size.
    const bool hasUnit = unit == 'k' || unit == 'm' || (allowGiga && unit == 'g');
    const bool tooLarge = AllDigits(hasUnit ? word.substr(0, word.size() - 1) : word);
    Add(findings, Rule::notASize,
        Shown(word) +
            (tooLarge ? std::string(" is beyond the largest size nginx holds, 9223372036854775807 bytes")
                      : " is not a size nginx can hold: " + sizeRule(allowGiga)) +
            " (nginx: invalid value)",
        SizeMeant(word, allowGiga));
}

}  // namespace

// The one value that words apart plainly mean: a number and its unit
// ("10 MB", "60 s"), joined.
std::optional<std::string> joinedWords(std::string_view value) {
    // The joined word is only a candidate: "10 MB" gives "10MB", which the caller still has to
    // parse or pass on for a correction. A digit in the second word rules the joining out, since
    // "10 20" would turn into the different number 1020.
    const Arguments arguments = ReadArguments(value);
    if (arguments.breakout != Breakout::none || arguments.tooLong || arguments.count != 2 ||
        arguments.words.size() != 2 || !AllDigits(arguments.words[0]) ||
        std::any_of(arguments.words[1].begin(), arguments.words[1].end(), IsDigit)) {
        return std::nullopt;
    }
    return arguments.words[0] + arguments.words[1];
}

// Offsets may carry a "g", other sizes may not, and the same flag steers the check, the message
// and the suggested fix.
void JudgeSize(const nginx_vhosts::Property& property, std::string_view value, Findings& findings) {
    const bool offset = property.placement.kind == nginx_vhosts::PlaceKind::offset;
    const auto words = BareWords(property.placement, value, 1, findings);
    if (!words) {
        const std::optional<std::string> joined = joinedWords(value);
        if (joined && !findings.empty() && findings.back().rule == Rule::argumentCount) {
            // The finding on the number of words is amended in place, so the value gets no second
            // one. "10 k" becomes "10k", which parses and is offered as it stands; "10MB" does not
            // parse and goes through SizeMeant, which may have nothing to offer.
            findings.back().fix = ParseSize(*joined, offset) ? joined : SizeMeant(*joined, offset);
        }
        return;
    }
    judgeSizeWord((*words)[0], offset, findings);
    // A word that did not parse compares unequal to zero here, so it gets only the notASize
    // finding from above.
    if (property.name == "client-max-body-size" && ParseSize((*words)[0], true) == std::uint64_t{0}) {
        Add(findings, Rule::unlimitedBody,
            Shown((*words)[0]) + " turns client_max_body_size off: nginx takes request bodies of any size");
    }
}

// A number of buffers and their size written as one word, joined by "x",
// "*" or "," ("8x4k"): the two words they plainly are.
std::optional<std::string> buffersApart(std::string_view value) {
    const Arguments arguments = ReadArguments(value);
    if (arguments.breakout != Breakout::none || arguments.tooLong || arguments.count != 1 ||
        arguments.words.size() != 1) {
        return std::nullopt;
    }
    const std::string& word = arguments.words[0];
    // Only the first joint splits the word: "8x4k" gives "8" and "4k", while "8x4x4k" leaves
    // "4x4k", which is no size, and nothing is suggested.
    const std::size_t joint = word.find_first_of("xX*,");
    if (joint == std::string::npos) {
        return std::nullopt;
    }
    const std::string count = word.substr(0, joint);
    const std::string size = word.substr(joint + 1);
    if (!ParseCount(count) || !ParseSize(size, false)) {
        return std::nullopt;
    }
    return count + " " + size;
}

// The count and the size are judged independently, so one value can get a finding for each.
void JudgeBuffers(const nginx_vhosts::Property& property, std::string_view value, Findings& findings) {
    const auto words = BareWords(property.placement, value, 2, findings);
    if (!words) {
        if (!findings.empty() && findings.back().rule == Rule::argumentCount) {
            findings.back().fix = buffersApart(value);
        }
        return;
    }
    if (!ParseCount((*words)[0])) {
        Add(findings, Rule::notACount,
            Shown((*words)[0]) +
                " is not a number of buffers: digits, at least 1, within what nginx holds (such as "
                "\"8 4k\")");
    }
    const std::string& size = (*words)[1];
    const std::optional<std::uint64_t> bytes = ParseSize(size, false);
    // Zero has to be told apart from a failed parse: the size in "8 0" parses well, so the branch
    // for unreadable sizes would let it through.
    if (bytes == std::uint64_t{0}) {
        Add(findings, Rule::zeroBuffer,
            Shown(value) + " gives each proxy buffer the size zero (nginx: \"proxy_buffers\" directive invalid value)");
    } else if (!bytes) {
        std::optional<std::string> fix = SizeMeant(size, false);
        // A fix stands for the whole value, so a corrected size needs its count in front: "4k" for
        // a count of 8 becomes "8 4k". When the count is bad too, the fix is dropped, as the
        // result would still be refused.
        if (fix && ParseCount((*words)[0])) {
            *fix = (*words)[0] + " " + *fix;
        } else {
            fix.reset();
        }
        Add(findings, Rule::notASize,
            Shown(size) + " is not a size nginx can hold: " + sizeRule(false) + " (nginx: invalid value)",
            std::move(fix));
    }
}

void JudgeFlag(const nginx_vhosts::Property& property, std::string_view value, Findings& findings) {
    const auto words = BareWords(property.placement, value, 1, findings);
    if (!words) {
        return;
    }
    // Case is ignored, so "On" passes as "on"; the message below still shows the word as it was
    // written.
    const std::string word = LowerCase((*words)[0]);
    if (word != "on" && word != "off") {
        Add(findings, Rule::notAFlag,
            "invalid value " + Shown((*words)[0]) + " in " + std::string(DirectiveOf(property.placement)) +
                ": it must be \"on\" or \"off\"",
            SwitchMeant(word));
        return;
    }
    if (property.name == "underscore-in-headers" && word == "on") {
        Add(findings, Rule::underscoreHeaders,
            "underscores_in_headers on passes header names with \"_\" to the app, where frameworks that fold \"_\" "
            "and \"-\" together let a client shadow a header that the proxy sets");
    }
}

void JudgeTime(const nginx_vhosts::Property& property, std::string_view value, Findings& findings) {
    const auto words = BareWords(property.placement, value, 1, findings);
    if (!words) {
        // "1h 30m" is plainly 1h30m.
        if (!findings.empty() && findings.back().rule == Rule::argumentCount) {
            const Arguments arguments = ReadArguments(value);
            std::string joined;
            for (const std::string& word : arguments.words) {
                joined += word;
            }
            const std::optional<std::uint64_t> time = ParseTime(joined);
            // The joined time is offered as it stands only if the timers can hold it. "4w 1d"
            // comes to 29 days, more than the limit of about 24.8, so "4w1d" goes to TimeMeant
            // instead. If the words read differ in number from the count, the finding keeps the
            // fix it had.
            if (arguments.count == arguments.words.size() && time && *time <= longestTimeout) {
                findings.back().fix = joined;
            } else if (arguments.count == arguments.words.size()) {
                findings.back().fix = TimeMeant(joined);
            }
        }
        return;
    }
    const std::string& word = (*words)[0];
    const std::optional<std::uint64_t> time = ParseTime(word);
    // Two failures are kept apart: a word that does not parse, which may get a fix, and one that
    // parses but exceeds the limit, which gets none. "24d" is 2073600000 ms and passes; "25d" is
    // 2160000000 ms and lands in the second branch.
    if (!time) {
        std::optional<std::string> fix = TimeMeant(word);
        Add(findings, Rule::notATime,
            Shown(word) +
                " is not a time nginx reads: numbers with units ms, s, m, h, d or w, largest first, such as \"90s\" "
                "or \"1m30s\" (a number alone is seconds), at most 2147483647 ms (about 24.8 days) in all, the "
                "longest that nginx's timers wait (nginx: invalid value)",
            std::move(fix));
    } else if (*time > longestTimeout) {
        Add(findings, Rule::timeBeyondTimer,
            Shown(word) +
                " is beyond the 2147483647 ms (about 24.8 days) that nginx's timers hold: nginx takes it, "
                "but does not wait that long");
    }
}

}  // namespace check
