#include "check/grammar/pasted_glued.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "check/grammar/pasted_markup.h"
#include "check/grammar/pasted_settings.h"
#include "check/grammar/tokens.h"

namespace check {
namespace {

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool beyondAscii(char c) { return (static_cast<unsigned char>(c) & 0x80U) != 0; }

// Where a tag of markup starts: "<" before a name, "/", "!" or "?".
bool startsTag(std::string_view text, std::size_t at) {
    return text[at] == '<' && at + 1 < text.size() &&
           (isLetter(text[at + 1]) || text[at + 1] == '/' || text[at + 1] == '!' || text[at + 1] == '?');
}

// Whether the ">" at `at` closes a tag that opened before it.
bool closesTag(std::string_view text, std::size_t at) {
    for (std::size_t i = at; i-- > 0;) {
        if (text[i] == '>') {
            return false;
        }
        if (startsTag(text, i)) {
            return true;
        }
    }
    return false;
}

// No control but blanks, and no word of prose outside tags: a word of
// letters alone in lower case or a sentence's capital ("is", "Timeout")
// that is no key. A tool's output, a table, a literal's marks hold none.
bool noProse(std::string_view text, const std::vector<std::string>& keys) {
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20U && !isBlank(c)) || c == 0x7f; })) {
        return false;  // a terminal's control
    }
    bool inTag = false;
    std::size_t piece = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !inTag && startsTag(text, i)) {
            inTag = true;
        } else if (i < text.size() && inTag && text[i] == '>') {
            inTag = false;
        }
        if (i < text.size() && (inTag || !isBlank(text[i]))) {
            continue;
        }
        const std::string_view word = text.substr(piece, i - piece);
        piece = i + 1;
        if (word.empty() || !std::all_of(word.begin(), word.end(), isLetter)) {
            continue;
        }
        // A switch's word is a value, no prose of its own.
        const bool prose = std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
                           word != "on" && word != "off" && word != "true" && word != "false";
        if (prose && std::find(keys.begin(), keys.end(), word) == keys.end()) {
            return false;
        }
    }
    return true;
}

// A pair of marks is taken off as a pair or not at all: each quote an
// even number of times (TeX's ``v'' pairs ticks with apostrophes, and an
// apostrophe inside a word is its own), each bracket closed, no tag that
// closes none.
bool paired(std::string_view text) {
    std::size_t doubles = 0;
    std::size_t singles = 0;
    std::size_t ticks = 0;
    std::size_t inWord = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        doubles += c == '"' ? 1 : 0;
        ticks += c == '`' ? 1 : 0;
        if (c == '\'') {
            ++singles;
            inWord += i > 0 && i + 1 < text.size() && isLetter(text[i - 1]) && isLetter(text[i + 1]) ? 1 : 0;
        }
    }
    // A prefix's quote ("b'on'") may stand between letters, as an
    // apostrophe does: either count may be the even one.
    const bool singlesPaired = singles % 2 == 0 || (singles - inWord) % 2 == 0;
    if (!BracketsPaired(text) || doubles % 2 != 0 || ((!singlesPaired || ticks % 2 != 0) && singles != ticks)) {
        return false;
    }
    // Closing tags each close the last one opened; one left open is an
    // element that holds nothing ("<br>").
    std::vector<std::string_view> tags;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const bool closing = at + 1 < text.size() && text[at + 1] == '/';
        const std::size_t name = at + (closing ? 2 : 1);
        std::size_t end = name;
        while (end < text.size() && (isWordCharacter(text[end]) || text[end] == ':' || text[end] == '-')) {
            ++end;
        }
        if (end == name || !isLetter(text[name])) {
            continue;
        }
        const std::string_view tag = text.substr(name, end - name);
        if (!closing) {
            tags.push_back(tag);
            continue;
        }
        while (!tags.empty() && tags.back() != tag) {
            tags.pop_back();
        }
        if (tags.empty()) {
            return false;
        }
        tags.pop_back();
    }
    return true;
}

