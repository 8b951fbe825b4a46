/*
 * Works out what a mistyped or differently named value was meant to be. OneSlip compares two words
 * for a single typing error, and the tables map words to the value nginx or a boolean setting
 * takes; lookUp searches them in lower case, and the spans hand them out whole. SizeMeant and
 * TimeMeant split off the unit, build a corrected value and return it only if ParseSize or
 * ParseTime accepts it.
 */
#include "check/grammar/slips.h"

#include <algorithm>
#include <array>
#include <utility>

#include "check/grammar/numbers.h"
#include "check/grammar/tokens.h"

namespace check {

// True for one character added, left out or replaced, or two neighbours swapped; equal words give
// false. After the swap, one is the longer word, so a missing character is always missing from
// other.
bool OneSlip(std::string_view one, std::string_view other) {
    if (one.size() < other.size()) {
        std::swap(one, other);
    }
    if (one.size() - other.size() > 1) {
        return false;
    }
    std::size_t first = 0;
    while (first < other.size() && one[first] == other[first]) {
        ++first;
    }
    if (one.size() != other.size()) {
        // Skips the extra character and compares the rest: for "off" and "of", first is 2 and both
        // rests are empty.
        return one.substr(first + 1) == other.substr(first);
    }
    // Must come before the next test, as substr(first + 1) would start past the end and throw.
    if (first == one.size()) {
        return false;  // the same
    }
    if (one.substr(first + 1) == other.substr(first + 1)) {
        return true;
    }
    // Two neighbours in exchanged order, with the same rest: "no" and "on" differ at 0, and each
    // character equals the other's neighbour.
    return first + 1 < one.size() && one[first] == other[first + 1] && one[first + 1] == other[first] &&
           one.substr(first + 2) == other.substr(first + 2);
}
namespace {

// Matched in lower case.
constexpr std::array<Slip, 14> switches{{
    {"on", "on"},
    {"y", "on"},
    {"yes", "on"},
    {"true", "on"},
    {"1", "on"},
    {"enable", "on"},
    {"enabled", "on"},
    {"off", "off"},
    {"n", "off"},
    {"no", "off"},
    {"false", "off"},
    {"0", "off"},
    {"disable", "off"},
    {"disabled", "off"},
}};

// The words of switches with the two pairs exchanged: here "on" is the slip and "true" the value.
constexpr std::array<Slip, 14> booleans{{
    {"true", "true"},
    {"y", "true"},
    {"yes", "true"},
    {"on", "true"},
    {"1", "true"},
    {"enable", "true"},
    {"enabled", "true"},
    {"false", "false"},
    {"n", "false"},
    {"no", "false"},
    {"off", "false"},
    {"0", "false"},
    {"disable", "false"},
    {"disabled", "false"},
}};

// nginx's own levels in any case, and the names of syslog and other tools.
constexpr std::array<Slip, 16> levels{{
    {"emerg", "emerg"},
    {"emergency", "emerg"},
    {"panic", "emerg"},
    {"alert", "alert"},
    {"crit", "crit"},
    {"critical", "crit"},
    {"error", "error"},
    {"err", "error"},
    {"warn", "warn"},
    {"warning", "warn"},
    {"notice", "notice"},
    {"info", "info"},
    {"informational", "info"},
    {"information", "info"},
    {"debug", "debug"},
    {"debugging", "debug"},
}};

// Holds no single letters, which TimeMeant handles by lowering the word, so "5M" finds no entry
// here and is not taken for minutes.
constexpr std::array<Slip, 19> timeUnits{{
    {"ms", "ms"},  // "MS" too: no month is written so
    {"msec", "ms"},  {"msecs", "ms"},  {"millisecond", "ms"}, {"milliseconds", "ms"}, {"sec", "s"},    {"secs", "s"},
    {"second", "s"}, {"seconds", "s"}, {"min", "m"},          {"mins", "m"},          {"minute", "m"}, {"minutes", "m"},
    {"hour", "h"},   {"hours", "h"},   {"day", "d"},          {"days", "d"},          {"week", "w"},   {"weeks", "w"},
}};

// The word is lowered and the keys are not, so keys must be in lower case. A correct word is found
// too ("on" gives "on"), so a result alone does not prove a slip.
template <std::size_t size>
std::optional<std::string> lookUp(const std::array<Slip, size>& table, std::string_view word) {
    const std::string lower = LowerCase(word);
    const auto* found =
        std::find_if(table.begin(), table.end(), [&lower](const Slip& slip) { return slip.first == lower; });
    if (found == table.end()) {
        return std::nullopt;
    }
    return std::string(found->second);
}

// The digits that start the word, and the rest.
std::pair<std::string_view, std::string_view> digitsAndUnit(std::string_view word) {
    // Cuts from the back up to the last digit, so the first half may hold letters: "1h30min"
    // splits into "1h30" and "min". Callers therefore test it with AllDigits.
    std::string_view digits = word;
    while (!digits.empty() && !IsDigit(digits.back())) {
        digits.remove_suffix(1);
    }
    return {digits, word.substr(digits.size())};
}

}  // namespace

// The spans point into constant arrays that last as long as the program, so callers may keep them.
std::span<const Slip> SwitchSlips() { return switches; }
std::span<const Slip> BooleanSlips() { return booleans; }
std::span<const Slip> LevelSlips() { return levels; }
std::span<const Slip> TimeUnitSlips() { return timeUnits; }

std::optional<std::string> SwitchMeant(std::string_view word) { return lookUp(switches, word); }

std::optional<std::string> BooleanMeant(std::string_view word) { return lookUp(booleans, word); }

std::optional<std::string> LevelMeant(std::string_view word) { return lookUp(levels, word); }

std::optional<std::string> SizeMeant(std::string_view word, bool allowGiga) {
    const auto [digits, written] = digitsAndUnit(word);
    const std::string unit = LowerCase(written);
    // nginx's k and m are 1024 and 1048576 bytes: what KiB and MiB say, and
    // what people mean by KB, MB and the spelt-out words.
    static constexpr std::array<std::string_view, 13> writtenUnits{
        "kb",       "mb",        "gb",       "g",         "kib",      "mib",      "gib",
        "kilobyte", "kilobytes", "megabyte", "megabytes", "gigabyte", "gigabytes"};
    // Plain "k" and "m" are not in the list and give nothing here; "g" is, because it may have to
    // be rewritten in m.
    if (!AllDigits(digits) || std::find(writtenUnits.begin(), writtenUnits.end(), unit) == writtenUnits.end()) {
        return std::nullopt;
    }
    // The first letter of each listed unit is nginx's own symbol: "10kb" becomes "10k".
    std::string fix = std::string(digits) + unit.substr(0, 1);
    if (unit[0] == 'g' && !allowGiga) {
        // Shifting by 30 divides the limit by the bytes in a gigabyte, so the count is bounded by
        // what still fits once multiplied out. "2gb" becomes "2048m".
        const std::optional<std::uint64_t> count = ParseNumber(digits, largestNumber >> 30U);
        if (!count) {
            return std::nullopt;
        }
        fix = std::to_string(*count * 1024) + "m";
    }
    return ParseSize(fix, allowGiga) ? std::optional<std::string>(fix) : std::nullopt;
}

std::optional<std::string> TimeMeant(std::string_view word) {
    std::string fix;
    // A capital M could mean a month, so such a word is not simply lowered. It still succeeds if
    // its unit is in the table: "5Min" becomes "5m", while "5M" leaves fix empty and gives
    // nothing.
    if (word.find('M') == std::string_view::npos) {
        fix = LowerCase(word);
    }
    const auto [digits, written] = digitsAndUnit(word);
    // Replaces the lowered form when the unit is a known word: "30SEC" is first "30sec", then
    // "30s".
    if (AllDigits(digits)) {
        if (const std::optional<std::string> unit = lookUp(timeUnits, written)) {
            fix = std::string(digits) + *unit;
        }
    }
    const std::optional<std::uint64_t> time = ParseTime(fix);
    if (fix.empty() || !time || *time > longestTimeout) {
        return std::nullopt;
    }
    return fix;
}

}  // namespace check
