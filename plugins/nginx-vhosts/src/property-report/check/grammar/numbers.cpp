/*
 * Turns directive words into integers, refusing any input whose result would pass a limit. The
 * digit loop of ParseNumber serves sizes and counts, which hand it a limit and then apply their
 * own suffix or minimum. Times mix numbers and units, so ParseTime runs its own loop, with the
 * same overflow test made before each step. An empty optional is the one sign of failure; no state
 * is kept between calls.
 */
#include "check/grammar/numbers.h"

#include <algorithm>

namespace check {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// all_of holds for an empty range, so the empty word is turned away first.
bool AllDigits(std::string_view word) { return !word.empty() && std::all_of(word.begin(), word.end(), IsDigit); }

std::optional<std::uint64_t> ParseNumber(std::string_view digits, std::uint64_t limit) {
    if (!AllDigits(digits)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so value never passes limit: with limit 255, "256" stops at
        // 25 > (255 - 6) / 10 = 24, while "255" passes at 25 > 25. The limit must be at least 9,
        // or limit - digit would wrap.
        if (value > (limit - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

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
        case 'G': scale = allowGiga ? std::uint64_t{1} << 30U : 0; break;
        default: break;
    }
    // Zero marks a giga suffix that the caller doesn't allow.
    if (scale == 0) {
        return std::nullopt;
    }
    const std::string_view digits = scale == 1 ? word : word.substr(0, word.size() - 1);
    // Dividing the limit by the scale keeps the product below in range. A suffix alone, "k",
    // leaves no digits and fails here.
    const std::optional<std::uint64_t> count = ParseNumber(digits, largestNumber / scale);
    return count ? std::optional<std::uint64_t>(*count * scale) : std::nullopt;
}

std::optional<std::uint64_t> ParseCount(std::string_view word) {
    const std::optional<std::uint64_t> count = ParseNumber(word, largestNumber);
    return count && *count > 0 ? count : std::nullopt;
}

std::optional<std::uint64_t> ParseTime(std::string_view word) {
    // Units in the order nginx takes them, largest first; each at most once.
    // A blank that follows a digit (or starts the text) ends a number of
    // seconds, as a unit ranked after all the others; after a unit or
    // another blank it is skipped. A number at the end is seconds. Every
    // number, product and sum must stay within what nginx holds.
    enum Rank { start, week, day, hour, minute, second, millisecond, blank };
    std::uint64_t value = 0;
    std::uint64_t total = 0;
    Rank last = start;
    bool digits = false;
    bool afterDigit = false;
    const auto add = [&](std::uint64_t scale) {
        // The product is checked first, as the sum's check relies on it not wrapping.
        if (value > largestNumber / scale || total > largestNumber - value * scale) {
            return false;
        }
        total += value * scale;
        value = 0;
        return true;
    };
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (IsDigit(c)) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (value > (largestNumber - digit) / 10) {
                return std::nullopt;
            }
            value = value * 10 + digit;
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
                // Looks ahead so that "5ms" isn't read as five minutes followed by a stray "s".
                if (i + 1 < word.size() && word[i + 1] == 's') {
                    rank = millisecond, scale = 1;
                    ++i;
                } else {
                    rank = minute, scale = 60000;
                }
                break;
            case 's': rank = second, scale = 1000; break;
            case ' ':
                if (i > 0 && !afterDigit) {
                    continue;  // after a unit or a blank
                }
                rank = blank, scale = 1000;
                break;
            default: return std::nullopt;
        }
        // Blank ranks last, so the first test alone would let it follow seconds or milliseconds:
        // "1s30 " is refused, though "1s30" gives 31000.
        if (rank <= last || (rank == blank && last >= second)) {
            return std::nullopt;
        }
        last = rank;
        afterDigit = false;
        if (!add(scale)) {
            return std::nullopt;
        }
    }
    // After a closing unit value is 0 and this adds nothing; "1m 30" gives 60000 + 30000 = 90000.
    // Text without a digit, empty included, fails.
    if (!digits || !add(1000)) {
        return std::nullopt;
    }
    return total;
}

}  // namespace check
