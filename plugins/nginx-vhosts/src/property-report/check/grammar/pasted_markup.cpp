#include "check/grammar/pasted_markup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "check/grammar/blanks.h"
#include "check/grammar/pasted_settings.h"
#include "check/grammar/pasted_text.h"
#include "check/grammar/tokens.h"
#include "check/grammar/utf8.h"
#include "common/quote.h"

namespace check {
namespace {

using Entity = std::pair<std::string_view, std::string_view>;

constexpr auto entities = std::to_array<Entity>({
#include "check/grammar/html_entities.inc"
});

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A hex digit as quoted-printable writes it: capitals only.
bool capitalHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F'); }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr std::string_view blanks = " \t";
bool isBlank(char c) { return blanks.find(c) != std::string_view::npos; }

std::string_view trimmedBlanks(std::string_view text) { return WithoutBlanksAround(text, blanks); }

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A numeric reference after "&#": its code point and length, or nothing.
std::optional<std::pair<std::uint32_t, std::size_t>> numeric(std::string_view text) {
    const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
    std::size_t i = hex ? 1 : 0;
    std::uint32_t code = 0;
    const std::size_t start = i;
    for (; i < text.size() && i < start + 8; ++i) {
        const int digit = hex ? hexValue(text[i]) : isDigit(text[i]) ? text[i] - '0' : -1;
        if (digit < 0) {
            break;
        }
        code = code * (hex ? 16U : 10U) + static_cast<std::uint32_t>(digit);
    }
    if (i == start || code == 0 || code > 0x10FFFFU || (code >= 0xD800U && code <= 0xDFFFU)) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == ';') {
        ++i;
    }
    return std::pair{code, i};
}

// The longest name of the table at the start of text.
const Entity* named(std::string_view text) {
    const Entity* best = nullptr;
    for (std::size_t length = 1; length <= std::min<std::size_t>(text.size(), 32); ++length) {
        const std::string_view name = text.substr(0, length);
        const auto* found = std::lower_bound(entities.begin(), entities.end(), name,
                                             [](const Entity& each, std::string_view n) { return each.first < n; });
        if (found == entities.end() || !found->first.starts_with(name)) {
            break;
        }
        if (found->first == name) {
            best = found;
        }
    }
    return best;
}

}  // namespace

std::optional<std::string> WithoutCharacterReferences(std::string_view text) {
    std::string out;
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        const std::string_view rest = text.substr(i + 1);
        if (rest.starts_with('#')) {
            if (const auto found = numeric(rest.substr(1))) {
                AppendUtf8(out, found->first);
                i += 2 + found->second;
                changed = true;
                continue;
            }
        } else if (const Entity* found = named(rest)) {
            out.append(found->second);
            i += 1 + found->first.size();
            changed = true;
            continue;
        }
        out.push_back(text[i++]);
    }
    return changed ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

std::optional<std::string> WithoutPercentEncoding(std::string_view text) {
    if (text.find('%') == std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
        i += 2;
    }
    return out;
}

std::optional<std::string> WithoutQuotedPrintable(std::string_view text) {
    // Mail's =XX, capitals only, and "=" at a line's end that joins lines.
    if (text.find('=') == std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out.push_back(text[i]);
        } else if (text.substr(i + 1).starts_with("\r\n")) {
            i += 2;
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            i += 1;
        } else if (i + 2 < text.size() && capitalHex(text[i + 1]) && capitalHex(text[i + 2])) {
            // Only what a mail encodes of text: bytes beyond ASCII, and "="
            // itself; "max-age=31536000" and "server=10.0.0.1" are none.
            const int byte = hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]);
            if (byte < 0x80 && byte != '=') {
                return std::nullopt;
            }
            out.push_back(static_cast<char>(byte));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

namespace {

// Base64's value of a character; -1 for one outside its alphabet.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (isDigit(c)) {
        return c - '0' + 52;
    }
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

std::optional<std::string> fromBase64(std::string_view text) {
    while (text.ends_with('=')) {
        text.remove_suffix(1);
    }
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const int value = base64Value(c);
        if (value < 0) {
            return std::nullopt;
        }
        bits = (bits << 6U) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> static_cast<unsigned>(count)) & 0xFFU));
        }
    }
    return out;
}

