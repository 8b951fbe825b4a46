// One judge per kind of value: what nginx (or the platform) makes of a
// value put where the template puts it. A judge reads the value only to
// judge it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nginx-vhosts/catalogue.h"

namespace check {

enum class Severity { error, warning };

struct Finding {
    Severity severity;
    std::string message;
};

// The addresses that this host's interfaces hold, for listen addresses.
struct Interfaces {
    std::vector<std::array<std::uint8_t, 4>> ipv4;
    std::vector<std::array<std::uint8_t, 16>> ipv6;
};

// Probed once per run; an interface list that cannot be had is empty, and
// then no address is said to be missing.
Interfaces ProbeInterfaces();

struct Context {
    const Interfaces* interfaces = nullptr;  // nullptr: addresses are not looked up
    // The access-log path that applies beside an access-log format (the
    // format is left out when it is "off").
    std::string_view accessLogPath;
};

// What is wrong with the value in its place; nothing when it passes.
std::vector<Finding> Judge(const nginx_vhosts::Placement& placement, std::string_view value, const Context& context);

// The numbers behind the sizes of the proxy buffers, as nginx parses them;
// nothing for a value that is not of its kind.
std::optional<std::uint64_t> ParseSize(std::string_view word, bool allowGiga);
std::optional<std::uint64_t> ParseCount(std::string_view word);

// The time in milliseconds; nothing when nginx would not read it.
struct Time {
    bool valid = false;
    std::uint64_t milliseconds = 0;  // saturates beyond what nginx holds
};
Time ParseTime(std::string_view word);

// The largest timeout that nginx's timers hold: 2^31 - 1 milliseconds.
inline constexpr std::uint64_t longestTimeout = 2147483647;

}  // namespace check
