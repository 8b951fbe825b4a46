/*
 * Turns arbitrary bytes into escaped text that stays on one line, and tests or measures text by
 * character. All of it rests on decodeFirst, which takes one character, or one invalid byte, from
 * the front of a non-empty text; the loops then drop that many bytes and go on. The quoting
 * functions pass each decoded character to appendEscaped, and the tests go through everyCharacter.
 * The range tables are constant, so no state outlives a call.
 */
#include "common/quote.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace common {
namespace {

struct CodePointRange {
    char32_t first;
    // cppcheck-suppress unusedStructMember ; read in isPrintable, through an iterator
    char32_t last;
};

constexpr CodePointRange printableRanges[] = {
#include "printable_ranges.inc"
};

constexpr CodePointRange wideRanges[] = {
#include "wide_ranges.inc"
};

constexpr CodePointRange zeroWidthRanges[] = {
#include "zero_width_ranges.inc"
};

// Finds the first range that starts past the code point; only the one before it can then hold the
// code point. This needs the table sorted by first, without overlaps. With ranges 10-20 and 30-40,
// 25 stops at 30-40 and fails against 20, while 5 stops at the first range and has none before it.
template <std::size_t size>
bool inRanges(const CodePointRange (&ranges)[size], char32_t codePoint) {
    const auto* after =
        std::upper_bound(std::begin(ranges), std::end(ranges), codePoint,
                         [](char32_t value, const CodePointRange& range) { return value < range.first; });
    return after != std::begin(ranges) && codePoint <= std::prev(after)->last;
}

bool isPrintable(char32_t codePoint) { return inRanges(printableRanges, codePoint); }

struct Character {
    // For an invalid sequence this is its raw first byte, not a code point, so check valid before
    // looking it up in a table.
    char32_t codePoint;
    std::size_t length;  // bytes taken from the text
    bool valid;
};

bool isContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Decodes the UTF-8 character at the start of a non-empty text; rejects
// overlong forms, surrogates, values above U+10FFFF and cut sequences.
Character decodeFirst(std::string_view text) {
    // Where char is signed, a byte such as 0xC3 would be negative and miss every range below,
    // hence the cast.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80U) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    unsigned char low = 0x80U;  // bounds of the second byte
    unsigned char high = 0xBFU;
    char32_t value = 0;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        value = lead & 0x0FU;
        // After 0xE0 a second byte under 0xA0 would spell a value below U+0800, which has a
        // shorter form; after 0xED one above 0x9F would spell a surrogate.
        low = lead == 0xE0U ? 0xA0U : 0x80U;
        high = lead == 0xEDU ? 0x9FU : 0xBFU;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        value = lead & 0x07U;
        // Likewise, 0xF0 with less than 0x90 stays below U+10000, and 0xF4 with more than 0x8F
        // passes U+10FFFF.
        low = lead == 0xF0U ? 0x90U : 0x80U;
        high = lead == 0xF4U ? 0x8FU : 0xBFU;
    } else {
        return {lead, 1, false};
    }
    // The size test comes first, as byte(1) may lie past the end. A failure takes one byte only,
    // so decoding resumes at the next: a cut E2 82 becomes \xe2\x82.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return {lead, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(i))) {
            return {lead, 1, false};
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, and 3 << 6 | 0x29 gives U+00E9.
        value = (value << 6U) | (byte(i) & 0x3FU);
    }
    return {value, length, true};
}

void appendHex(std::string& out, char prefix, std::uint32_t value, int digits) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    out.push_back('\\');
    out.push_back(prefix);
    // Highest digit first, padded with zeros: 0x1b in two digits gives 1 at shift 4, then b at
    // shift 0.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out.push_back(hexDigits[(value >> static_cast<unsigned>(shift)) & 0xFU]);
    }
}