// A mail's Q encoding: "_" a blank, =XX a byte.
std::optional<std::string> fromQ(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out.push_back(' ');
        } else if (text[i] != '=') {
            out.push_back(text[i]);
        } else if (i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The text of one encoded-word's bytes, in UTF-8; nothing for a charset
// that is not read here.
std::optional<std::string> inUtf8(std::string_view written, std::string bytes) {
    const std::string charset = LowerCase(written);
    if (charset == "utf-8" || charset == "us-ascii") {
        return bytes;
    }
    if (charset == "windows-1252") {
        const std::optional<std::string> read = FromWindows1252(bytes);
        return read ? *read : bytes;
    }
    if (charset == "iso-8859-1") {
        std::string out;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80U) {
                out.push_back(c);
            } else {
                out.push_back(static_cast<char>(0xC0U | (byte >> 6U)));
                out.push_back(static_cast<char>(0x80U | (byte & 0x3FU)));
            }
        }
        return out;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WithoutBase64(std::string_view text) {
    // Whole, padded to four, its "=" at the end alone.
    const std::size_t padding = text.size() - std::min(text.find_last_not_of('='), text.size() - 1) - 1;
    if (text.size() < 4 || text.size() % 4 != 0 || padding > 2 ||
        text.substr(0, text.size() - padding).find('=') != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::string> decoded = fromBase64(text);
    // Text, in UTF-8; a terminal's controls in it are its layer's to read.
    if (!decoded || decoded->empty() || !common::IsValidUtf8(*decoded) ||
        std::any_of(decoded->begin(), decoded->end(), [](char c) { return c == '\0'; })) {
        return std::nullopt;
    }
    return decoded;
}

bool HoldsEncodingMarks(std::string_view text) {
    // An encoded-word's end, or ?charset?Q? or ?charset?B? (its "?" at the
    // start may have been cut with the "=" before it).
    if (text.starts_with("=?") || text.ends_with("?=")) {
        return true;
    }
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() &&
               (isLetter(text[end]) || isDigit(text[end]) || text[end] == '-' || text[end] == '_')) {
            ++end;
        }
        if (end > start && end + 2 < text.size() && text[end] == '?' && text[end + 2] == '?' &&
            ((text[end + 1] | 0x20) == 'q' || (text[end + 1] | 0x20) == 'b')) {
            return true;
        }
        const std::size_t mark = text.find('?', start);
        start = mark == std::string_view::npos ? text.size() : mark + 1;
    }
    // Quoted-printable's =XX, more than once.
    std::size_t escapes = 0;
    for (std::size_t at = text.find('='); at != std::string_view::npos; at = text.find('=', at + 1)) {
        if (at + 2 < text.size() && capitalHex(text[at + 1]) && capitalHex(text[at + 2])) {
            ++escapes;
        }
    }
    return escapes > 1;
}

