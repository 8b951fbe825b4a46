// Listen addresses: the address before the port of "listen ADDRESS:PORT;"
// and "listen [ADDRESS]:PORT;", and whether this host can bind it.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <algorithm>
#include <cstring>

#include "check/grammar/addresses.h"
#include "check/grammar/numbers.h"
#include "check/judges/families.h"
#include "common/errors.h"
#include "common/interrupted.h"

namespace check {
namespace {

// The host-name test of JudgeListenIPv4, run before inet_aton sees the text: inet_aton stops at a
// blank and accepts what precedes it, so text with other characters must not get that far.
bool isHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' || c == '.';
}

std::string dotted(const IPv4& address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

// Linux binds every address of 127/8 and the any-address without an
// interface that holds them.
bool alwaysBound(const IPv4& address) { return address[0] == 127 || address == IPv4{}; }

// One body for both families, with size 4 or 16 deduced from the address. A null or empty list
// means that nothing is known about the host's addresses, so it stays silent; ProbeInterfaces
// leaves both lists empty when it fails, and a failed probe therefore accuses no address.
template <std::size_t size>
void judgeHeld(std::string_view value, const std::array<std::uint8_t, size>& address,
               const std::vector<std::array<std::uint8_t, size>>* held, Findings& findings) {
    if (held == nullptr || held->empty() || std::find(held->begin(), held->end(), address) != held->end()) {
        return;
    }
    Add(findings, Rule::addressNotHeld,
        Shown(value) +
            " is held by no interface of this host: nginx cannot bind it here (nginx: Cannot assign "
            "requested address)");
}

// Points into the caller's Context and copies nothing, so the result lives no longer than
// context.interfaces. Null stands for no probe, which judgeHeld accepts.
const std::vector<IPv4>* heldIPv4(const Context& context) {
    return context.interfaces != nullptr ? &context.interfaces->ipv4 : nullptr;
}

// Why Linux never binds the IPv6 address for nginx; empty when it may.
std::string_view neverBound(const IPv6& address) {
    constexpr std::array<std::uint8_t, 12> mapped{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(mapped.begin(), mapped.end(), address.begin())) {
        return "is an IPv4-mapped address, which a socket that nginx sets to IPv6 only cannot bind";
    }
    // fe80::/10 fixes the first ten bits, so only the top two bits of the second byte count: FE80
    // to FEBF match (BF & C0 is 80), FEC0 does not (C0 & C0 is C0).
    if (address[0] == 0xFE && (address[1] & 0xC0U) == 0x80U) {
        return "is a link-local address, which needs a scope that listen cannot give";
    }
    if (address[0] == 0xFF) {
        return "is a multicast address, which no socket binds to listen";
    }
    return {};
}

// The address inside the brackets, as nginx reads it; says whether it is
// one that this host may bind.
bool judgeIPv6(std::string_view value, const std::string& address, const Context& context, Findings& findings) {
    // Steps go from the text to the host: whether it reads as an address, whether any host could
    // bind it, and only then whether this one holds it.
    const std::optional<IPv6> binary = ReadIPv6(address);
    if (!binary) {
        Add(findings, Rule::notIPv6,
            Shown(value) + " is not an IPv6 address, such as :: or 2001:db8::5 (nginx: invalid IPv6 address)");
        return false;
    }
    const std::string_view never = neverBound(*binary);
    if (!never.empty()) {
        Add(findings, Rule::neverBinds,
            Shown(value) + " " + std::string(never) + ": bind() fails on every host (nginx: Invalid argument)");
        return false;
    }
    // The any-address :: is on no interface and binds all the same, so it must not reach
    // judgeHeld.
    if (*binary != IPv6{}) {
        judgeHeld(value, *binary, context.interfaces != nullptr ? &context.interfaces->ipv6 : nullptr, findings);
    }
    // True even when judgeHeld has just added a finding: the address is well formed and binds on a
    // host that holds it, so judgeBracketed still has its own finding to add.
    return true;
}

// Where an IPv6 address belongs.
constexpr std::string_view movedToIPv6 =
    "; an IPv6 listen address is bind-address-ipv6's, without brackets (the template adds them)";

// A bracket in the IPv4 listen address: nginx reads an IPv6 address there,
// and refuses what it refuses in the IPv6 one.
void judgeBracketed(std::string_view value, const std::string& address, const Context& context, Findings& findings) {
    // The caller has checked that address starts with "[", so a bracket found here is at index 1
    // or later and close - 1 below cannot wrap.
    const std::size_t close = address.find(']');
    if (close == std::string::npos) {
        Add(findings, Rule::notIPv6,
            Shown(value) +
                " opens a bracket that does not close, so nginx finds no end of the IPv6 address (nginx: "
                "invalid host)");
        return;
    }
    const std::string_view after = std::string_view(address).substr(close + 1);
    if (!after.empty()) {
        // No value of this property holds what is meant, so no fix.
        const bool port = after.starts_with(':');
        // The pointer to bind-address-ipv6 is added only when the brackets hold a readable IPv6
        // address: "[::1]:8080" gets it, "[x]:8080" does not.
        Add(findings, port ? Rule::notIPv4 : Rule::notIPv6,
            Shown(value) +
                (port ? std::string(" has a port: the address takes none, the platform sets the port (nginx: "
                                    "invalid port)") +
                            std::string(ReadIPv6(address.substr(1, close - 1)) ? movedToIPv6 : "")
                      : std::string(" goes on after the bracket that closes the IPv6 address (nginx: invalid host)")));
        return;
    }
    // For "[::1]" close is 4, so three characters from index 1 give "::1"; "[]" gives an empty
    // string, which is reported apart from a malformed address.
    const std::string inside = address.substr(1, close - 1);
    if (inside.empty()) {
        Add(findings, Rule::notIPv6, Shown(value) + " holds no address in its brackets (nginx: no host)");
        return;
    }
    // When judgeIPv6 returns false it has already said why nginx refuses the address, and a second
    // finding about the family would only blur that.
    if (judgeIPv6(value, inside, context, findings)) {
        Add(findings, Rule::ipv6InIPv4,
            Shown(value) + " is an IPv6 address in brackets: nginx listens on IPv6 here, not on IPv4" +
                std::string(movedToIPv6));
    }
}

}  // namespace

// Collects the raw addresses of the host's interfaces for judgeHeld to compare with. On failure
// the lists stay empty and unavailable holds the reason, taken from errno before another call can
// overwrite it.
Interfaces ProbeInterfaces() {
    Interfaces interfaces;
    ifaddrs* list = nullptr;
    if (common::RetryInterrupted([&list] { return getifaddrs(&list); }) != 0) {
        interfaces.unavailable = common::DescribeError(errno);
        return interfaces;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs gives a null ifa_addr for an interface without an address, and the family
        // test below would dereference it.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        if (entry->ifa_addr->sa_family == AF_INET) {
            IPv4 address{};
            // sin_addr is in network byte order, so a plain copy puts the first octet in
            // address[0], where alwaysBound and dotted expect it.
            std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
            interfaces.ipv4.push_back(address);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            IPv6 address{};
            std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr, 16);
            interfaces.ipv6.push_back(address);
        }
    }
    // The list belongs to this function once getifaddrs succeeds; the addresses were copied out,
    // so nothing returned points into it.
    freeifaddrs(list);
    return interfaces;
}

