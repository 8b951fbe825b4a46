// Addresses as nginx's own readers read them, in listen and in syslog
// server=, which differ from inet_pton and inet_aton at the edges.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace check {

using IPv4 = std::array<std::uint8_t, 4>;
using IPv6 = std::array<std::uint8_t, 16>;

// Exactly four parts joined by dots, each decimal digits of at most 255,
// where a part with no digits is 0 ("10.0.0." is 10.0.0.0).
std::optional<IPv4> ReadIPv4(std::string_view text);

// Groups of one to four hex digits and one "::", where one leading colon is
// skipped (":1::2"), a trailing colon after "::" adds a group of 0
// ("1::2:" is 1::2:0), and an embedded IPv4 part is read with ReadIPv4
// ("::1.2.3." is ::1.2.3.0).
std::optional<IPv6> ReadIPv6(std::string_view text);

}  // namespace check