// A word in the form of a setting's name: lower-case parts joined by "-"
// or "_" ("proxy-send-timeout"), or camelCase ("proxySendTimeout").
bool settingName(std::string_view word) {
    std::size_t parts = 1;
    bool camel = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '-' || c == '_') {
            ++parts;
        } else if (c >= 'A' && c <= 'Z') {
            camel = camel || (i > 0 && word[i - 1] >= 'a' && word[i - 1] <= 'z');
        } else if (c < 'a' || c > 'z') {
            return false;
        }
    }
    const bool lower = std::none_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return (parts > 1 && lower) || (camel && word.front() >= 'a' && word.front() <= 'z');
}

// What turns a value into a bound, a sign or a name of something else.
bool markedBefore(std::string_view text, std::size_t start) {
    if (start == 0) {
        return false;
    }
    const char before = text[start - 1];
    if (before == '>') {
        return !closesTag(text, start - 1);
    }
    if (before == '<' || (before == '/' && start >= 2 && text[start - 2] == '<')) {
        return true;  // a tag's name
    }
    if (before == '=' && start >= 2 && std::string_view("<>!").find(text[start - 2]) != std::string_view::npos) {
        return true;  // a bound or its negation: ">=", "!="
    }
    if (before == '#' && start >= 2 && text[start - 2] == '&') {
        return true;  // a numeric reference
    }
    constexpr std::string_view marks = "-+~!#$&@%^\\";
    return marks.find(before) != std::string_view::npos || beyondAscii(before);
}

bool markedAfter(std::string_view text, std::size_t end) {
    if (end == text.size()) {
        return false;
    }
    // A label's ":" after it, then a blank or the end ("0: 'v'", a
    // frame's row's index): a label, no value.
    if (text[end] == ':' && (end + 1 == text.size() || isBlank(text[end + 1]))) {
        return true;
    }
    // An index's bracket before a label's ":" ("Out[3]: ", "a[0]:").
    if ((text[end] == ']' || text[end] == ')') && end + 1 < text.size() && text[end + 1] == ':') {
        return true;
    }
    constexpr std::string_view marks = "-+~%^*";
    return marks.find(text[end]) != std::string_view::npos || beyondAscii(text[end]);
}

}  // namespace

bool BracketsPaired(std::string_view text) {
    std::string opened;
    for (const char c : text) {
        if (c == '(' || c == '[' || c == '{') {
            opened.push_back(c);
        } else if (c == ')' || c == ']' || c == '}') {
            const char open = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (opened.empty() || opened.back() != open) {
                return false;
            }
            opened.pop_back();
        }
    }
    return opened.empty();
}

std::vector<std::string> GluedWords(std::string_view text, const std::vector<std::string>& keys) {
    std::vector<std::string> words;
    // A mail's encoding is read by its own layer: its digits are no word.
    if (text.empty() || !noProse(text, keys) || !paired(text) || HoldsEncodingMarks(text)) {
        return words;
    }
    // A placeholder's brackets around one word ("<on>"): no tag, which
    // names an element and holds something.
    if (text.size() > 2 && text.front() == '<' && text.back() == '>' &&
        std::all_of(text.begin() + 1, text.end() - 1, isWordCharacter)) {
        return {std::string(text.substr(1, text.size() - 2))};
    }
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isWordCharacter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // "-" and "." inside a word join it: "UTF-8", "1.5", "proxy-read".
        while (i < text.size() && (isWordCharacter(text[i]) || ((text[i] == '-' || text[i] == '.') &&
                                                                i + 1 < text.size() && isWordCharacter(text[i + 1])))) {
            ++i;
        }
        const std::string_view word = text.substr(start, i - start);
        // A word that turns the value away, alone or as a part of a name
        // ("NO_HSTS", "disableHsts").
        for (std::size_t part = 0; part < word.size();) {
            std::size_t end = part + 1;
            while (end < word.size() && word[end] != '_' && word[end] != '-' && word[end] != '.' &&
                   !(word[end] >= 'A' && word[end] <= 'Z' && word[end - 1] >= 'a' && word[end - 1] <= 'z')) {
                ++end;
            }
            if (TurnsAway(word.substr(part, end - part))) {
                return {};
            }
            part = end < word.size() && (word[end] == '_' || word[end] == '-' || word[end] == '.') ? end + 1 : end;
        }
        // Another setting's name: the text sets that one. A variable of a
        // name that is no key's ("$NGINX_OTHER", "${OTHER}") is another
        // setting's too: the text is about it.
        const bool variable =
            start > 0 && (text[start - 1] == '$' || (text[start - 1] == '{' && start > 1 && text[start - 2] == '$'));
        if ((settingName(word) || variable) && std::none_of(keys.begin(), keys.end(), [word](const std::string& key) {
                return word == key || (word.ends_with(key) && word[word.size() - key.size() - 1] == '_');
            })) {
            return {};
        }
        if (!markedBefore(text, start) && !markedAfter(text, i) &&
            std::find(words.begin(), words.end(), word) == words.end()) {
            words.emplace_back(word);
        }
    }
    return words;
}

