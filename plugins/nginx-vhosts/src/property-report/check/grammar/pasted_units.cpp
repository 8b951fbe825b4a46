/*
 * Reads a time or a size written in words, adds its parts up in the smallest unit (milliseconds or
 * bytes) and writes the sum back with one unit. TimeWritten tries isoDuration first and then
 * parts; SizeWritten uses parts alone. Both readers turn each number and unit into an exact
 * integer through times and fill a Read, from which written picks the final form. A part that
 * can't be read or isn't exact makes the whole text fail, so no rounded value comes out.
 */
#include "check/grammar/pasted_units.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace check {
namespace {

// Chooses which rows of units a word may match: "m" stands there twice, as a minute and as 1024 *
// 1024 bytes.
enum class Measure { time, size };

// A unit word and what it is in nginx's smallest unit of its measure:
// milliseconds for a time, bytes for a size. Matched without regard to
// case, but for "M", which nginx reads as a month.
struct Unit {
    // Must be in lower case, as sameWord lowers only the written side.
    std::string_view word;
    Measure measure;
    // 0 marks a unit finer than a millisecond; times refuses it, so a text with such a part gives
    // nothing, even for "0ns".
    std::uint64_t amount;
};

constexpr std::uint64_t second = 1000;
constexpr std::uint64_t minute = 60 * second;
constexpr std::uint64_t hour = 60 * minute;
constexpr std::uint64_t day = 24 * hour;
constexpr std::uint64_t week = 7 * day;
constexpr std::uint64_t kilo = 1024;

constexpr std::array<Unit, 54> units{{
    {"ns", Measure::time, 0},
    {"us", Measure::time, 0},
    {"\xC2\xB5s", Measure::time, 0},
    {"ms", Measure::time, 1},
    {"msec", Measure::time, 1},
    {"msecs", Measure::time, 1},
    {"millisecond", Measure::time, 1},
    {"milliseconds", Measure::time, 1},
    {"s", Measure::time, second},
    {"sec", Measure::time, second},
    {"secs", Measure::time, second},
    {"second", Measure::time, second},
    {"seconds", Measure::time, second},
    {"m", Measure::time, minute},
    {"min", Measure::time, minute},
    {"mins", Measure::time, minute},
    {"minute", Measure::time, minute},
    {"minutes", Measure::time, minute},
    {"h", Measure::time, hour},
    {"hr", Measure::time, hour},
    {"hrs", Measure::time, hour},
    {"hour", Measure::time, hour},
    {"hours", Measure::time, hour},
    {"d", Measure::time, day},
    {"day", Measure::time, day},
    {"days", Measure::time, day},
    {"w", Measure::time, week},
    {"week", Measure::time, week},
    {"weeks", Measure::time, week},
    {"b", Measure::size, 1},
    {"byte", Measure::size, 1},
    {"bytes", Measure::size, 1},
    {"k", Measure::size, kilo},
    {"kb", Measure::size, kilo},
    {"ki", Measure::size, kilo},
    {"kib", Measure::size, kilo},
    {"kilobyte", Measure::size, kilo},
    {"kilobytes", Measure::size, kilo},
    {"m", Measure::size, kilo* kilo},
    {"mb", Measure::size, kilo* kilo},
    {"mi", Measure::size, kilo* kilo},
    {"mib", Measure::size, kilo* kilo},
    {"meg", Measure::size, kilo* kilo},
    {"megs", Measure::size, kilo* kilo},
    {"megabyte", Measure::size, kilo* kilo},
    {"megabytes", Measure::size, kilo* kilo},
    {"g", Measure::size, kilo* kilo* kilo},
    {"gb", Measure::size, kilo* kilo* kilo},
    {"gi", Measure::size, kilo* kilo* kilo},
    {"gib", Measure::size, kilo* kilo* kilo},
    {"gig", Measure::size, kilo* kilo* kilo},
    {"gigs", Measure::size, kilo* kilo* kilo},
    {"gigabyte", Measure::size, kilo* kilo* kilo},
    {"gigabytes", Measure::size, kilo* kilo* kilo},
}};

// Bytes from 0x80 up count as letters, so that the two bytes of the micro sign stay in one word
// with the "s" after them.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80U;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(std::string_view written, std::string_view word) {
    if (written.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(written[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// The test for "M" comes before the search because sameWord ignores case and would read it as a
// minute. For a size, "M" goes on to the table.
std::optional<std::uint64_t> unitAmount(std::string_view word, Measure measure) {
    if (measure == Measure::time && word == "M") {
        return std::nullopt;  // nginx's month
    }
    const auto* found = std::find_if(units.begin(), units.end(), [measure, word](const Unit& unit) {
        return unit.measure == measure && sameWord(word, unit.word);
    });
    if (found != units.end()) {
        return found->amount;
    }
    return std::nullopt;
}

// A number, whole or with a decimal part, times amount: exact or nothing.
std::optional<std::uint64_t> times(std::string_view whole, std::string_view fraction, std::uint64_t amount) {
    // At most 12 + 6 digits keep number below 10^18, so neither the sums below nor number + 1 can
    // overflow 64 bits.
    if (whole.size() > 12 || fraction.size() > 6 || amount == 0) {
        return std::nullopt;
    }
    std::uint64_t scale = 1;
    std::uint64_t number = 0;
    number = std::accumulate(whole.begin(), whole.end(), number,
                             [](std::uint64_t sum, char c) { return sum * 10 + static_cast<std::uint64_t>(c - '0'); });
    for (const char c : fraction) {
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        scale *= 10;
    }
    // The + 1 avoids a division by zero when the number is 0, and the division rules out overflow
    // before the product is formed. "1.5" minutes is number 15 and scale 10: 15 * 60000 = 900000
    // divides by 10 and gives 90000 ms. "0.0001" seconds is 1 * 1000 over 10000, not whole, and
    // gives nothing.
    if (amount > UINT64_MAX / (number + 1) || (number * amount) % scale != 0) {
        return std::nullopt;
    }
    return number * amount / scale;
}

// A measure read: its total in the smallest unit, and when it was one
// whole number and one unit, those.
struct Read {
    std::uint64_t total = 0;
    // number and amount are overwritten by each part, so they describe the measure only while this
    // is 1.
    std::size_t parts = 0;
    std::string number;  // of the one part, when it is whole
    std::uint64_t amount = 0;
};

// The parts of a measure written as numbers and units, with blanks, ","
// or "and" between them, and a dot after a unit.
std::optional<Read> parts(std::string_view text, Measure measure, bool bareNumber) {
    Read read;
    std::uint64_t& total = read.total;
    std::size_t i = 0;
    bool any = false;
    // Passes over what may stand between parts. "and" needs a blank after it; otherwise it stays,
    // and the next round fails for want of a digit.
    const auto skip = [&] {
        while (i < text.size()) {
            if (text[i] == ' ' || text[i] == ',' || text[i] == '\t') {
                ++i;
            } else if (text.substr(i).starts_with("and ")) {
                i += 4;
            } else {
                break;
            }
        }
    };
    skip();
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        const std::string_view whole = text.substr(start, i - start);
        std::string_view fraction;
        // A dot starts a fraction only with a digit after it.
        if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
            const std::size_t dot = ++i;
            while (i < text.size() && isDigit(text[i])) {
                ++i;
            }
            fraction = text.substr(dot, i - dot);
        }
        // Each part must begin with a digit, which refuses ".5s" and signs. This return also keeps
        // the loop from standing still on a character that nothing here consumes.
        if (whole.empty()) {
            return std::nullopt;
        }
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        const std::size_t wordStart = i;
        while (i < text.size() && isLetter(text[i])) {
            ++i;
        }
        const std::string_view word = text.substr(wordStart, i - wordStart);
        if (i < text.size() && text[i] == '.') {
            ++i;  // "sec."
        }
        std::optional<std::uint64_t> amount;
        if (word.empty()) {
            // A number without a unit counts only as the first part and only with bareNumber, as
            // seconds or bytes. The callers below pass false, so there a unit is required.
            amount =
                bareNumber && !any ? std::optional<std::uint64_t>(measure == Measure::time ? second : 1) : std::nullopt;
        } else {
            amount = unitAmount(word, measure);
        }
        if (!amount) {
            return std::nullopt;
        }
        const std::optional<std::uint64_t> part = times(whole, fraction, *amount);
        // Compared by subtraction, as total + *part could itself wrap.
        if (!part || total > UINT64_MAX - *part) {
            return std::nullopt;
        }
        total += *part;
        any = true;
        ++read.parts;
        // Left empty for a decimal, which makes written work from the total: "1.5m" as a size is
        // 1572864 bytes and becomes "1536k".
        read.number = fraction.empty() ? std::string(whole) : std::string();
        read.amount = *amount;
        skip();
        // A bare number must be the whole text; anything after it makes the reading ambiguous.
        if (word.empty() && i < text.size()) {
            return std::nullopt;
        }
    }
    return any ? std::optional<Read>(read) : std::nullopt;
}

// ISO 8601's duration: P, then days (and weeks), T, then hours, minutes
// and seconds; years and months have no one length.
std::optional<Read> isoDuration(std::string_view text) {
    // The shortest duration has three characters, as in "P1D".
    if (text.size() < 3 || (text[0] != 'P' && text[0] != 'p')) {
        return std::nullopt;
    }
    Read read;
    std::uint64_t& total = read.total;
    bool inTime = false;
    bool any = false;
    for (std::size_t i = 1; i < text.size();) {
        // From here on "M" means minutes; before the T it matches no branch below, so a month is
        // refused. "PT1H30M" adds 3600000 and 1800000 to 5400000 ms, which written turns into
        // "90m".
        if (text[i] == 'T' || text[i] == 't') {
            inTime = true;
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        const std::string_view whole = text.substr(start, i - start);
        std::string_view fraction;
        // ISO 8601 allows a comma as the decimal sign as well as a dot.
        if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
            const std::size_t dot = ++i;
            while (i < text.size() && isDigit(text[i])) {
                ++i;
            }
            fraction = text.substr(dot, i - dot);
        }
        // A number at the very end has no designator to give it a unit, so the text is refused.
        if (whole.empty() || i >= text.size()) {
            return std::nullopt;
        }
        const char designator = lower(text[i++]);
        std::uint64_t amount = 0;
        if (!inTime && designator == 'w') {
            amount = week;
        } else if (!inTime && designator == 'd') {
            amount = day;
        } else if (inTime && designator == 'h') {
            amount = hour;
        } else if (inTime && designator == 'm') {
            amount = minute;
        } else if (inTime && designator == 's') {
            amount = second;
        } else {
            return std::nullopt;
        }
        const std::optional<std::uint64_t> part = times(whole, fraction, amount);
        if (!part) {
            return std::nullopt;
        }
        total += *part;
        any = true;
        ++read.parts;
        read.number = fraction.empty() ? std::string(whole) : std::string();
        read.amount = amount;
    }
    return any ? std::optional<Read>(read) : std::nullopt;
}

// One whole number and a unit of nginx's stay so ("60 seconds" is "60s");
// any other total is written with the largest unit that holds it exactly.
std::string written(const Read& read, const std::vector<std::pair<std::uint64_t, std::string_view>>& scale) {
    // Keeps the unit that was written when scale has it: "120 minutes" stays "120m" and does not
    // become "2h". A unit that scale lacks falls through, so "1 gb" without g becomes "1024m".
    for (const auto& [amount, symbol] : scale) {
        if (read.parts == 1 && !read.number.empty() && read.amount == amount) {
            return read.number + std::string(symbol);
        }
    }
    // The first amount that divides the total wins, so scale must run from the largest unit to the
    // smallest. With an amount of 1 at its end, a match is certain.
    for (const auto& [amount, symbol] : scale) {
        if (read.total % amount == 0) {
            return std::to_string(read.total / amount) + std::string(symbol);
        }
    }
    return std::to_string(read.total);
}

}  // namespace

std::optional<std::string> TimeWritten(std::string_view text) {
    std::optional<Read> read = isoDuration(text);
    if (!read) {
        read = parts(text, Measure::time, false);
    }
    // A total of zero gives nothing for a time, while SizeWritten lets it through: "0 bytes"
    // becomes "0".
    if (!read || read->total == 0) {
        return std::nullopt;
    }
    return written(*read, {{week, "w"}, {day, "d"}, {hour, "h"}, {minute, "m"}, {second, "s"}, {1, "ms"}});
}

std::optional<std::string> SizeWritten(std::string_view text, bool allowGiga) {
    const std::optional<Read> read = parts(text, Measure::size, false);
    if (!read) {
        return std::nullopt;
    }
    std::vector<std::pair<std::uint64_t, std::string_view>> scale;
    // Without g in the scale, larger sizes come out in m, k or plain bytes.
    if (allowGiga) {
        scale.emplace_back(kilo * kilo * kilo, "g");
    }
    scale.emplace_back(kilo * kilo, "m");
    scale.emplace_back(kilo, "k");
    scale.emplace_back(1, "");
    return written(*read, scale);
}

}  // namespace check
