// Listen addresses: the address before the port of "listen ADDRESS:PORT;"
// and "listen [ADDRESS]:PORT;", and whether this host can bind it.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <algorithm>
#include <cstring>

#include "families.h"
#include "numbers.h"

namespace check {
namespace {

using IPv4 = std::array<std::uint8_t, 4>;
using IPv6 = std::array<std::uint8_t, 16>;

// A byte outside this set, such as "/", keeps an address from being taken as a host name or a
// numeric shorthand.
bool isHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' || c == '.';
}

// An IPv4 address as nginx's own reader takes it, before it asks the
// resolver: exactly four parts joined by dots, each decimal digits of at
// most 255, where a part with no digits is 0 ("10.0.0." is 10.0.0.0).
std::optional<IPv4> dottedQuad(std::string_view text) {
    IPv4 address{};
    std::size_t part = 0;
    std::size_t start = 0;
    while (part < 4) {
        const std::size_t dot = text.find('.', start);
        // After a trailing dot, start equals the size of the text, which substr allows; the part
        // is then empty and reads as 0.
        const std::string_view digits = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        const std::optional<std::uint64_t> octet = digits.empty() ? std::uint64_t{0} : ParseNumber(digits, 255);
        // The first three parts need a dot after them and the fourth must have none: "1.2.3" fails
        // at its third part, "1.2.3.4.5" at its fourth.
        if (!octet || (part < 3) != (dot != std::string_view::npos)) {
            return std::nullopt;
        }
        address[part++] = static_cast<std::uint8_t>(*octet);
        // After the fourth part there is no dot and this wraps to 0, but the loop ends before
        // start is read again.
        start = dot + 1;
    }
    return address;
}

int hexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    // Setting this bit turns "A" to "F" into "a" to "f" and moves no other byte into that range.
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// An IPv6 address as nginx's own reader takes it, which differs from
// inet_pton at the edges: one leading colon is skipped (":1::2"), a
// trailing colon after "::" adds a group of 0 ("1::2:" is 1::2:0), and an
// embedded IPv4 part is read with the IPv4 reader ("::1.2.3." is
// ::1.2.3.0).
std::optional<IPv6> readIPv6(std::string_view text) {
    // "::1" becomes ":1", whose remaining colon still marks the run of zeros, because no digits
    // stand before it.
    if (text.starts_with(':')) {
        text.remove_prefix(1);
    }
    std::array<std::uint16_t, 8> groups{};
    std::size_t count = 0;
    std::optional<std::size_t> zeroAt;  // where "::" stands
    std::size_t nibbles = 0;
    std::uint32_t word = 0;
    std::optional<std::size_t> groupStart;  // after the last colon
    bool dottedEnd = false;
    // Throughout, count is the number of finished groups, while nibbles and word describe the
    // group being read.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            if (nibbles > 0) {
                groups[count++] = static_cast<std::uint16_t>(word);
                // Leaving here at eight keeps a free slot for the group stored after the loop.
                if (count == groups.size()) {
                    return std::nullopt;  // a colon after the eighth group
                }
                nibbles = 0;
                word = 0;
            } else if (!zeroAt) {
                // A colon with no digits before it is the second one of "::". In "2001:db8::5" two
                // groups are finished by then, so the mark is 2. A second such mark is refused, as
                // the length of either run would be open.
                zeroAt = count;
            } else {
                return std::nullopt;
            }
            groupStart = i + 1;
            continue;
        }
        // A dot without digits before it falls through to the digit check, which refuses it.
        if (c == '.' && nibbles > 0) {
            if (groups.size() - count < 2 || !groupStart) {
                return std::nullopt;
            }
            // Reads the group again from its start, because its first digits were already taken as
            // hexadecimal; the value they gave is overwritten below.
            const std::optional<IPv4> quad = dottedQuad(text.substr(*groupStart));
            if (!quad) {
                return std::nullopt;
            }
            groups[count++] = static_cast<std::uint16_t>(((*quad)[0] << 8U) | (*quad)[1]);
            word = ((*quad)[2] << 8U) | (*quad)[3];
            dottedEnd = true;
            break;
        }
        const int value = hexValue(c);
        if (++nibbles > 4 || value < 0) {
            return std::nullopt;
        }
        word = word * 16 + static_cast<std::uint32_t>(value);
    }
    // Refuses the empty text and a trailing colon without "::", such as "1:2:".
    if (!dottedEnd && nibbles == 0 && !zeroAt) {
        return std::nullopt;
    }
    // With "::" present, the last group may have no digits and is stored as 0: "1::" becomes the
    // groups 1 and 0, with the mark at 1.
    groups[count++] = static_cast<std::uint16_t>(word);
    // Fewer than eight groups need a "::" to fill the gap, and eight leave no room for one: both
    // "1:2:3" and "1::2:3:4:5:6:7:8" are refused.
    if ((count < groups.size()) != zeroAt.has_value()) {
        return std::nullopt;
    }
    IPv6 address{};
    const std::size_t tail = zeroAt ? count - *zeroAt : 0;
    const std::size_t head = count - tail;
    for (std::size_t i = 0; i < count; ++i) {
        // Groups before the "::" keep their place and the others move to the end. "2001:db8::5"
        // has a head of 2 and a tail of 1, so the 5 goes to group 7, bytes 14 and 15.
        const std::size_t at = i < head ? i : groups.size() - tail + (i - head);
        address[2 * at] = static_cast<std::uint8_t>(groups[i] >> 8U);
        address[2 * at + 1] = static_cast<std::uint8_t>(groups[i] & 0xFFU);
    }
    return address;
}