std::optional<std::string> WithoutEncodedWords(std::string_view text) {
    std::string out;
    bool decoded = false;
    std::size_t at = 0;
    bool afterWord = false;
    while (at < text.size()) {
        const std::size_t open = text.find("=?", at);
        if (open == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        // =?charset?Q|B?text?=
        const std::size_t mark = text.find('?', open + 2);
        const std::size_t close = mark == std::string_view::npos || mark + 3 >= text.size() ? std::string_view::npos
                                                                                            : text.find("?=", mark + 3);
        if (close == std::string_view::npos || text[mark + 2] != '?') {
            out.append(text.substr(at, open + 2 - at));
            at = open + 2;
            afterWord = false;
            continue;
        }
        const std::string_view charset = text.substr(open + 2, mark - open - 2);
        const char encoding = static_cast<char>(text[mark + 1] | 0x20);
        const std::string_view body = text.substr(mark + 3, close - mark - 3);
        std::optional<std::string> bytes = encoding == 'q'   ? fromQ(body)
                                           : encoding == 'b' ? fromBase64(body)
                                                             : std::nullopt;
        const std::optional<std::string> read = bytes ? inUtf8(charset, std::move(*bytes)) : std::nullopt;
        if (!read) {
            return std::nullopt;
        }
        // Blanks between two encoded-words are none of the text's.
        std::string_view between = text.substr(at, open - at);
        if (!(afterWord && between.find_first_not_of(" \t\r\n") == std::string_view::npos)) {
            out.append(between);
        }
        out.append(*read);
        decoded = true;
        afterWord = true;
        at = close + 2;
    }
    if (!decoded) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> WithoutCode(std::string_view text) {
    if (text.starts_with("```") && text.find('\n') != std::string_view::npos) {
        // A fence: its first line names the language; the last closes it.
        const std::size_t firstEnd = text.find('\n');
        const std::size_t close = text.rfind("```");
        if (firstEnd == std::string_view::npos || close <= firstEnd) {
            return std::nullopt;
        }
        // A language's name, or none: "```=v" is no fence's first line.
        const std::string_view info = text.substr(3, firstEnd - 3);
        if (!info.empty() && !isLetter(info.front()) && info.front() != '\r' && info.front() != '{') {
            return std::nullopt;
        }
        std::string_view inside = text.substr(firstEnd + 1, close - firstEnd - 1);
        while (inside.ends_with('\n') || inside.ends_with('\r')) {
            inside.remove_suffix(1);
        }
        return std::string(inside);
    }
    // A span: a run of ticks of one length at both ends, also three on one
    // line as chats write them ("```v```").
    for (const std::string_view tick : {std::string_view("```"), std::string_view("``"), std::string_view("`")}) {
        if (text.size() > 2 * tick.size() && text.starts_with(tick) && text.ends_with(tick)) {
            std::string_view inside = text.substr(tick.size(), text.size() - 2 * tick.size());
            if (inside.find('`') != std::string_view::npos && tick.size() == 1) {
                continue;
            }
            if (tick.size() == 3 && inside.find('\n') != std::string_view::npos) {
                continue;
            }
            return std::string(inside);
        }
    }
    return std::nullopt;
}

std::optional<std::string> WithoutMarkdownEscapes(std::string_view text) {
    std::string out;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() &&
            std::string_view("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").find(text[i + 1]) != std::string_view::npos) {
            escaped = true;
            ++i;
        }
        out.push_back(text[i]);
    }
    if (!escaped) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> WithoutElement(std::string_view text) {
    const auto isTagName = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == ':' || c == '.';
    };
    for (const auto& [open, close] : {std::pair{'<', '>'}, std::pair{'[', ']'}}) {
        if (text.size() < 7 || text.front() != open || text.back() != close) {
            continue;
        }
        std::size_t name = 1;
        while (name < text.size() && isTagName(text[name])) {
            ++name;
        }
        const std::string_view tag = text.substr(1, name - 1);
        const std::size_t openEnd = text.find(close);
        const std::string end = std::string(1, open) + "/" + std::string(tag) + std::string(1, close);
        if (tag.empty() || openEnd == std::string_view::npos || !text.ends_with(end) ||
            openEnd + 1 > text.size() - end.size()) {
            continue;
        }
        return std::string(text.substr(openEnd + 1, text.size() - end.size() - openEnd - 1));
    }
    // Markdown's link: [v](url) or [v][label].
    if (text.starts_with('[') && (text.ends_with(')') || text.ends_with(']'))) {
        const std::size_t textEnd = text.find(']');
        const char target = text.back() == ')' ? '(' : '[';
        if (textEnd != std::string_view::npos && textEnd > 1 && textEnd + 2 < text.size() &&
            text[textEnd + 1] == target && text.find(']', textEnd + 1) >= text.size() - 1 &&
            text.substr(textEnd + 2).find_first_of(" \t") == std::string_view::npos) {
            return std::string(text.substr(1, textEnd - 1));
        }
    }
    // A table's cell as a wiki writes it: |v|, ||v|| for a header's, with
    // blanks inside or not.
    for (const std::string_view bar : {std::string_view("||"), std::string_view("|")}) {
        if (text.size() > 2 * bar.size() && text.starts_with(bar) && text.ends_with(bar)) {
            const std::string_view cell = trimmedBlanks(text.substr(bar.size(), text.size() - 2 * bar.size()));
            if (!cell.empty() && cell.find('|') == std::string_view::npos) {
                return std::string(cell);
            }
        }
    }
    // TeX's \verb, with the delimiter it chose: \verb|v|, \verb!v!.
    if (text.starts_with("\\verb") && text.size() > 7 && text[5] == text.back() && text[5] != ' ' &&
        text.substr(6, text.size() - 7).find(text[5]) == std::string_view::npos) {
        return std::string(text.substr(6, text.size() - 7));
    }
    if (text.size() > 3 && text.front() == '\\' && text.back() == '}') {
        std::size_t name = 1;
        while (name < text.size() &&
               ((text[name] >= 'a' && text[name] <= 'z') || (text[name] >= 'A' && text[name] <= 'Z'))) {
            ++name;
        }
        if (name > 1 && name < text.size() && text[name] == '{') {
            return std::string(text.substr(name + 1, text.size() - name - 2));
        }
    }
    return std::nullopt;
}

