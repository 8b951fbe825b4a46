// The double- and single-quoted forms: always one printable, valid UTF-8
// line that decodes back to exactly the input bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/quote.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::appendUtf8;
using fuzz_support::check;

// The caller passes at most eight digits, so the value fits in 32 bits: "1f" gives 1 * 16 + 15 =
// 31.
std::optional<std::uint32_t> hexValue(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return std::nullopt;  // the quoter writes lower-case hex only
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Undoes the escapes between the quotes; nullopt for anything malformed.
std::optional<std::string> unquote(std::string_view quoted, char quote) {
    // The size is tested too because a lone quote is both the front and the back of its text.
    if (quoted.size() < 2 || quoted.front() != quote || quoted.back() != quote) {
        return std::nullopt;
    }
    const std::string_view body = quoted.substr(1, quoted.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // Escaped quotes do not arrive here: the branch for escapes below steps over the character
        // after a backslash.
        if (c == quote) {
            return std::nullopt;  // an unescaped quote inside
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i == body.size()) {
            return std::nullopt;
        }
        const char e = body[i];
        // The two tables run in parallel: 'n' is found at index 3, and index 3 of the meanings is
        // the newline.
        const std::string_view simple = "abfnrtv";
        const std::string_view meaning = "\a\b\f\n\r\t\v";
        if (const std::size_t at = simple.find(e); at != std::string_view::npos) {
            out.push_back(meaning[at]);
        } else if (e == '\\' || e == quote) {
            out.push_back(e);
        } else if (e == 'x' || e == 'u' || e == 'U') {
            // An 'x' escape stands for one raw byte, which is how input that is not UTF-8 can come
            // back unchanged; 'u' and 'U' name a code point, which is encoded again.
            const std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : 8;
            // For a body of \x4, i is 1 and the size 3, less than the 4 needed. Without this test
            // substr would just hand over fewer digits.
            if (body.size() < i + 1 + digits) {
                return std::nullopt;
            }
            const auto value = hexValue(body.substr(i + 1, digits));
            if (!value) {
                return std::nullopt;
            }
            if (e == 'x') {
                out.push_back(static_cast<char>(*value));
            } else {
                appendUtf8(out, *value);
            }
            // This leaves i on the last digit; the loop's own step moves past it.
            i += digits;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length; a continuation byte, or one from 0xF8
        // up, gives 0 and is refused.
        std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For C3 A9 that is 3, and then (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by length, the least code point that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, so this overlong form is refused.
        const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

void checkForm(std::string_view input, const std::string& quoted, char quote) {
    for (const char c : quoted) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass here, as they may be part of a longer character; the UTF-8 check
        // judges them.
        check(b >= 0x20 && b != 0x7F);
    }
    check(isValidUtf8(quoted));
    const std::optional<std::string> decoded = unquote(quoted, quote);
    check(decoded.has_value() && *decoded == input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkForm(input, common::QuoteText(input), '"');
    const std::size_t length = common::FirstCharacterLength(input);
    // A length of 0 is right only for empty input, so a caller that steps by this length always
    // moves on.
    check(input.empty() ? length == 0 : length >= 1 && length <= 4 && length <= input.size());
    const std::string_view first = input.substr(0, length);
    checkForm(first, common::QuoteCharacter(first), '\'');
    return 0;
}