std::string dotted(const IPv4& address) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

// Linux binds every address of 127/8 and the any-address without an
// interface that holds them.
bool alwaysBound(const IPv4& address) { return address[0] == 127 || address == IPv4{}; }

// An absent or empty list means that the host's addresses are not known, so nothing is reported
// then. Otherwise the address must equal a held one byte for byte.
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

const std::vector<IPv4>* heldIPv4(const Context& context) {
    return context.interfaces != nullptr ? &context.interfaces->ipv4 : nullptr;
}

// Why Linux never binds the IPv6 address for nginx; empty when it may.
std::string_view neverBound(const IPv6& address) {
    constexpr std::array<std::uint8_t, 12> mapped{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(mapped.begin(), mapped.end(), address.begin())) {
        return "is an IPv4-mapped address, which a socket that nginx sets to IPv6 only cannot bind";
    }
    // Link-local is fe80::/10: the mask keeps the top two bits of the second byte, so fe80 to febf
    // match.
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
    const std::optional<IPv6> binary = readIPv6(address);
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
    // The any-address "::" needs no interface. The loopback ::1 has no such exemption and is
    // looked up like other addresses.
    if (*binary != IPv6{}) {
        judgeHeld(value, *binary, context.interfaces != nullptr ? &context.interfaces->ipv6 : nullptr, findings);
    }
    // True even where no interface holds the address: that finding concerns this host, while the
    // result tells whether the address is readable and of a kind that can be bound.
    return true;
}

// A bracket in the IPv4 listen address: nginx reads an IPv6 address there,
// and refuses what it refuses in the IPv6 one.
void judgeBracketed(std::string_view value, const std::string& address, const Context& context, Findings& findings) {
    const std::size_t close = address.find(']');
    if (close == std::string::npos) {
        Add(findings, Rule::notIPv6,
            Shown(value) +
                " opens a bracket that does not close, so nginx finds no end of the IPv6 address (nginx: "
                "invalid host)");
        return;
    }
    // The port added for the reading is already cut off, so a colon here belongs to the value:
    // "[::1]:8080" gets the fix "[::1]".
    const std::string_view after = std::string_view(address).substr(close + 1);
    if (!after.empty()) {
        const bool port = after.starts_with(':');
        Add(findings, port ? Rule::notIPv4 : Rule::notIPv6,
            Shown(value) +
                (port ? std::string(" has a port: the address takes none, the platform sets the port (nginx: "
                                    "invalid port)")
                      : std::string(" goes on after the bracket that closes the IPv6 address (nginx: invalid host)")),
            port ? std::optional<std::string>(address.substr(0, close + 1)) : std::nullopt);
        return;
    }
    // The address starts with "[", so close is at least 1 and the length cannot wrap; "[]" gives
    // an empty string.
    const std::string inside = address.substr(1, close - 1);
    if (inside.empty()) {
        Add(findings, Rule::notIPv6, Shown(value) + " holds no address in its brackets (nginx: no host)");
        return;
    }
    // Follows only on an address that passed, so one that is malformed or cannot be bound gets its
    // own finding and not this one too.
    if (judgeIPv6(value, inside, context, findings)) {
        Add(findings, Rule::ipv6InIPv4,
            Shown(value) + " is an IPv6 address in brackets: nginx listens on IPv6 here, not on IPv4");
    }
}

}  // namespace

// When the system gives no list, both vectors stay empty, which the check for held addresses takes
// as unknown and not as a host without addresses.
Interfaces ProbeInterfaces() {
    Interfaces interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return interfaces;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address; reading its family would
        // dereference null.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        if (entry->ifa_addr->sa_family == AF_INET) {
            IPv4 address{};
            // The bytes are in network order, first octet first, the same order in which the
            // readers above fill their arrays, so the two compare directly.
            std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
            interfaces.ipv4.push_back(address);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            IPv6 address{};
            std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr, 16);
            interfaces.ipv6.push_back(address);
        }
    }
    // The addresses were copied out above, so nothing returned points into the freed list.
    freeifaddrs(list);
    return interfaces;
}