std::optional<std::string> WithoutQuoteMarks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == '>' || text[i] == ' ')) {
        ++i;
    }
    if (i == 0 || text[0] != '>' || i == text.size()) {
        return std::nullopt;
    }
    return std::string(text.substr(i));
}

std::optional<std::string> WithoutEmphasis(std::string_view text) {
    // Every lightweight markup marks inline text with a run of one mark at
    // both ends, with no blank inside them: Markdown's *, _ and ~, Org's =,
    // ~ and +, AsciiDoc's +, Textile's @ and ^. The longest run that both
    // ends hold is the markup's; a mark left over is text ("**v*").
    constexpr std::string_view marks = "*_~=+@^";
    for (const char mark : marks) {
        for (std::size_t run = 3; run > 0; --run) {
            if (text.size() <= 2 * run || text.substr(0, run).find_first_not_of(mark) != std::string_view::npos ||
                text.substr(text.size() - run).find_first_not_of(mark) != std::string_view::npos) {
                continue;
            }
            const std::string_view inside = text.substr(run, text.size() - 2 * run);
            if (inside.front() != ' ' && inside.back() != ' ') {
                return std::string(inside);
            }
        }
    }
    // Else the first word alone, a key's as a list of settings writes it:
    // "**key**: v", "_key_ v"; a word of a name's characters, and its
    // marks' run before a blank or a ":".
    for (const char mark : marks) {
        const std::size_t run = std::min<std::size_t>(text.find_first_not_of(mark), 3);
        const std::size_t blank = std::min(text.find_first_of(" \t", run), text.size());
        const std::string close(run, mark);
        for (std::size_t at = text.find(close, run + 1); run > 0 && at != std::string_view::npos && at < blank;
             at = text.find(close, at + 1)) {
            const std::size_t after = at + run;
            const std::string_view word = text.substr(run, at - run);
            if (after < text.size() && text[after] != mark &&
                std::string_view(" \t:").find(text[after]) != std::string_view::npos &&
                std::all_of(word.begin(), word.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '-' ||
                           c == '.';
                })) {
                return std::string(text.substr(run, at - run)).append(text.substr(after));
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> WithoutSentenceEnd(std::string_view text) {
    if (text.size() > 3 && text.ends_with("...")) {
        return std::string(text.substr(0, text.size() - 3));
    }
    // "::" is an address.
    if (text.size() < 2 || std::string_view(".,!?:").find(text.back()) == std::string_view::npos ||
        text.ends_with("::")) {
        return std::nullopt;
    }
    return std::string(text.substr(0, text.size() - 1));
}

std::optional<std::string> WithoutListItemMark(std::string_view text) {
    // The marks of lists as word processors, wikis and Markdown write them.
    for (const std::string_view bullet : {"\u2022", "\u2023", "\u25e6", "\u00b7", "\u2043", "-", "*", "+"}) {
        // A mark, blanks, then something: blanks alone are no item.
        const std::size_t item = text.find_first_not_of(" \t", bullet.size());
        if (text.starts_with(bullet) && item != std::string_view::npos && item > bullet.size()) {
            return std::string(text.substr(item));
        }
    }
    std::size_t digits = 0;
    while (digits < text.size() && digits < 3 && isDigit(text[digits])) {
        ++digits;
    }
    const std::size_t item = digits > 0 ? text.find_first_not_of(" \t", digits + 1) : std::string_view::npos;
    if (item != std::string_view::npos && item > digits + 1 && (text[digits] == '.' || text[digits] == ')')) {
        return std::string(text.substr(item));
    }
    return std::nullopt;
}

std::optional<std::string> WithoutRemark(std::string_view text) {
    if (text.empty() || (text.back() != ')' && text.back() != ']')) {
        return std::nullopt;
    }
    const char open = text.back() == ')' ? '(' : '[';
    const std::size_t at = text.rfind(open);
    // After a blank, with a word before it; nothing of its kind inside.
    if (at == std::string_view::npos || at < 2 || !isBlank(text[at - 1]) ||
        text.substr(at + 1, text.size() - at - 2).find_first_of("()[]") != std::string_view::npos) {
        return std::nullopt;
    }
    // A code's options ("[default = 60s]", a schema's field's) are no
    // remark: a label, then " = ".
    std::string_view inner = text.substr(at + 1, text.size() - at - 2);
    std::size_t label = inner.find_first_not_of(" \t");
    const std::size_t labelEnd =
        inner.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.",
                                label == std::string_view::npos ? 0 : label);
    if (label != std::string_view::npos && labelEnd != std::string_view::npos && labelEnd > label &&
        isLetter(inner[label])) {
        inner = inner.substr(labelEnd);
        inner.remove_prefix(std::min(inner.find_first_not_of(" \t"), inner.size()));
        if (inner.starts_with('=') && !inner.starts_with("==")) {
            return std::nullopt;
        }
    }
    const std::string_view before = WithoutBlanksAtEnd(text.substr(0, at), blanks);
    // After a ",", the next of a list's groups: "(a, 1), (b, 2)".
    if (before.empty() || before.back() == ',') {
        return std::nullopt;
    }
    return std::string(before);
}

std::optional<std::string> WithoutListingMark(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i > 0 && i <= 5 && i < text.size()) {
        std::size_t j = i;
        if (text[j] == ':' || text[j] == '.' || text[j] == ')' || text[j] == '|') {
            ++j;
        }
        if (j < text.size() && isBlank(text[j])) {
            while (j < text.size() && isBlank(text[j])) {
                ++j;
            }
            return std::string(text.substr(j));
        }
        return std::nullopt;
    }
    if (text.size() > 2 && std::string_view("$#>").find(text[0]) != std::string_view::npos && text[1] == ' ') {
        return std::string(text.substr(2));
    }
    if (const std::optional<std::size_t> end = PromptEnd(text)) {
        return std::string(text.substr(*end));
    }
    return std::nullopt;
}

std::optional<std::size_t> PromptEnd(std::string_view text) {
    // user@host, a ":" and a path, then "$", "#" or "%" and a blank.
    const auto name = [](char c) { return isLetter(c) || isDigit(c) || c == '.' || c == '_' || c == '-'; };
    std::size_t i = 0;
    while (i < text.size() && name(text[i])) {
        ++i;
    }
    if (i == 0 || i >= text.size() || text[i] != '@') {
        return std::nullopt;
    }
    const std::size_t host = ++i;
    while (i < text.size() && name(text[i])) {
        ++i;
    }
    if (i == host) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == ':') {
        while (i < text.size() && !isBlank(text[i]) && text[i] != '$' && text[i] != '#' && text[i] != '%') {
            ++i;
        }
    }
    if (i + 1 >= text.size() || std::string_view("$#%").find(text[i]) == std::string_view::npos || text[i + 1] != ' ') {
        return std::nullopt;
    }
    return i + 2;
}