namespace {

bool isArrow(std::string_view token) {
    return token == "->" || token == "=>" || token == "\u2192" || token == "\u21d2" || token == "\u279c" ||
           token == "\u27f6";
}

// The words of prose, each without the marks of markup and of a sentence
// around it (and an assignment's mark glued before it, "=v").
std::vector<std::string_view> proseTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        std::string_view word = text.substr(0, text.find_first_of(" \t\r\n"));
        text.remove_prefix(word.size());
        constexpr std::string_view opening = "*_`'\"([{<=:";
        constexpr std::string_view closing = "*_`'\")]}>.,;:!?";
        if (isArrow(word)) {
            tokens.push_back(word);
            continue;
        }
        // A label ("value:", "{0:") and an object's opening are a record's
        // marks, no word of prose.
        if (word.ends_with(':') || word.starts_with('{')) {
            continue;
        }
        while (word.size() > 1 && opening.find(word.front()) != std::string_view::npos) {
            word.remove_prefix(1);
        }
        while (word.size() > 1 && closing.find(word.back()) != std::string_view::npos) {
            word.remove_suffix(1);
        }
        if (!word.empty()) {
            tokens.push_back(word);
        }
    }
    return tokens;
}

}  // namespace

std::vector<std::string> ProseWords(std::string_view text, const std::vector<std::string>& keys) {
    const std::optional<std::size_t> after = KeyEnd(text, keys);
    // A mail's encoding and a terminal's controls are their layers'.
    if (!after || HoldsEncodingMarks(text) || std::any_of(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) < 0x20U && !isBlank(c)) || c == 0x7f;
        })) {
        return {};
    }
    // The key's sentence alone: to its ". ", "! " or "? ", or its line's end.
    std::string_view sentence = text.substr(*after);
    for (const std::string_view end : {std::string_view(". "), std::string_view("! "), std::string_view("? "),
                                       std::string_view(".\n"), std::string_view("\n\n")}) {
        sentence =
            sentence.substr(0, sentence.find(end) == std::string_view::npos ? sentence.size() : sentence.find(end) + 1);
    }
    // A record's next member ends it too (", retries = 3").
    for (std::size_t comma = sentence.find(','); comma != std::string_view::npos;
         comma = sentence.find(',', comma + 1)) {
        std::size_t at = sentence.find_first_not_of(" \t", comma + 1);
        const std::size_t label = at;
        while (at < sentence.size() && isWordCharacter(sentence[at])) {
            ++at;
        }
        at = at < sentence.size() ? sentence.find_first_not_of(" \t", at) : at;
        if (label != std::string_view::npos && at != std::string_view::npos && at > label && at < sentence.size() &&
            (sentence[at] == '=' || sentence[at] == ':')) {
            sentence = sentence.substr(0, comma);
            break;
        }
    }
    std::vector<std::string> words;
    for (const std::string_view word : proseTokens(sentence)) {
        // A word of marks alone is the syntax's ("|", "="), no value.
        if (!std::any_of(word.begin(), word.end(), [](char c) { return isWordCharacter(c) || beyondAscii(c); })) {
            continue;
        }
        if (TurnsValueAway(word) || (settingName(word) && std::find(keys.begin(), keys.end(), word) == keys.end())) {
            return {};
        }
        // A sign or a bound before it ("~60s", ">60s", "-60s"); a variable
        // of another name ("${UPSTREAM:-v}"), which the value is not.
        if (std::string_view("~<>+-$").find(word.front()) != std::string_view::npos) {
            return {};
        }
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            words.emplace_back(word);
        }
    }
    return words;
}

