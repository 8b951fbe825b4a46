#include "check/grammar/pasted_text.h"

#include <algorithm>
#include <array>

#include "common/quote.h"

namespace check {
namespace {

struct PastedCharacter {
    char32_t code;
    std::string_view text;
    bool quotation;
};

constexpr auto characters = std::to_array<PastedCharacter>({
#include "check/grammar/pasted_characters.inc"
});

// One code point of valid UTF-8 at the start of text, and its length.
std::pair<char32_t, std::size_t> decode(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x80U) {
        return {byte, 1};
    }
    const std::size_t length = byte >= 0xF0U ? 4 : byte >= 0xE0U ? 3 : 2;
    char32_t code = byte & (0x7FU >> length);
    for (std::size_t i = 1; i < length && i < text.size(); ++i) {
        code = (code << 6U) | (static_cast<unsigned char>(text[i]) & 0x3FU);
    }
    return {code, std::min(length, text.size())};
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80U) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800U) {
        out.push_back(static_cast<char>(0xC0U | (code >> 6U)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xE0U | (code >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
    }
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
        const auto [code, length] = decode(text);
        const auto* found = std::lower_bound(characters.begin(), characters.end(), code,
                                             [](const PastedCharacter& each, char32_t c) { return each.code < c; });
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

bool EndsInBlank(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const auto blank = [](std::string_view character) {
        if (character.size() == 1) {
            return character[0] == ' ' || character[0] == '\t' || character[0] == '\r' || character[0] == '\n';
        }
        const char32_t code = decode(character).first;
        const auto* found = std::lower_bound(characters.begin(), characters.end(), code,
                                             [](const PastedCharacter& each, char32_t c) { return each.code < c; });
        return found != characters.end() && found->code == code && (found->text.empty() || found->text == " ");
    };
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0U) == 0x80U) {
        --last;
    }
    return blank(text.substr(0, decode(text).second)) || blank(text.substr(last));
}

std::optional<std::string> FromWindows1252(std::string_view text) {
    if (common::IsValidUtf8(text)) {
        return std::nullopt;
    }
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t code = byte;
        if (byte >= 0x80U && byte < 0xA0U) {
            code = windows1252[byte - 0x80U];
            if (code == 0) {
                return std::nullopt;
            }
        }
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace check
