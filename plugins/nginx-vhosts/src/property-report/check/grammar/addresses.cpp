#include "check/grammar/addresses.h"

#include "check/grammar/numbers.h"

namespace check {
namespace {

int hexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

// An IPv4 address as nginx's own reader takes it, before it asks the
// resolver: exactly four parts joined by dots, each decimal digits of at
// most 255, where a part with no digits is 0 ("10.0.0." is 10.0.0.0).
std::optional<IPv4> ReadIPv4(std::string_view text) {
    IPv4 address{};
    std::size_t part = 0;
    std::size_t start = 0;
    while (part < 4) {
        const std::size_t dot = text.find('.', start);
        const std::string_view digits = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        const std::optional<std::uint64_t> octet = digits.empty() ? std::uint64_t{0} : ParseNumber(digits, 255);
        if (!octet || (part < 3) != (dot != std::string_view::npos)) {
            return std::nullopt;
        }
        address[part++] = static_cast<std::uint8_t>(*octet);
        start = dot + 1;
    }
    return address;
}

// An IPv6 address as nginx's own reader takes it, which differs from
// inet_pton at the edges: one leading colon is skipped (":1::2"), a
// trailing colon after "::" adds a group of 0 ("1::2:" is 1::2:0), and an
// embedded IPv4 part is read with the IPv4 reader ("::1.2.3." is
// ::1.2.3.0).
std::optional<IPv6> ReadIPv6(std::string_view text) {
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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            if (nibbles > 0) {
                groups[count++] = static_cast<std::uint16_t>(word);
                if (count == groups.size()) {
                    return std::nullopt;  // a colon after the eighth group
                }
                nibbles = 0;
                word = 0;
            } else if (!zeroAt) {
                zeroAt = count;
            } else {
                return std::nullopt;
            }
            groupStart = i + 1;
            continue;
        }
        if (c == '.' && nibbles > 0) {
            if (groups.size() - count < 2 || !groupStart) {
                return std::nullopt;
            }
            const std::optional<IPv4> quad = ReadIPv4(text.substr(*groupStart));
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
    if (!dottedEnd && nibbles == 0 && !zeroAt) {
        return std::nullopt;
    }
    groups[count++] = static_cast<std::uint16_t>(word);
    if ((count < groups.size()) != zeroAt.has_value()) {
        return std::nullopt;
    }
    IPv6 address{};
    const std::size_t tail = zeroAt ? count - *zeroAt : 0;
    const std::size_t head = count - tail;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i < head ? i : groups.size() - tail + (i - head);
        address[2 * at] = static_cast<std::uint8_t>(groups[i] >> 8U);
        address[2 * at + 1] = static_cast<std::uint8_t>(groups[i] & 0xFFU);
    }
    return address;
}

}  // namespace check