std::optional<std::string> ChangedValue(std::string_view text) {
    const std::vector<std::string_view> tokens = proseTokens(text);
    const auto lower = [&tokens](std::size_t i) { return LowerCase(tokens[i]); };
    // The old value is a value too: digits, or a switch's word; a name
    // before "=>" is a key ("retries => 3").
    const auto valueLike = [&tokens, &lower](std::size_t i) {
        const std::string word = lower(i);
        return std::any_of(tokens[i].begin(), tokens[i].end(), [](char c) { return c >= '0' && c <= '9'; }) ||
               word == "on" || word == "off" || word == "true" || word == "false" || word == "yes" || word == "no";
    };
    std::optional<std::size_t> changed;
    std::size_t changes = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::optional<std::size_t> now;
        if (i + 3 < tokens.size() && lower(i) == "from" && lower(i + 2) == "to" && valueLike(i + 1)) {
            now = i + 3;  // from A to B
        } else if (i > 0 && i + 1 < tokens.size() && isArrow(tokens[i]) && valueLike(i - 1)) {
            now = i + 1;  // A -> B
        } else if (i + 3 < tokens.size() && lower(i + 1) == "instead" && lower(i + 2) == "of" && valueLike(i + 3)) {
            now = i;  // B instead of A
        } else if (lower(i) == "was" && i + 1 < tokens.size() && valueLike(i + 1)) {
            // was A ... to B, was A ... now B
            for (std::size_t j = i + 2; j + 1 < tokens.size(); ++j) {
                if (lower(j) == "to" || lower(j) == "now") {
                    now = j + 1;
                    break;
                }
            }
        }
        // The new value is one too: digits, a switch's word, a variable's
        // or a path's ("to Name : ..." says no change of a value), whole
        // (no mark of a pair at its end: "=v=" is Org's), and what ends its
        // clause where it comes last ("to [10:42] <ops> v" says the time
        // of a chat).
        const auto whole = [&tokens](std::size_t at) {
            const std::string_view word = tokens[at];
            const char last = word.back();
            return (std::isalnum(static_cast<unsigned char>(last)) != 0 || last == '/') &&
                   std::string_view("=*_~`'\"").find(word.front()) == std::string_view::npos &&
                   word.find_first_of("<>`\"'()[]{}|") == std::string_view::npos;
        };
        const auto ends = [&tokens, &text](std::size_t at) {
            if (at + 1 == tokens.size()) {
                return true;
            }
            const std::string_view next = tokens[at + 1];
            const std::string_view between =
                text.substr(static_cast<std::size_t>(tokens[at].data() - text.data()) + tokens[at].size(),
                            static_cast<std::size_t>(next.data() - tokens[at].data()) - tokens[at].size());
            return between.find_first_of(".,;!?|\n") != std::string_view::npos || next.front() == '(' ||
                   std::none_of(next.begin(), next.end(),
                                [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        };
        const bool insteadOf = now && *now + 1 < tokens.size() && lower(*now + 1) == "instead";
        if (now && (insteadOf || ends(*now)) && whole(*now) &&
            (valueLike(*now) || tokens[*now].starts_with('$') || tokens[*now].starts_with('/'))) {
            ++changes;
            changed = now;
        }
    }
    if (changes != 1) {
        return std::nullopt;
    }
    return std::string(tokens[*changed]);
}

}  // namespace check
