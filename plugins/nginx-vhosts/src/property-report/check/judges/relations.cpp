/*
 * Checks property values against one another where a value that is fine alone fails beside its
 * neighbours: proxy buffer sizes, the access log's path and format, and the HSTS settings.
 * JudgeRelations runs a group's judge when at least one property of the group is selected; the
 * judge fetches the values through the caller's lookup and appends findings that name the
 * properties involved. Values that a judge needs but cannot read leave that relation unjudged.
 * BrokenBufferRule holds the buffer arithmetic for both the judge and BufferCompanions, which
 * searches for sizes that go with a kept value. No state lasts between calls.
 */
#include "check/judges/relations.h"

#include <algorithm>
#include <array>

#include "check/grammar/numbers.h"
#include "check/grammar/tokens.h"
#include "check/judges/families.h"

namespace check {
namespace {

// nginx's default for proxy_max_temp_file_size, which the template leaves
// alone: 1024m. proxy_temp_file_write_size defaults to twice the larger
// buffer, which is never less than it.
constexpr std::uint64_t maxTempFileSize = std::uint64_t{1024} << 20U;

// The browsers' preload list asks for a year at least.
constexpr std::uint64_t preloadMaxAge = 31536000;

// The order matters: bufferValues, judgeBuffers and BufferCompanions pick these names by index, 0
// for the buffer size, 1 for the buffers and 2 for the busy size.
constexpr std::array<std::string_view, 3> bufferGroup{"proxy-buffer-size", "proxy-buffers", "proxy-busy-buffers-size"};
// judgeAccessLog reads index 0 as the path and index 1 as the format.
constexpr std::array<std::string_view, 2> accessLogGroup{"access-log-path", "access-log-format"};
constexpr std::array<std::string_view, 4> hstsGroup{"hsts", "hsts-include-subdomains", "hsts-max-age", "hsts-preload"};
// The spans point into the three arrays above, which live as long as the program, so what
// RelationGroups hands out stays valid. A group added here is listed but not judged until
// JudgeRelations calls a judge for it.
constexpr std::array<std::span<const std::string_view>, 3> groups{bufferGroup, accessLogGroup, hstsGroup};

// "NAME "VALUE" (SOURCE)", for the message of a relation.
std::string described(std::string_view property, const Member& member) {
    // A label, where the member has one, stands in the brackets instead of its source.
    return Join({property, " ", Shown(member.value), " (",
                 member.label.empty() ? SourceShown(member.source, member.given) : member.label, ")"});
}

// The value's single word as ReadArguments gives it, or nothing when the value breaks out, is too
// long, or holds no word or several.
std::optional<std::string> oneWord(std::string_view value) {
    Arguments arguments = ReadArguments(value);
    if (arguments.breakout != Breakout::none || arguments.tooLong || arguments.count != 1) {
        return std::nullopt;
    }
    return std::move(arguments.words[0]);
}

// The group's values as numbers, when each is one that the rules judge.
struct BufferValues {
    // Sizes are in bytes. bufferValues fills this struct by position, so the order of the fields
    // must match its return statement.
    std::uint64_t bufferSize = 0;
    // cppcheck-suppress unusedStructMember ; read through the optional that bufferValues returns
    std::string count;  // as written
    // The same count as a number, for the arithmetic; the text above is what BufferCompanions
    // writes back unchanged.
    std::uint64_t countNumber = 0;
    // The size of one buffer, the second word of proxy-buffers; bufferValues lets no zero through.
    std::uint64_t size = 0;
    std::uint64_t busySize = 0;
};

// Reads all three members or none: one that is absent, is not the expected number of words or does
// not parse gives nothing. With "8k", "8 4k" and "16k" the result is bufferSize 8192, count "8",
// countNumber 8, size 4096 and busySize 16384.
std::optional<BufferValues> bufferValues(const MemberLookup& member) {
    const std::optional<Member> size = member(bufferGroup[0]);
    const std::optional<Member> buffers = member(bufferGroup[1]);
    const std::optional<Member> busy = member(bufferGroup[2]);
    if (!size || !buffers || !busy) {
        return std::nullopt;
    }
    const std::optional<std::string> sizeWord = oneWord(size->value);
    const std::optional<std::string> busyWord = oneWord(busy->value);
    // proxy-buffers holds two words, a count and a size, so oneWord does not serve here and the
    // same checks are made with a count of 2.
    const Arguments buffersWords = ReadArguments(buffers->value);
    if (!sizeWord || !busyWord || buffersWords.breakout != Breakout::none || buffersWords.tooLong ||
        buffersWords.count != 2) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> bufferSize = ParseSize(*sizeWord, false);
    const std::optional<std::uint64_t> busySize = ParseSize(*busyWord, false);
    const std::optional<std::uint64_t> count = ParseCount(buffersWords.words[0]);
    const std::optional<std::uint64_t> one = ParseSize(buffersWords.words[1], false);
    if (!bufferSize || !busySize || !count || !one || *one == 0) {
        return std::nullopt;
    }
    return BufferValues{*bufferSize, buffersWords.words[0], *count, *one, *busySize};
}

// A size as people write it: in m when it is whole megabytes, else in k.
std::string sizeWritten(std::uint64_t bytes) {
    constexpr std::uint64_t k = 1024;
    // Whole megabytes are tried first: 2097152 gives "2m", while 1572864 is one and a half
    // megabytes and gives "1536k".
    if (bytes % (k * k) == 0) {
        return std::to_string(bytes / (k * k)) + "m";
    }
    // The division drops any remainder, so this is exact only for whole kilobytes. The sizes that
    // BufferCompanions passes are powers of two from 1024 up, and lose nothing.
    return std::to_string(bytes / k) + "k";
}

// How far a size moves, in doublings (a size of zero is as far as any).
unsigned distance(std::uint64_t from, std::uint64_t to) {
    // Starting from at least 1 keeps the loop finite, as doubling zero would never reach high.
    std::uint64_t low = std::max<std::uint64_t>(std::min(from, to), 1);
    const std::uint64_t high = std::max(from, to);
    unsigned steps = 0;
    while (low < high) {
        // The last step goes straight to high instead of past it, which also keeps the doubling
        // from overflowing. From 5000 to 16384 the steps are 10000 and then 16384, so the distance
        // is 2; it is the same in both directions.
        low = low > high / 2 ? high : low * 2;
        ++steps;
    }
    return steps;
}

// Reports the first rule that the three values break together, and nothing when bufferValues
// cannot read them.
void judgeBuffers(const MemberLookup& member, std::vector<RelationFinding>& findings) {
    const std::optional<Member> size = member(bufferGroup[0]);
    const std::optional<Member> buffers = member(bufferGroup[1]);
    const std::optional<Member> busy = member(bufferGroup[2]);
    const std::optional<BufferValues> values = bufferValues(member);
    // Past this point size, buffers and busy can be dereferenced: bufferValues asks the same
    // lookup and gives values only when all three are there. This relies on the lookup answering
    // alike both times.
    if (!values) {
        return;
    }
    const std::string broken =
        BrokenBufferRule({values->bufferSize, values->countNumber, values->size, values->busySize});
    if (broken.empty()) {
        return;
    }
    findings.push_back({Rule::bufferRule,
                        "with " + described(bufferGroup[0], *size) + ", " + described(bufferGroup[1], *buffers) +
                            " and " + described(bufferGroup[2], *busy) + ", nginx refuses the configuration: " + broken,
                        {bufferGroup.begin(), bufferGroup.end()}});
}

void judgeAccessLog(const MemberLookup& member, std::vector<RelationFinding>& findings) {
    const std::optional<Member> path = member(accessLogGroup[0]);
    const std::optional<Member> format = member(accessLogGroup[1]);
    // With an empty format the template writes no blank after the path and no buffer is asked for,
    // so the two have nothing to clash over.
    if (!path || !format || format->value.empty()) {
        return;
    }
    const std::optional<std::string> word = AccessLogPathWord(path->value);
    // The template writes a blank between the path and a format that is
    // not empty, and nginx counts it: a path of the longest word is then
    // one byte too long.
    if (word && !ReadArguments(path->value).tooLong && ReadArguments(path->value, true).tooLong) {
        findings.push_back({Rule::wordTooLong,
                            "with " + described(accessLogGroup[0], *path) + " and " +
                                described(accessLogGroup[1], *format) +
                                ", the path is the longest word that nginx reads, and the blank that the template "
                                "puts before the format makes it one byte too long (nginx: too long parameter)",
                            {accessLogGroup.begin(), accessLogGroup.end()}});
        // Leaving here keeps a path that nginx cannot read to its end from being judged for syslog
        // or variables as well.
        return;
    }
    const Arguments formatWords = ReadArguments(format->value);
    // Both refusals below concern buffered logs only, so a format that asks for no buffer ends the
    // judgement.
    if (!word || formatWords.breakout != Breakout::none || formatWords.tooLong || !AccessLogBuffered(format->value)) {
        return;
    }
    const std::string both = described(accessLogGroup[0], *path) + " and " + described(accessLogGroup[1], *format);
    // Syslog is tested first, so a syslog target that also has variables gets this one finding and
    // not both.
    if (AccessLogToSyslog(*word)) {
        findings.push_back({Rule::bufferedSyslog,
                            "with " + both +
                                ", the log goes to syslog and asks for a buffer (nginx: logs to syslog cannot be "
                                "buffered)",
                            {accessLogGroup.begin(), accessLogGroup.end()}});
    } else if (AccessLogPathHasVariables(*word)) {
        findings.push_back({Rule::bufferedVariablePath,
                            "with " + both +
                                ", the path has variables and the log asks for a buffer (nginx: buffered logs "
                                "cannot have variables in name)",
                            {accessLogGroup.begin(), accessLogGroup.end()}});
    }
}

// Works in stages: a header too long ends the judgement, HSTS switched off leaves only preload to
// mention, and with HSTS on the last three checks are independent. With preload on, subdomains off
// and a max-age of 0, all three of those report.
void judgeHSTS(const MemberLookup& member, std::vector<RelationFinding>& findings) {
    const std::optional<Member> hsts = member("hsts");
    const std::optional<Member> subdomains = member("hsts-include-subdomains");
    const std::optional<Member> maxAge = member("hsts-max-age");
    const std::optional<Member> preload = member("hsts-preload");
    const auto boolean = [](const std::optional<Member>& value) {
        return value && (value->value == "true" || value->value == "false");
    };
    // Only the exact words "true" and "false" and a max-age of digits are related to each other;
    // with anything else in one of the four, the whole group is left alone.
    if (!boolean(hsts) || !boolean(subdomains) || !boolean(preload) || !maxAge || !AllDigits(maxAge->value)) {
        return;
    }
    // Digits beyond largestNumber leave age empty, which the checks below must tell apart from a
    // small number.
    const std::optional<std::uint64_t> age = ParseNumber(maxAge->value, largestNumber);
    const bool on = hsts->value == "true";
    const bool preloaded = preload->value == "true";
    // The header as the template writes it, one quoted word.
    const std::size_t header = std::string_view("max-age=").size() + maxAge->value.size() +
                               (subdomains->value == "true" ? std::string_view("; includeSubDomains").size() : 0) +
                               (preloaded ? std::string_view("; preload").size() : 0);
    // A max-age too long for any header is reported on its own.
    const bool tooLongAlone = std::string_view("max-age=").size() + maxAge->value.size() > longestQuotedWord;
    // Wherever the four meet: the platform's long max-age with an app's own
    // preload makes the app's header too long.
    if (on && header > longestQuotedWord && !tooLongAlone) {
        // With both options on, the text around the digits takes 36 bytes: 8 for "max-age=", 19
        // for "; includeSubDomains" and 9 for "; preload". Under the limit of 4094, a max-age of
        // 4059 to 4086 digits is therefore reported here, and a longer one is too long alone.
        findings.push_back({Rule::wordTooLong,
                            "with " + described("hsts-max-age", *maxAge) + ", " +
                                described("hsts-include-subdomains", *subdomains) + " and " +
                                described("hsts-preload", *preload) +
                                ", the quoted Strict-Transport-Security header is longer than the 4094 bytes that "
                                "nginx reads (nginx: too long parameter)",
                            {hstsGroup.begin(), hstsGroup.end()}});
        return;
    }
    if (!on) {
        if (preloaded) {
            findings.push_back({Rule::preloadWithoutHSTS,
                                "with " + described("hsts", *hsts) + " and " + described("hsts-preload", *preload) +
                                    ", the platform sends no Strict-Transport-Security header at all, so preload "
                                    "has no effect",
                                {"hsts", "hsts-preload"}});
        }
        return;
    }
    // An empty age compares unequal to zero, so a max-age too large to parse does not count as
    // zero.
    if (age == std::uint64_t{0}) {
        findings.push_back({Rule::zeroMaxAge,
                            "with " + described("hsts", *hsts) + " and " + described("hsts-max-age", *maxAge) +
                                ", the header tells browsers to forget HSTS: it is off while it looks on",
                            {"hsts", "hsts-max-age"}});
    }
    if (preloaded && subdomains->value == "false") {
        findings.push_back({Rule::preloadWithoutSubdomains,
                            "with " + described("hsts-preload", *preload) + " and " +
                                described("hsts-include-subdomains", *subdomains) +
                                ", the browsers' preload list refuses the site: it asks for includeSubDomains",
                            {"hsts-preload", "hsts-include-subdomains"}});
    }
    // A max-age too large for a number is no short one.
    if (preloaded && age && *age < preloadMaxAge) {
        findings.push_back({Rule::preloadShortMaxAge,
                            "with " + described("hsts-preload", *preload) + " and " +
                                described("hsts-max-age", *maxAge) +
                                ", the browsers' preload list refuses the site: it asks for a max-age of at least "
                                "31536000",
                            {"hsts-preload", "hsts-max-age"}});
    }
}

}  // namespace

// Proposes new values for the other buffer properties so that the three hold together while the
// property named by kept stays as it is. It tries every combination of the candidate sizes and
// takes the one that changes the fewest properties, then the one that moves them least. The result
// is empty when the values cannot be read, when they already agree, or when no combination works.
std::vector<std::pair<std::string_view, std::string>> BufferCompanions(const MemberLookup& member,
                                                                       std::string_view kept) {
    const std::optional<BufferValues> now = bufferValues(member);
    if (!now || BrokenBufferRule({now->bufferSize, now->countNumber, now->size, now->busySize}).empty()) {
        return {};
    }
    // Each other size may stay or take a size that people write: 1k to 512k
    // and 1m to 1024m, powers of two.
    std::vector<std::uint64_t> written;
    // The bound is included, which makes 21 sizes. With the current value added, two free
    // properties give 22 times 22 combinations, few enough to try them all.
    for (std::uint64_t bytes = 1024; bytes <= (std::uint64_t{1024} << 20U); bytes *= 2) {
        written.push_back(bytes);
    }
    const auto choices = [&](std::string_view property, std::uint64_t current) {
        // The current value comes first, so leaving a property alone is always among the choices.
        // Where it is also a written size it appears twice, which changes nothing, since an equal
        // candidate does not replace the best.
        std::vector<std::uint64_t> all{current};
        if (property != kept) {
            all.insert(all.end(), written.begin(), written.end());
        }
        return all;
    };
    // The first two fields rank a candidate: how many properties differ from now, and the sum of
    // their distances in doublings.
    struct Best {
        unsigned changed = 0;
        unsigned moved = 0;
        std::uint64_t bufferSize = 0;
        std::uint64_t size = 0;
        std::uint64_t busySize = 0;
    };
    std::optional<Best> best;
    for (const std::uint64_t bufferSize : choices(bufferGroup[0], now->bufferSize)) {
        for (const std::uint64_t size : choices(bufferGroup[1], now->size)) {
            for (const std::uint64_t busySize : choices(bufferGroup[2], now->busySize)) {
                // The count stays the user's own in every trial; only sizes vary.
                if (!BrokenBufferRule({bufferSize, now->countNumber, size, busySize}).empty()) {
                    continue;
                }
                const Best candidate{static_cast<unsigned>(bufferSize != now->bufferSize) +
                                         static_cast<unsigned>(size != now->size) +
                                         static_cast<unsigned>(busySize != now->busySize),
                                     distance(now->bufferSize, bufferSize) + distance(now->size, size) +
                                         distance(now->busySize, busySize),
                                     bufferSize, size, busySize};
                // The comparison is strict, so the first of equals stays, and as the written sizes
                // ascend, a tie between halving and doubling one size goes to the smaller.
                // Example: with 8k, "8 4k" and a kept busy size of 64k, seven buffers of 4k make
                // only 28k. Changing the buffers alone is enough, 8k still gives only 56k, and 16k
                // gives 112k at distance 2, so the companion is "8 16k".
                if (!best || std::tie(candidate.changed, candidate.moved) < std::tie(best->changed, best->moved)) {
                    best = candidate;
                }
            }
        }
    }
    std::vector<std::pair<std::string_view, std::string>> companions;
    // A count below 2 ends here, since no size can mend it, as does a kept size that no written
    // size can match.
    if (!best) {
        return companions;
    }
    if (best->bufferSize != now->bufferSize) {
        companions.emplace_back(bufferGroup[0], sizeWritten(best->bufferSize));
    }
    if (best->busySize != now->busySize) {
        companions.emplace_back(bufferGroup[2], sizeWritten(best->busySize));
    }
    if (best->size != now->size) {
        companions.emplace_back(bufferGroup[1], now->count + " " + sizeWritten(best->size));
    }
    return companions;
}

// Gives the first rule broken, or an empty string when all hold. The count must be tested first:
// the subtraction further down would wrap for a count of zero.
std::string BrokenBufferRule(const ProxyBuffers& buffers) {
    if (buffers.count < 2) {
        return "there must be at least 2 proxy_buffers";
    }
    const std::uint64_t larger = std::max(buffers.bufferSize, buffers.size);
    if (buffers.busySize < larger) {
        return "proxy_busy_buffers_size must be equal to or greater than the larger of proxy_buffer_size and one of "
               "the proxy_buffers";
    }
    // nginx multiplies in size_t, which wraps: so does this.
    const std::uint64_t allButOne = (buffers.count - 1) * buffers.size;
    // A busy size equal to the product passes. The wrap shows with a count of 4503599627370497 and
    // buffers of 4k: the product is 2 to the 64th, which becomes 0, and any busy size above zero
    // is then refused.
    if (buffers.busySize > allButOne) {
        return "proxy_busy_buffers_size must be less than the size of all proxy_buffers minus one buffer";
    }
    if (larger > maxTempFileSize) {
        return "the larger of proxy_buffer_size and one of the proxy_buffers must be at most 1024m, nginx's "
               "proxy_max_temp_file_size";
    }
    return {};
}

std::span<const std::span<const std::string_view>> RelationGroups() { return groups; }

// The predicate only decides which groups are judged. Once one property of a group is selected,
// the judge reads the others through the lookup too, so a finding can name properties that were
// not selected.
std::vector<RelationFinding> JudgeRelations(const MemberLookup& member,
                                            const std::function<bool(std::string_view)>& selected) {
    std::vector<RelationFinding> findings;
    const auto any = [&](std::span<const std::string_view> group) {
        return std::any_of(group.begin(), group.end(), selected);
    };
    if (any(bufferGroup)) {
        judgeBuffers(member, findings);
    }
    if (any(accessLogGroup)) {
        judgeAccessLog(member, findings);
    }
    if (any(hstsGroup)) {
        judgeHSTS(member, findings);
    }
    return findings;
}

}  // namespace check