std::optional<std::string> WithoutWikiMonospace(std::string_view text) {
    std::string out;
    bool found = false;
    std::size_t at = 0;
    for (std::size_t open = text.find("{{"); open != std::string_view::npos; open = text.find("{{", open + 1)) {
        const std::size_t close = text.find("}}", open + 2);
        if (open < at || close == std::string_view::npos) {
            continue;
        }
        const std::string_view inside = text.substr(open + 2, close - open - 2);
        if (inside.empty() || inside.find_first_of("{}`") != std::string_view::npos || isBlank(inside.front()) ||
            isBlank(inside.back())) {
            continue;
        }
        out.append(text.substr(at, open - at)).append(1, '`').append(inside).append(1, '`');
        at = close + 2;
        found = true;
    }
    if (!found) {
        return std::nullopt;
    }
    out.append(text.substr(at));
    return out;
}

std::optional<std::string> WithoutSignature(std::string_view text) {
    // A mail's signature starts at a line of "-- " (or "--", its blank lost).
    // No signature holds the mark that closes what the text opened with:
    // the mail was inside a wrapping ("=v\n-- \nJo=").
    // A literal's prefix before the mark is the literal's ("b'v", "r#\"v").
    constexpr std::string_view pairs = "``''\"\"==**__~~++@@||()[]{}<>";
    std::size_t lead = 0;
    while (lead < 4 && lead < text.size() && (isLetter(text[lead]) || isDigit(text[lead]) || text[lead] == '#')) {
        ++lead;
    }
    if (lead == text.size() || pairs.find(text[lead]) == std::string_view::npos) {
        lead = 0;
    }
    const std::size_t opener = text.empty() ? std::string_view::npos : pairs.find(text[lead]);
    for (std::size_t at = text.find("\n--"); at != std::string_view::npos; at = text.find("\n--", at + 1)) {
        const std::size_t end = text.find('\n', at + 1);
        std::string_view line =
            text.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string_view signature = text.substr(at + 1);
        if ((line != "--" && line != "-- ") ||
            (opener != std::string_view::npos && opener % 2 == 0 &&
             signature.find(pairs[opener + 1], line.size()) != std::string_view::npos)) {
            continue;
        }
        const std::string_view before = WithoutBlanksAtEnd(text.substr(0, at), " \t\r\n");
        if (before.empty()) {
            return std::nullopt;
        }
        return std::string(before);
    }
    return std::nullopt;
}

