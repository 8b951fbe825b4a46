// What nginx (or the platform) makes of one value put where the template
// puts it. Judge is the one entry point; each family of directives has a
// file of its own (judge_*.cpp). A judge reads the value only to judge it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/rules/finding.h"
#include "nginx-vhosts/catalogue.h"

namespace check {

// The addresses that this host's interfaces hold, for listen addresses.
struct Interfaces {
    std::vector<std::array<std::uint8_t, 4>> ipv4;
    std::vector<std::array<std::uint8_t, 16>> ipv6;
    // Why the list could not be had; empty when it was.
    std::string_view unavailable;
};

// Probed once per run; an interface list that cannot be had is empty, and
// then no address is said to be missing (the run says why instead).
Interfaces ProbeInterfaces();

struct Context {
    // This host's addresses: nullptr when they are not looked at, and then
    // no address is said to be missing.
    const Interfaces* interfaces = nullptr;
    // Whether the directories of log paths are looked at on this host.
    bool lookAtDirectories = false;
    // The access-log path that applies beside an access-log format (the
    // format is left out when it is "off").
    std::string_view accessLogPath;
    // The value is a default of the platform's, made for this host: its
    // directories are the platform's to make.
    bool isDefault = false;
};

// Whether a value with these findings may stand as a fix: none but the
// warnings about what a well-written value does (a client's header, no
// limit on bodies, underscores let through), which hold as much for the
// value meant.
bool PassesInPlace(const Findings& findings);

// The fix as it may be offered: passing in its place as the scripts would
// receive it (no NUL byte, no trailing line feed), or mending one slip of
// several and followed to the next one's fix, a few times ("combined
// buffer=64KB flush=5S" to "... buffer=64k flush=5s"); nothing else.
// A fix whose value would draw only warnings of the host (an address this
// host does not hold, say) is offered too, with them said in warned; but
// not one that would hold only as a name no one gives what it names (a
// time or a path as a log format, a time or no host name as a host), which
// unmeant then says.
std::optional<std::string> PassingFix(const nginx_vhosts::Property& property, std::string fix, const Context& context,
                                      std::string* warned = nullptr, std::string* unmeant = nullptr);

// What is wrong with the value in its place, as the render gives it to
// nginx; nothing when it passes.
Findings Judge(const nginx_vhosts::Property& property, std::string_view value, const Context& context);

}  // namespace check
