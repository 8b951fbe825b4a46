/*
 * Converts between a code point and its UTF-8 bytes, six bits for each continuation byte, without
 * validating either side.
 */
#include "check/grammar/utf8.h"

#include <algorithm>

namespace check {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80U) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800U) {
        // U+00E9 gives 0xC3 (0xC0 with 3) and then 0xA9 (0x80 with 0x29).
        out.push_back(static_cast<char>(0xC0U | (code >> 6U)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    } else if (code < 0x10000U) {
        out.push_back(static_cast<char>(0xE0U | (code >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (code >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((code >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    }
}

std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x80U) {
        return {byte, 1};
    }
    const std::size_t length = byte >= 0xF0U ? 4 : byte >= 0xE0U ? 3 : 2;
    // Masks off the length marker: 0x1F, 0x0F or 0x07 remain for 2, 3 or 4 bytes. E2 82 AC starts
    // with 2 and grows to 0x82, then 0x20AC.
    char32_t code = byte & (0x7FU >> length);
    for (std::size_t i = 1; i < length && i < text.size(); ++i) {
        code = (code << 6U) | (static_cast<unsigned char>(text[i]) & 0x3FU);
    }
    // A sequence cut short reports the bytes present, so a caller that advances by this stays
    // inside the text.
    return {code, std::min(length, text.size())};
}

}  // namespace check