// Peels off the special forms one after another, each returning once judged. The order matters:
// "unix:" and bracketed addresses hold colons too, so they must be dealt with before the test that
// takes a colon for a port.
void JudgeListenIPv4(std::string_view value, const Context& context, Findings& findings) {
    if (value.empty()) {
        return;  // listen PORT;
    }
    if (value.size() > longestBareWord) {
        Add(findings, Rule::wordTooLong, Shown(value) + " is longer than nginx reads (nginx: too long parameter)");
        return;
    }
    const Arguments arguments = ReadArguments(Join({value, ":80"}));
    if (BrokeOut(value, arguments, findings)) {
        return;
    }
    // The count is tested first because words[0] exists only when a word was read. The ":80" test
    // guarantees that the last three characters cut off below are the added port.
    if (arguments.count != 1 || !arguments.words[0].ends_with(":80")) {
        Add(findings, Rule::notOneAddress,
            Shown(value) + " is not one address: nginx reads it, with the port, as " + ArgumentCount(arguments.count));
        return;
    }
    const std::string address = arguments.words[0].substr(0, arguments.words[0].size() - 3);
    // nginx's any-address, which binds without an interface that holds it.
    if (address == "*") {
        return;
    }
    if (LowerCase(std::string_view(address).substr(0, 5)) == "unix:") {
        Add(findings, Rule::unixSocketListen,
            Shown(value) + " names a unix socket, not an IPv4 address: nginx would listen on the socket " +
                Shown(Join({std::string_view(address).substr(5), ":PORT"})) +
                ", the platform's port in its name, and on no address");
        return;
    }
    if (address.starts_with('[')) {
        judgeBracketed(value, address, context, findings);
        return;
    }
    // The whole text is tried as IPv6 first, since "::1" also has a colon and deserves the advice
    // about the other property instead of the one about a port.
    if (const std::size_t colon = address.find(':'); colon != std::string::npos) {
        if (ReadIPv6(address)) {
            Add(findings, Rule::notIPv4,
                Shown(value) +
                    " is an IPv6 address without brackets: nginx reads what follows a colon as the port (nginx: "
                    "invalid port)" +
                    std::string(movedToIPv6));
            return;
        }
        std::optional<std::string> fix;
        if (colon > 0) {
            fix = address.substr(0, colon);
        }
        Add(findings, Rule::notIPv4,
            Shown(value) + " has a port: the address takes none, the platform sets the port (nginx: invalid port)",
            std::move(fix));
        return;
    }
    if (const std::optional<IPv4> quad = ReadIPv4(address)) {
        // nginx reads a part with no digits as 0: say which address it is.
        if (address.starts_with('.') || address.ends_with('.') || address.find("..") != std::string::npos) {
            Add(findings, Rule::numericShorthand,
                Shown(value) + " has a part with no digits, which nginx reads as 0: it binds " + dotted(*quad),
                dotted(*quad));
        }
        if (!alwaysBound(*quad)) {
            judgeHeld(value, *quad, heldIPv4(context), findings);
        }
        return;
    }
    const bool numeric = !address.empty() && address.find_first_not_of("0123456789.") == std::string::npos;
    in_addr parsed{};
    if (!address.empty() && std::all_of(address.begin(), address.end(), isHostNameCharacter) &&
        inet_aton(address.c_str(), &parsed) != 0) {
        IPv4 bytes{};
        std::memcpy(bytes.data(), &parsed, 4);
        Add(findings, Rule::numericShorthand,
            Shown(value) + " is not a dotted quad: the resolver reads it as the number " + dotted(bytes) +
                ", which nginx binds",
            dotted(bytes));
        if (!alwaysBound(bytes)) {
            judgeHeld(value, bytes, heldIPv4(context), findings);
        }
        return;
    }
    if (!numeric && !address.empty() && std::all_of(address.begin(), address.end(), isHostNameCharacter)) {
        Add(findings, Rule::listenHostName,
            Shown(value) +
                " is not an IPv4 address: nginx resolves it as a host name when it starts, so it "
                "depends on this host");
        // Marks the finding added just above, so nothing may be added in between.
        findings.back().named = address;
        return;
    }
    // Blanks leave listen with the port alone.
    const bool blanks = value.find_first_not_of(" \t\r\n") == std::string_view::npos;
    // Left over are digits and dots that no reader takes, text with other characters, and blanks:
    // a value of one blank reads as the word ":80", which leaves address empty.
    Add(findings, Rule::notIPv4,
        Shown(value) +
            (numeric ? std::string(" is digits and dots but no IPv4 address, and no host name either")
                     : std::string(" is not an IPv4 address, such as 10.0.0.5 or *")) +
            (blanks ? " (nginx: no host)" : " (nginx: host not found)"));
}