std::optional<std::string> WithoutTableMarkup(std::string_view text) {
    // An HTML table's row, <tr><td>a</td><td>b</td></tr> (or <th>), as a
    // wiki writes it: "| a | b |".
    if (!text.starts_with("<tr") || !text.ends_with("</tr>") || text.size() < 9) {
        return std::nullopt;
    }
    const std::size_t rowOpen = text.find('>');
    std::string_view cells = text.substr(rowOpen + 1, text.size() - rowOpen - 1 - 5);
    std::string row = "|";
    while (!(cells = trimmedBlanks(cells)).empty()) {
        const bool header = cells.starts_with("<th");
        if (!header && !cells.starts_with("<td")) {
            return std::nullopt;
        }
        const std::size_t open = cells.find('>');
        const std::string_view close = header ? "</th>" : "</td>";
        const std::size_t end = cells.find(close);
        if (open == std::string_view::npos || end == std::string_view::npos || end < open ||
            cells.substr(open + 1, end - open - 1).find('|') != std::string_view::npos) {
            return std::nullopt;
        }
        row.append(" ").append(trimmedBlanks(cells.substr(open + 1, end - open - 1))).append(" |");
        cells.remove_prefix(end + close.size());
    }
    if (row == "|") {
        return std::nullopt;
    }
    return row;
}

std::optional<std::string> JoinedLines(std::string_view text) {
    // Each line without its blanks at its ends, the lines joined by one
    // blank: a definition list's "term\n: definition", a value folded onto
    // lines that are indented. A line that starts at the margin is a line
    // of its own ("v\nX-Evil: 1" is a header more, not one value).
    // Not across a comment, which ends at its line's end.
    if (text.find('\n') == std::string_view::npos || text.find('#') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (start > 0 && !line.empty() && !isBlank(line.front()) && !line.starts_with(": ")) {
            return std::nullopt;
        }
        line = trimmedBlanks(line);
        if (!line.empty()) {
            out.append(out.empty() ? "" : " ").append(line);
        }
        start = end + 1;
    }
    if (out.empty()) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> SentenceValue(std::string_view text) {
    // Words that turn a sentence's meaning away from a value, or offer
    // another: no word of such a sentence is the value meant.
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    if (words.size() < 2 || words.size() > 8) {
        return std::nullopt;
    }
    // Words of letters before it ("try", "use", "it's"), no number that
    // the last word could be the unit of.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        std::string lower(words[i]);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (!std::all_of(lower.begin(), lower.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; }) ||
            TurnsValueAway(lower)) {
            return std::nullopt;
        }
    }
    // The last word is a value's: it holds a digit, a path's "/" or a
    // variable's "$", or is a switch's word; and no quote or mark of a
    // setting's syntax.
    constexpr std::array<std::string_view, 7> switches{"on", "off", "true", "false", "yes", "enabled", "disabled"};
    const std::string_view last = words.back();
    if ((last.find_first_of("0123456789/$") == std::string_view::npos &&
         std::find(switches.begin(), switches.end(), last) == switches.end()) ||
        last.find_first_of("\"'`=:;{}[]<>|#") != std::string_view::npos ||
        !std::all_of(last.begin(), last.end(), [](char c) { return c > ' ' && c < 0x7F; })) {
        return std::nullopt;
    }
    return std::string(last);
}

