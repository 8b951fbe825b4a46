// The report's encoders: the JSON form of any bytes decodes back to exactly
// those bytes (a string for valid UTF-8, an array of byte values otherwise),
// the POSIX single-quoted form as a shell reads it does the same, and the
// text form never lets a control byte through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/quote.h"
#include "display.h"
#include "fuzz_support.h"
#include "json_bytes.h"
#include "report/json_report.h"
#include "report/shell_lines.h"
#include "report/table.h"
#include "shell_quote.h"

namespace {

using fuzz_support::appendUtf8;
using fuzz_support::check;

// Takes four digits from the given position, in either case, since JSON allows both. Fewer than
// four left is malformed.
std::optional<std::uint32_t> hex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A JSON string as RFC 8259 reads it; nullopt for anything malformed,
// raw control characters included.
std::optional<std::string> decodeJsonString(std::string_view json) {
    if (json.size() < 2 || json.front() != '"' || json.back() != '"') {
        return std::nullopt;
    }
    const std::string_view body = json.substr(1, json.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const auto byte = static_cast<unsigned char>(body[i]);
        // An unescaped quote would end the string early, leaving text after it, so it is refused
        // like a raw control byte.
        if (byte < 0x20U || body[i] == '"') {
            return std::nullopt;
        }
        if (body[i] != '\\') {
            out.push_back(body[i]);
            continue;
        }
        if (++i >= body.size()) {
            return std::nullopt;
        }
        switch (body[i]) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                // Here i stands on the 'u', so the digits start one further on.
                std::optional<std::uint32_t> unit = hex4(body, i + 1);
                if (!unit) {
                    return std::nullopt;
                }
                i += 4;
                std::uint32_t cp = *unit;
                // A code point above 0xFFFF is written as two escapes, a high and a low surrogate.
                // The first half means nothing alone, so the second must follow at once.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    const std::optional<std::uint32_t> low =
                        i + 2 < body.size() && body[i + 1] == '\\' && body[i + 2] == 'u' ? hex4(body, i + 3)
                                                                                         : std::nullopt;
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                        return std::nullopt;
                    }
                    // Steps over the second escape, a backslash, the 'u' and four digits, to rest
                    // on its last digit.
                    i += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    // A low surrogate with no high one before it.
                    return std::nullopt;
                }
                appendUtf8(out, cp);
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

// "[n, n, ...]" with each n from 0 to 255 in plain decimal.
std::optional<std::string> decodeByteArray(std::string_view json) {
    if (json.size() < 2 || json.front() != '[' || json.back() != ']') {
        return std::nullopt;
    }
    std::string out;
    std::size_t i = 1;
    // The bound leaves out the closing bracket, so "[]" skips the loop and gives no bytes.
    while (i < json.size() - 1) {
        // Once a byte has been decoded, a separator must come before the next number. In "[1, ]"
        // the separator is taken, no digit follows, and the test for an empty number below refuses
        // it.
        if (!out.empty()) {
            if (json.substr(i, 2) != ", ") {
                return std::nullopt;
            }
            i += 2;
        }
        unsigned value = 0;
        const std::size_t start = i;
        while (i < json.size() - 1 && json[i] >= '0' && json[i] <= '9') {
            value = value * 10 + static_cast<unsigned>(json[i] - '0');
            ++i;
            // Tested after each digit, so the value cannot overflow however long the number is;
            // the count of digits stops a run such as "0000", whose value stays at 0.
            if (value > 255 || i - start > 3) {
                return std::nullopt;
            }
        }
        // A number needs a digit, and a leading zero is allowed only for 0 itself: "0" passes,
        // "07" does not.
        if (i == start || (json[start] == '0' && i - start > 1)) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(value));
    }
    return out;
}

// What a POSIX shell makes of a word of single-quoted runs joined by \'.
std::optional<std::string> decodeShellWord(std::string_view word) {
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        if (word[i] == '\'') {
            // Inside single quotes a shell takes each byte as it is, backslashes too, so the run
            // ends at the very next quote. The word 'it'\''s' is read as the run "it", an escaped
            // quote and the run "s", which gives it's.
            const std::size_t close = word.find('\'', i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            out.append(word.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (word.substr(i, 2) == "\\'") {
            out.push_back('\'');
            i += 2;
        } else {
            return std::nullopt;  // anything unquoted would be expanded
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    common::OutputBuffer jsonOut{{}, SIZE_MAX};
    report::AppendJsonBytes(jsonOut, input);
    const std::string& json = jsonOut.bytes;
    check(common::IsValidUtf8(json));
    const bool utf8 = common::IsValidUtf8(input);
    // The input alone decides which decoder is used, so a correct encoding in the wrong form fails
    // as well: an array given for valid UTF-8 does not start with a quote.
    const std::optional<std::string> decoded = utf8 ? decodeJsonString(json) : decodeByteArray(json);
    check(decoded && *decoded == input);

    common::OutputBuffer shellOut{{}, SIZE_MAX};
    report::AppendShellQuoted(shellOut, input);
    const std::string& shell = shellOut.bytes;
    const std::optional<std::string> sourced = decodeShellWord(shell);
    check(sourced && *sourced == input);

    const std::string shown = report::DisplayForm(input);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are let through, since the text form may hold characters beyond
        // ASCII.
        check(byte >= 0x20U && byte != 0x7FU);
    }
    // There are just two acceptable results, the input untouched or its double-quoted form;
    // anything between, such as a partly escaped text, fails.
    check(shown == input || shown == common::QuoteText(input));
    // The form in bounded pieces is the same form.
    common::OutputBuffer pieces{{}, SIZE_MAX};
    report::AppendDisplayForm(pieces, input);
    check(pieces.bytes == shown);
    return 0;
}