// Unlike the IPv4 judge it has no early return for an empty value, because the template's brackets
// remain: "[]:80" is read as a word and reported as empty further down.
void JudgeListenIPv6(std::string_view value, const Context& context, Findings& findings) {
    if (value.size() > longestBareWord) {
        Add(findings, Rule::wordTooLong, Shown(value) + " is longer than nginx reads (nginx: too long parameter)");
        return;
    }
    const Arguments arguments = ReadArguments(Join({"[", value, "]:80"}));
    if (BrokeOut(value, arguments, findings)) {
        return;
    }
    // With no word read, the conditional yields an empty string that the reference keeps alive, so
    // the tests below need no check of their own.
    const std::string& word = arguments.words.empty() ? std::string() : arguments.words[0];
    if (arguments.count != 1 || !word.starts_with('[') || !word.ends_with("]:80")) {
        Add(findings, Rule::notOneAddress,
            Shown(value) + " is not one address: nginx reads it, in brackets with the port, as " +
                ArgumentCount(arguments.count));
        return;
    }
    // The tests above guarantee at least five characters, so the length cannot wrap: "[::1]:80"
    // has 8, and 3 from index 1 give "::1".
    const std::string address = word.substr(1, word.size() - 5);
    if (address.empty()) {
        Add(findings, Rule::emptyValue, "the empty value leaves listen without an address (nginx: no host)");
        return;
    }
    // An address pasted from a listen directive, in its brackets and maybe
    // with its port: the template writes both.
    if (const std::size_t close = address.find(']'); address.starts_with('[') && close != std::string::npos) {
        const std::string inside = address.substr(1, close - 1);
        const std::string_view after = std::string_view(address).substr(close + 1);
        // A lone ":" does not count as a port, so "[::1]:" falls to the general finding below
        // while "[::1]:8080" gets the one about pasted brackets.
        const bool port = after.size() > 1 && after.starts_with(':') && AllDigits(after.substr(1));
        // nginx ends the address at the first "]", and reads a port after
        // it where a colon follows.
        const std::string reason = after.starts_with(':') ? " (nginx: invalid port)" : " (nginx: invalid host)";
        if (after.empty() || port) {
            // The fix is the text inside the brackets, offered only when it reads as an IPv6
            // address, so that applying it does not lead to the next error.
            Add(findings, Rule::notIPv6,
                Shown(value) + " is in brackets" + (port ? std::string(" with a port") : std::string()) +
                    ", which the template writes itself: it puts the value in listen [VALUE]:PORT, so nginx reads " +
                    Shown(Join({"[", value, "]:PORT"})) + reason,
                ReadIPv6(inside) ? std::optional<std::string>(inside) : std::nullopt);
            return;
        }
        Add(findings, Rule::notIPv6,
            Shown(value) + " is not an IPv6 address, such as :: or 2001:db8::5: nginx reads " +
                Shown(Join({"[", value, "]:PORT"})) + reason);
        return;
    }
    // The returned flag is of use to judgeBracketed alone; here the findings are the whole result.
    judgeIPv6(value, address, context, findings);
}

}  // namespace check
