/*
 * Rewrites or judges pasted text by walking it one code point at a time and looking each up in
 * constant tables. FirstCodePoint gives the code and its length in bytes; a binary search then
 * decides whether those bytes are kept, replaced, cut off or counted as blank. FromWindows1252 is
 * the counterpart for text that fails the UTF-8 check, which the other rewriting functions refuse.
 * The functions share no state but these tables and can be called in any order. An optional
 * without a value means that there was nothing to change or that the text could not be read.
 */
#include "check/grammar/pasted_text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "check/grammar/utf8.h"
#include "common/quote.h"

namespace check {
namespace {

struct PastedCharacter {
    char32_t code;
    // cppcheck-suppress unusedStructMember ; read through the iterator that lower_bound returns
    std::string_view text;
};

// PlainCharacters and EndsInBlank search this with lower_bound, so the included rows must stay in
// ascending order of code.
constexpr auto characters = std::to_array<PastedCharacter>({
#include "check/grammar/pasted_characters.inc"
});

struct BracketPair {
    char32_t opening;
    // cppcheck-suppress unusedStructMember ; read through the iterator that lower_bound returns
    char32_t closing;
};

// Must stay sorted by opening, which WithoutBrackets searches with lower_bound.
constexpr auto brackets = std::to_array<BracketPair>({
#include "check/grammar/bracket_pairs.inc"
});

struct SymbolRange {
    char32_t first;
    // cppcheck-suppress unusedStructMember ; read through the iterator that upper_bound returns
    char32_t last;
};

// Must stay sorted by first and free of overlaps: isPicture looks at one range alone, the last
// that starts at or before the code. Both ends belong to the range.
constexpr auto symbols = std::to_array<SymbolRange>({
#include "check/grammar/symbol_ranges.inc"
});

// A picture, what shapes it, or the joiner of an emoji's sequence.
bool isPicture(char32_t code) {
    if (code == 0x200D) {
        return true;
    }
    // upper_bound finds the first range that starts after the code, so only the one before it can
    // hold the code. At begin() there is none before it, and std::prev must not run.
    const auto* after = std::upper_bound(symbols.begin(), symbols.end(), code,
                                         [](char32_t c, const SymbolRange& each) { return c < each.first; });
    return after != symbols.begin() && code <= std::prev(after)->last;
}

// Windows-1252's 0x80 to 0x9F; 0 where it has no character.
constexpr std::array<char32_t, 32> windows1252{0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::optional<std::string> PlainCharacters(std::string_view text) {
    if (!common::IsValidUtf8(text)) {
        return std::nullopt;
    }
    std::string out;
    bool changed = false;
    while (!text.empty()) {
        const auto [code, length] = FirstCodePoint(text);
        const auto* found = std::lower_bound(characters.begin(), characters.end(), code,
                                             [](const PastedCharacter& each, char32_t c) { return each.code < c; });
        // lower_bound returns the first row not below the code, so equality still has to be
        // tested. ASCII is copied whatever the table holds.
        if (code >= 0x80U && found != characters.end() && found->code == code) {
            out.append(found->text);
            changed = true;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return changed ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

std::optional<std::string> WithoutBrackets(std::string_view text) {
    if (text.size() < 3 || !common::IsValidUtf8(text)) {
        return std::nullopt;
    }
    const auto [opening, openLength] = FirstCodePoint(text);
    const auto* pair = std::lower_bound(brackets.begin(), brackets.end(), opening,
                                        [](const BracketPair& each, char32_t c) { return each.opening < c; });
    if (pair == brackets.end() || pair->opening != opening) {
        return std::nullopt;
    }
    std::string closing;
    AppendUtf8(closing, pair->closing);
    // The two brackets must not share bytes, and the subtraction below must not wrap. A pair with
    // nothing between passes and gives an empty string, which is not the same as no value.
    if (text.size() < openLength + closing.size() || !text.ends_with(closing)) {
        return std::nullopt;
    }
    return std::string(text.substr(openLength, text.size() - openLength - closing.size()));
}

bool EndsInBlank(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const auto blank = [](std::string_view character) {
        if (character.size() == 1) {
            return character[0] == ' ' || character[0] == '\t' || character[0] == '\r' || character[0] == '\n';
        }
        const char32_t code = FirstCodePoint(character).first;
        const auto* found = std::lower_bound(characters.begin(), characters.end(), code,
                                             [](const PastedCharacter& each, char32_t c) { return each.code < c; });
        // A character counts as blank when its replacement in the table is empty or one space, so
        // this agrees with what PlainCharacters would make of it.
        return found != characters.end() && found->code == code && (found->text.empty() || found->text == " ");
    };
    // Steps back over continuation bytes (10xxxxxx) to the byte that starts the last character.
    // For the bytes 61 C2 A0, last goes from 2 to 1, and C2 A0 is tested as one character.
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0U) == 0x80U) {
        --last;
    }
    return blank(text.substr(0, FirstCodePoint(text).second)) || blank(text.substr(last));
}

std::optional<std::string> FromWindows1252(std::string_view text) {
    if (common::IsValidUtf8(text)) {
        return std::nullopt;
    }
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t code = byte;
        // Only 0x80 to 0x9F need the table; the other bytes equal their Unicode code points. Byte
        // 0x93 reads entry 19, 0x201C, while 0x81 reads a 0 and the whole text is given up.
        if (byte >= 0x80U && byte < 0xA0U) {
            code = windows1252[byte - 0x80U];
            if (code == 0) {
                return std::nullopt;
            }
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::optional<std::string> WithoutPictures(std::string_view text) {
    if (!common::IsValidUtf8(text)) {
        return std::nullopt;
    }
    // Where each character starts, and whether it is a picture or a blank.
    std::vector<std::size_t> starts;
    // Runs parallel to starts and blanks, with one entry for each character, so that the trim from
    // the end moves by characters and not by bytes.
    std::vector<bool> pictures;
    std::vector<bool> blanks;
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = FirstCodePoint(text.substr(at));
        starts.push_back(at);
        pictures.push_back(isPicture(code));
        blanks.push_back(code == ' ' || code == '\t');
        at += length;
    }
    std::size_t begin = 0;
    std::size_t end = starts.size();
    // Set only by a picture: text with mere blanks at its ends is not a match. Pictures between
    // other characters stay, as both loops stop at the first character that is neither picture nor
    // blank.
    bool found = false;
    while (begin < end && (pictures[begin] || blanks[begin])) {
        found = found || pictures[begin];
        ++begin;
    }
    while (end > begin && (pictures[end - 1] || blanks[end - 1])) {
        found = found || pictures[end - 1];
        --end;
    }
    if (!found || begin == end) {
        return std::nullopt;
    }
    // end counts characters, so it is turned back into a byte offset: the start of the first one
    // cut off, or the text's size when none was cut at the end.
    const std::size_t last = end < starts.size() ? starts[end] : text.size();
    return std::string(text.substr(starts[begin], last - starts[begin]));
}

bool AllPictures(std::string_view text) {
    if (text.empty() || !common::IsValidUtf8(text)) {
        return false;
    }
    // Blanks alone leave this false, so a text of spaces is not taken for pictures.
    bool found = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = FirstCodePoint(text.substr(at));
        if (!isPicture(code) && code != ' ' && code != '\t') {
            return false;
        }
        found = found || isPicture(code);
        at += length;
    }
    return found;
}

}  // namespace check