char namedEscape(char32_t codePoint) {
    switch (codePoint) {
        case U'\a': return 'a';
        case U'\b': return 'b';
        case U'\f': return 'f';
        case U'\n': return 'n';
        case U'\r': return 'r';
        case U'\t': return 't';
        case U'\v': return 'v';
        // Means no short name; NUL itself lands here too and is written as \x00.
        default: return '\0';
    }
}

void appendEscaped(std::string& out, std::string_view bytes, const Character& character, char quote) {
    const char32_t cp = character.codePoint;
    const char name = character.valid ? namedEscape(cp) : '\0';
    // Comes before the printable test, which would let both through bare. That test needs valid as
    // well: a stray byte 0xE9 would otherwise pass for U+00E9.
    if (character.valid && (cp == static_cast<char32_t>(quote) || cp == U'\\')) {
        out.push_back('\\');
        out.push_back(static_cast<char>(cp));
    } else if (character.valid && isPrintable(cp)) {
        out.append(bytes.substr(0, character.length));
    } else if (name != '\0') {
        out.push_back('\\');
        out.push_back(name);
    } else if (!character.valid || cp < 0x20U || cp == 0x7FU) {
        appendHex(out, 'x', cp, 2);  // for an invalid sequence, its first byte
    } else if (cp < 0x10000U) {
        appendHex(out, 'u', cp, 4);
    } else {
        appendHex(out, 'U', cp, 8);
    }
}

// True when the test holds for each character of the text, decoded in turn.
template <typename Test>
bool everyCharacter(std::string_view text, Test test) {
    // Ends because a decoded length is at least 1. An empty text passes whatever the test is.
    while (!text.empty()) {
        const Character character = decodeFirst(text);
        if (!test(character)) {
            return false;
        }
        text.remove_prefix(character.length);
    }
    return true;
}

}  // namespace

std::string QuoteText(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        const Character character = decodeFirst(text);
        appendEscaped(quoted, text, character, '"');
        text.remove_prefix(character.length);
    }
    quoted.push_back('"');
    return quoted;
}

void QuoteTextInPieces(std::string_view text, std::size_t pieceSize,
                       const std::function<void(std::string_view)>& emit) {
    std::string piece;
    // The cap keeps a huge pieceSize from reserving that much up front; the longest escape, \U
    // with eight digits, is 10 bytes.
    piece.reserve(std::min(pieceSize, std::size_t{1} << 16U) + 16);  // one escape past the size at most
    while (!text.empty()) {
        const Character character = decodeFirst(text);
        appendEscaped(piece, text, character, '"');
        text.remove_prefix(character.length);
        // Checked only after a whole character, so no escape or UTF-8 sequence is split between
        // two pieces.
        if (piece.size() >= pieceSize) {
            // The view points into piece, which is cleared and reused next, so emit must not keep
            // it.
            emit(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) {
        emit(piece);
    }
}

std::size_t FirstCharacterLength(std::string_view text) { return text.empty() ? 0 : decodeFirst(text).length; }

std::string QuoteCharacter(std::string_view character) {
    std::string quoted = "'";
    if (!character.empty()) {
        // Only the first character is used; any bytes after it are ignored.
        appendEscaped(quoted, character, decodeFirst(character), '\'');
    }
    quoted.push_back('\'');
    return quoted;
}

bool IsValidUtf8(std::string_view text) {
    return everyCharacter(text, [](const Character& character) { return character.valid; });
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t columns = 0;
    everyCharacter(text, [&columns](const Character& character) {
        const bool wide = character.valid && inRanges(wideRanges, character.codePoint);
        const bool none = character.valid && inRanges(zeroWidthRanges, character.codePoint);
        // Wide is tested first, so it wins if both tables hold the character.
        columns += wide ? 2 : none ? 0 : 1;
        // Keeps the walk going to the end of the text; here everyCharacter serves only as a loop.
        return true;
    });
    return columns;
}

bool IsPrintableText(std::string_view text) {
    return everyCharacter(
        text, [](const Character& character) { return character.valid && isPrintable(character.codePoint); });
}

}  // namespace common