void JudgeListenIPv4(std::string_view value, const Context& context, Findings& findings) {
    if (value.empty()) {
        return;  // listen PORT;
    }
    if (value.size() > longestBareWord) {
        Add(findings, Rule::wordTooLong, Shown(value) + " is longer than nginx reads (nginx: too long parameter)");
        return;
    }
    // The port stands where the template puts it, so the value is read in its real surroundings: a
    // trailing blank makes ":80" a second word, which the count below shows.
    const Arguments arguments = ReadArguments(Join({value, ":80"}));
    if (BrokeOut(value, arguments, findings)) {
        return;
    }
    // The count is tested first because there may be no word to look at.
    if (arguments.count != 1 || !arguments.words[0].ends_with(":80")) {
        Add(findings, Rule::notOneAddress,
            Shown(value) + " is not one address: nginx reads it, with the port, as " + ArgumentCount(arguments.count));
        return;
    }
    // Drops the three bytes of ":80". The address has its escapes undone, while the messages go on
    // showing the value as written.
    const std::string address = arguments.words[0].substr(0, arguments.words[0].size() - 3);
    if (address == "*") {
        return;
    }
    // Must come before the search for a colon, which would take "unix:/run/x" for an address with
    // a port.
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
    if (const std::size_t colon = address.find(':'); colon != std::string::npos) {
        if (readIPv6(address)) {
            Add(findings, Rule::notIPv4,
                Shown(value) +
                    " is an IPv6 address without brackets: nginx reads what follows a colon as the port (nginx: "
                    "invalid port)");
            return;
        }
        std::optional<std::string> fix;
        // With nothing before the colon, as in ":8080", there is no address to offer as a fix.
        if (colon > 0) {
            fix = address.substr(0, colon);
        }
        Add(findings, Rule::notIPv4,
            Shown(value) + " has a port: the address takes none, the platform sets the port (nginx: invalid port)",
            std::move(fix));
        return;
    }
    if (const std::optional<IPv4> quad = dottedQuad(address)) {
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
    // inet_aton also takes fewer than four parts: "10.1" is 10.0.0.1. The characters are checked
    // first because glibc's version stops at white space and accepts what stands before it.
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
    // Digits and dots that got this far, such as "1.2.3.4.5", are kept out, so they are reported
    // as a malformed address and not as a name to resolve.
    if (!numeric && !address.empty() && std::all_of(address.begin(), address.end(), isHostNameCharacter)) {
        Add(findings, Rule::listenHostName,
            Shown(value) +
                " is not an IPv4 address: nginx resolves it as a host name when it starts, so it "
                "depends on this host");
        return;
    }
    Add(findings, Rule::notIPv4,
        Shown(value) +
            (numeric ? std::string(" is digits and dots but no IPv4 address, and no host name either")
                     : std::string(" is not an IPv4 address, such as 10.0.0.5 or *")) +
            " (nginx: host not found)");
}

void JudgeListenIPv6(std::string_view value, const Context& context, Findings& findings) {
    if (value.size() > longestBareWord) {
        Add(findings, Rule::wordTooLong, Shown(value) + " is longer than nginx reads (nginx: too long parameter)");
        return;
    }
    // An empty value is not returned early as it is for IPv4, because "[]:80" has no address,
    // whereas a port alone is a valid listen.
    const Arguments arguments = ReadArguments(Join({"[", value, "]:80"}));
    if (BrokeOut(value, arguments, findings)) {
        return;
    }
    // The conditional yields a temporary, a copy of the word or an empty string, which the
    // reference keeps alive until the function ends.
    const std::string& word = arguments.words.empty() ? std::string() : arguments.words[0];
    if (arguments.count != 1 || !word.starts_with('[') || !word.ends_with("]:80")) {
        Add(findings, Rule::notOneAddress,
            Shown(value) + " is not one address: nginx reads it, in brackets with the port, as " +
                ArgumentCount(arguments.count));
        return;
    }
    // The 5 covers "[" and "]:80", which the test above has found, so the length cannot wrap. A
    // value with brackets of its own, "[::1]", keeps them here and is refused as no IPv6 address.
    const std::string address = word.substr(1, word.size() - 5);
    if (address.empty()) {
        Add(findings, Rule::emptyValue, "the empty value leaves listen without an address (nginx: no host)");
        return;
    }
    judgeIPv6(value, address, context, findings);
}

}  // namespace check