std::optional<std::string> WithoutMarkupComments(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = text.find("<!--"); open != std::string_view::npos; open = text.find("<!--", at)) {
        const std::size_t close = text.find("-->", open + 4);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        out.append(text.substr(at, open - at));
        at = close + 3;
    }
    if (at == 0) {
        return std::nullopt;
    }
    out.append(text.substr(at));
    return out;
}

std::optional<std::string> WithoutNoteMark(std::string_view text) {
    // "[1]", "[12]", "[^1]", "[^note]", glued to the value before it.
    if (!text.ends_with(']')) {
        return std::nullopt;
    }
    const std::size_t open = text.rfind('[');
    if (open == std::string_view::npos || open == 0 || isBlank(text[open - 1]) || text[open - 1] == '\n') {
        return std::nullopt;
    }
    std::string_view label = text.substr(open + 1, text.size() - open - 2);
    const bool footnote = label.starts_with('^');
    if (footnote) {
        label.remove_prefix(1);
    }
    const bool named =
        !label.empty() && label.size() <= 16 && std::all_of(label.begin(), label.end(), [footnote](char c) {
            return isDigit(c) || (footnote && (isLetter(c) || c == '-' || c == '_'));
        });
    if (!named) {
        return std::nullopt;
    }
    return std::string(text.substr(0, open));
}

std::optional<std::string> WithoutTexQuotes(std::string_view text) {
    for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"``", "''"}, {"`", "'"}}) {
        if (text.size() > open.size() + close.size() && text.starts_with(open) && text.ends_with(close)) {
            const std::string_view inside = text.substr(open.size(), text.size() - open.size() - close.size());
            if (inside.find('`') == std::string_view::npos && inside.find(close) == std::string_view::npos) {
                return std::string(inside);
            }
        }
    }
    return std::nullopt;
}

namespace {

// The length of an empty element's tag at the start of the text: "<br>",
// "<br/>", "<br />", a name and nothing else.
std::size_t emptyTagAt(std::string_view text, bool anyName = false) {
    if (!text.starts_with('<')) {
        return 0;
    }
    std::size_t end = 1;
    while (end < text.size() && (isLetter(text[end]) || (end > 1 && isDigit(text[end])))) {
        ++end;
    }
    if (end == 1) {
        return 0;
    }
    // One that closes itself, or a line's break or a rule, which hold
    // nothing by their kind: "<ops>" may be a chat's nick or a tag that
    // opens an element.
    const std::string name = LowerCase(text.substr(1, end - 1));
    const bool holdsNothing = anyName || name == "br" || name == "hr" || name == "wbr";
    for (const std::string_view close : {">", "/>", " />"}) {
        if (text.substr(end).starts_with(close) && (holdsNothing || close != ">")) {
            return end + close.size();
        }
    }
    return 0;
}

}  // namespace

std::optional<std::string> FromBooleanElement(std::string_view text) {
    // A property list's booleans are elements that hold nothing.
    for (const std::string_view value : {std::string_view("true"), std::string_view("false")}) {
        for (const std::string_view end : {std::string_view("/>"), std::string_view(" />")}) {
            if (text.size() == 1 + value.size() + end.size() && text.front() == '<' &&
                text.substr(1, value.size()) == value && text.ends_with(end)) {
                return std::string(value);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> WithoutEmptyElement(std::string_view text) {
    // At the end: the last "<" starts the tag.
    const std::size_t last = text.rfind('<');
    // Glued to the value, any tag that opens nothing more ("60s<b>"); after
    // a blank, a line's break or a rule only ("[10:42] <ops>" is a chat's).
    if (last != std::string_view::npos && last > 0 &&
        emptyTagAt(text.substr(last), !isBlank(text[last - 1])) == text.size() - last) {
        const std::string_view name = text.substr(last + 1, text.find_first_of(" />", last) - last - 1);
        if (text.find("</" + std::string(name)) == std::string_view::npos) {
            return std::string(text.substr(0, last));
        }
    }
    // At the start only one that closes itself ("<hr/>"): "<on>" before
    // a value may be a placeholder's brackets.
    const std::size_t first = emptyTagAt(text);
    if (first > 0 && first < text.size() && text[first - 2] == '/') {
        const std::string_view name = text.substr(1, text.find_first_of(" />") - 1);
        if (text.find("</" + std::string(name)) == std::string_view::npos) {
            return std::string(text.substr(first));
        }
    }
    return std::nullopt;
}

}  // namespace check
