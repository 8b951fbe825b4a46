// The numbers of nginx's directives as nginx reads them: counts, sizes,
// offsets and times.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace check {

// The largest number that nginx keeps for a size, an offset, a count or a
// time in milliseconds.
inline constexpr std::uint64_t largestNumber = 9223372036854775807ULL;

bool IsDigit(char c);
bool AllDigits(std::string_view word);

// Digits as a number; nothing when they are not all digits or exceed limit.
std::optional<std::uint64_t> ParseNumber(std::string_view digits, std::uint64_t limit);

// A size: digits with an optional k or m (and g when allowGiga), in either
// case; nothing for anything else or beyond what nginx holds.
std::optional<std::uint64_t> ParseSize(std::string_view word, bool allowGiga);

// A number of buffers: digits, at least 1.
std::optional<std::uint64_t> ParseCount(std::string_view word);

// A time in milliseconds; nothing when nginx would not read it, a total
// beyond what nginx holds included.
std::optional<std::uint64_t> ParseTime(std::string_view word);

// The largest timeout that nginx's timers hold: 2^31 - 1 milliseconds.
inline constexpr std::uint64_t longestTimeout = 2147483647;

}  // namespace check
