#include "check/grammar/pasted_settings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "check/grammar/blanks.h"
#include "check/grammar/tokens.h"
#include "check/grammar/utf8.h"

namespace check {
namespace {

constexpr std::string_view blanks = " \t";
bool isBlank(char c) { return blanks.find(c) != std::string_view::npos; }

std::string_view trimmed(std::string_view text) { return WithoutBlanksAround(text, blanks); }

void addOnce(std::vector<std::string>& all, std::string spelling) {
    if (!spelling.empty() && std::find(all.begin(), all.end(), spelling) == all.end()) {
        all.push_back(std::move(spelling));
    }
}

// Words that turn a setting away, and those that name a bound or a past
// value of it.
constexpr std::string_view awayWords[] = {"no",       "not",     "non",  "never",  "disable",
                                          "disabled", "without", "skip", "ignore", "deny"};
constexpr std::string_view otherValues[] = {"max", "min", "old", "prev", "previous"};
// Words of prose that turn a value away, make it a bound or one of
// before, or offer another beside it.
constexpr std::string_view proseAway[] = {
    "don't", "dont", "doesn't", "isn't",  "instead", "except", "nor",   "avoid", "rather",  "than",    "or",
    "but",   "most", "least",   "exceed", "exceeds", "below",  "above", "under", "over",    "maximum", "minimum",
    "until", "was",  "were",    "from",   "max",     "min",    "old",   "prev",  "previous"};

// A label in one case, without the marks between its words.
std::string normalLabel(std::string_view label) {
    std::string out;
    for (const char c : label) {
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (c != '_' && c != '-' && c != '.') {
            out.push_back(c);
        }
    }
    return out;
}

// What a record's labels say of a field: a setting's name is held in a
// "name" or a "key", its value in a "value" or a "default", each alone or
// after the word of what is named ("ParameterName", "settingValue"); a
// value also as the current or the default one.
constexpr std::array<std::string_view, 11> namedOnes = {
    "", "parameter", "setting", "property", "variable", "option", "field", "config", "attribute", "current", "default"};

bool labelled(std::string_view label, std::size_t prefixes, std::initializer_list<std::string_view> kinds) {
    const std::string plain = normalLabel(label);
    return std::any_of(namedOnes.begin(), namedOnes.begin() + static_cast<std::ptrdiff_t>(prefixes),
                       [&plain, kinds](std::string_view named) {
                           return std::any_of(kinds.begin(), kinds.end(), [&plain, named](std::string_view kind) {
                               return plain.size() == named.size() + kind.size() && plain.starts_with(named) &&
                                      plain.ends_with(kind);
                           });
                       });
}

// JSON's escapes (and YAML's, which hold them): nothing when one is not.
std::optional<std::string> jsonString(std::string_view inner) {
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            return std::nullopt;
        }
        if (inner[i] != '\\') {
            out.push_back(inner[i]);
            continue;
        }
        if (++i == inner.size()) {
            return std::nullopt;
        }
        switch (inner[i]) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                if (i + 4 >= inner.size()) {
                    return std::nullopt;
                }
                unsigned code = 0;
                for (std::size_t j = 1; j <= 4; ++j) {
                    const char c = inner[i + j];
                    const int digit = c >= '0' && c <= '9'   ? c - '0'
                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
                    if (digit < 0) {
                        return std::nullopt;
                    }
                    code = code * 16U + static_cast<unsigned>(digit);
                }
                if (code >= 0xD800U && code <= 0xDFFFU) {
                    return std::nullopt;
                }
                AppendUtf8(out, code);
                i += 4;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

// The shell's double quotes: a backslash escapes only $ ` " \ and a line end.
std::optional<std::string> shellDouble(std::string_view inner) {
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            return std::nullopt;
        }
        if (inner[i] == '\\' && i + 1 < inner.size() &&
            std::string_view("$`\"\\\n").find(inner[i + 1]) != std::string_view::npos) {
            ++i;
        }
        out.push_back(inner[i]);
    }
    return out;
}

// Quotes that are doubled inside: YAML's '' for ', CSV's "" for ".
std::optional<std::string> doubledQuotes(std::string_view inner, char quote = '\'') {
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == quote) {
            if (i + 1 >= inner.size() || inner[i + 1] != quote) {
                return std::nullopt;
            }
            ++i;
        }
        out.push_back(inner[i]);
    }
    return out;
}

}  // namespace

bool NameLabel(std::string_view label) { return labelled(label, namedOnes.size() - 2, {"name", "key"}); }
bool ValueLabel(std::string_view label) {
    // A change's table names its new value "New" (beside "Old").
    return labelled(label, namedOnes.size(), {"value", "val", "default"}) || normalLabel(label) == "new";
}

bool TurnsAway(std::string_view word) {
    return std::any_of(std::begin(awayWords), std::end(awayWords),
                       [lower = LowerCase(word)](std::string_view away) { return lower == away; });
}

bool TurnsValueAway(std::string_view word) {
    return TurnsAway(word) || std::any_of(std::begin(proseAway), std::end(proseAway),
                                          [lower = LowerCase(word)](std::string_view away) { return lower == away; });
}

std::vector<std::string> KeySpellings(std::string_view property, std::string_view directive) {
    std::vector<std::string> all;
    for (const std::string_view name : {property, directive}) {
        std::string snake(name);
        std::replace(snake.begin(), snake.end(), '-', '_');
        std::string kebab(name);
        std::replace(kebab.begin(), kebab.end(), '_', '-');
        std::string camel;
        std::string upper;
        bool raise = false;
        for (const char c : snake) {
            if (c == '_') {
                raise = true;
                upper.push_back('_');
                continue;
            }
            camel.push_back(raise && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            raise = false;
        }
        // Dotted, as Java's properties write a setting's name: the
        // property's alone, since "access.log" is a file's name too.
        std::string dotted = name == property ? kebab : std::string();
        std::replace(dotted.begin(), dotted.end(), '-', '.');
        // PascalCase, as .NET's, the registry's and PowerShell's names go.
        std::string pascal = camel;
        if (!pascal.empty() && pascal.front() >= 'a' && pascal.front() <= 'z') {
            pascal.front() = static_cast<char>(pascal.front() - 'a' + 'A');
        }
        // Train-Case, as HTTP's headers are named.
        std::string train = pascal.empty() ? std::string() : std::string(1, pascal.front());
        for (std::size_t i = 1; i < pascal.size(); ++i) {
            if (pascal[i] >= 'A' && pascal[i] <= 'Z') {
                train.push_back('-');
            }
            train.push_back(pascal[i]);
        }
        // Words, as a table of a manual writes a setting: "proxy read
        // timeout", "Proxy read timeout", "Proxy Read Timeout".
        // The property's alone, as its dotted spelling.
        std::string words = name != property || kebab.find('-') == std::string::npos ? std::string() : kebab;
        std::replace(words.begin(), words.end(), '-', ' ');
        std::string sentence = words;
        std::string title = words;
        for (std::size_t i = 0; i < title.size(); ++i) {
            if ((i == 0 || title[i - 1] == ' ') && title[i] >= 'a' && title[i] <= 'z') {
                title[i] = static_cast<char>(title[i] - 'a' + 'A');
                if (i == 0) {
                    sentence[i] = title[i];
                }
            }
        }
        for (std::string* spelling :
             {&kebab, &snake, &camel, &pascal, &train, &upper, &dotted, &words, &sentence, &title}) {
            addOnce(all, std::move(*spelling));
        }
    }
    return all;
}

namespace {

bool isName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '/' || c == '-';
}

// Whether a prefix's last word makes the name another setting's: one that
// turns it away ("NO_HSTS", "disableHsts") or names a bound or a past
// value of it ("MAX_...", "oldProxyReadTimeout").
bool turnsAway(std::string_view prefix) {
    prefix = WithoutBlanksAtEnd(prefix, "_./-");
    std::size_t word = prefix.size();
    while (word > 0 && std::string_view("_./-").find(prefix[word - 1]) == std::string_view::npos &&
           !(word < prefix.size() && prefix[word] >= 'A' && prefix[word] <= 'Z' && prefix[word - 1] >= 'a' &&
             prefix[word - 1] <= 'z')) {
        --word;
    }
    const std::string_view last = prefix.substr(word);
    if (TurnsAway(last)) {
        return true;
    }
    return std::any_of(std::begin(otherValues), std::end(otherValues),
                       [&last](std::string_view other) { return LowerCase(last) == other; });
}

// Where the name that holds the key at "at" starts: the key itself, or a
// prefix ending in "_", "." or "/" before it (a variable's, a domain's, a
// path's), itself after the start or anything that is no name (a command,
// "export ", "$env:", "?"). Nothing when the key is part of another name.
std::optional<std::size_t> keyStart(std::string_view text, std::size_t at) {
    // A long option's or a custom property's dashes ("--key=v", "--key: v"),
    // or the one dash of Go's and Java's options ("-key=v").
    for (const std::size_t dashes : {2U, 1U}) {
        if (at >= dashes && text.substr(at - dashes, dashes).find_first_not_of('-') == std::string_view::npos &&
            (at == dashes || !isName(text[at - dashes - 1]))) {
            return at - dashes;
        }
    }
    // A short option's capital glued to the key, as a build tool's and the
    // JVM's properties are set: "-Dkey=v", "-Pkey=v".
    if (at >= 2 && text[at - 2] == '-' && text[at - 1] >= 'A' && text[at - 1] <= 'Z' &&
        (at == 2 || !isName(text[at - 3]))) {
        return at - 2;
    }
    std::size_t start = at;
    // A capital starts a word of its own after a prefix's "-": "X-Key";
    // so does the key after "data-" or "x-", and a camelCase
    // name's word after its first ("nginxProxyReadTimeout").
    const bool capital = at < text.size() && text[at] >= 'A' && text[at] <= 'Z';
    const auto prefixed = [text, at](std::string_view prefix) {
        return at >= prefix.size() && text.substr(at - prefix.size(), prefix.size()) == prefix &&
               (at == prefix.size() || !isName(text[at - prefix.size() - 1]));
    };
    // An element's data attribute, a header's or an extension's "x-".
    const bool data = prefixed("data-") || prefixed("x-");
    const bool camel = capital && at > 0 && text[at - 1] >= 'a' && text[at - 1] <= 'z';
    if (at > 0 && !camel &&
        std::string_view(capital || data ? "_./-" : "_./").find(text[at - 1]) == std::string_view::npos) {
        if (isName(text[at - 1])) {
            return std::nullopt;
        }
    } else {
        while (start > 0 && isName(text[start - 1])) {
            --start;
        }
    }
    if ((start > 0 && isName(text[start - 1])) || turnsAway(text.substr(start, at - start))) {
        return std::nullopt;
    }
    return start;
}

// Where the first key that the text names as a name of its own ends.
std::optional<std::size_t> keyEnd(std::string_view text, const std::vector<std::string>& keys) {
    std::optional<std::size_t> first;
    for (const std::string& key : keys) {
        for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
            const std::size_t end = at + key.size();
            if (keyStart(text, at) && (end == text.size() || !isName(text[end]))) {
                if (!first || end < *first) {
                    first = end;
                }
                break;
            }
        }
    }
    return first;
}

// How lines assign, the longest first: make's, Pascal's and Go's, the
// shell's default (${KEY:-v}), PHP's and Perl's arrows, then the single
// marks of the rest (CSV's "," and ";", a table's "|").
constexpr std::string_view assignments[] = {"::=", ":=", ":-", "?=", "+=", "=>", "->", "=", ":", ",", "|", ";"};

// One literal of a statement: its text with its quotes, where it lies.
struct Literal {
    std::string_view quoted;
    std::size_t begin;
    std::size_t end;
};

// Whether a literal that ends at "end" is glued to what follows it, part
// of a larger word as the shell joins them ('r'${V}, "a"b): no literal of
// its own.
bool gluedAfter(std::string_view text, std::size_t end) {
    return end < text.size() && !isBlank(text[end]) &&
           std::string_view(",;)]}>:=/|&.?!").find(text[end]) == std::string_view::npos;
}

// Where the literal that opens at "begin" closes, past its quote: "..."
// with backslash escapes, '...' with '' or \' inside, `...`. Nothing when
// it does not close before a mark that is no name (an apostrophe in a
// word is no quote).
std::optional<std::size_t> literalEnd(std::string_view text, std::size_t begin) {
    const char quote = text[begin];
    for (std::size_t i = begin + 1; i < text.size(); ++i) {
        if (text[i] == '\\' && quote != '`') {
            ++i;
        } else if (text[i] == quote) {
            if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
                ++i;
                continue;
            }
            // After it, no name: an element's "/>" and a sentence's "." are
            // none.
            const std::string_view after = text.substr(i + 1);
            if (!after.empty() && isName(after.front()) && !after.starts_with("/>") &&
                !(after.front() == '.' && (after.size() == 1 || isBlank(after[1])))) {
                return std::nullopt;
            }
            return i + 1;
        }
    }
    return std::nullopt;
}

// A statement's literals, and its text with each literal's place filled
// with a byte that is no name, no blank and no mark of its syntax (\1).
// untilComment: a comment's mark after a blank ("#", "//", "-- ") ends it.
struct Statement {
    std::vector<Literal> literals;
    std::string plain;
    bool whole = true;  // every quote is a literal's, or an apostrophe
};

// Whether a literal is an object's member's name, as JSON writes it: at a
// line's start or after "{" or ",", a ":" after it ("a ? "b" : "c"" is
// a choice's).
bool memberName(std::string_view plain, const Literal& literal) {
    const std::string_view after = trimmed(plain.substr(literal.end));
    const std::string_view before = trimmed(plain.substr(0, literal.begin));
    const std::size_t line = before.rfind('\n');
    return after.starts_with(':') && !after.starts_with("::") &&
           (before.empty() || before.back() == '{' || before.back() == ',' ||
            (line != std::string_view::npos && trimmed(before.substr(line + 1)).empty()));
}

// Whether a literal lies in an object that names another setting in its
// name's field ({"name": "worker-processes", "value": "4"}): that
// record's.
bool anotherRecords(std::string_view plain, const Literal& literal, const std::vector<Literal>& literals,
                    const std::vector<std::string>& keys) {
    std::size_t open = literal.begin;
    for (int depth = 0; open > 0; --open) {
        const char c = plain[open - 1];
        depth += c == '}' ? 1 : c == '{' ? -1 : 0;
        if (depth < 0) {
            break;
        }
    }
    if (open == 0) {
        return false;
    }
    std::size_t close = literal.end;
    for (int depth = 0; close < plain.size(); ++close) {
        depth += plain[close] == '{' ? 1 : plain[close] == '}' ? -1 : 0;
        if (depth < 0) {
            break;
        }
    }
    // A name's field in the object: a label, ":" or "=", a literal.
    for (const Literal& named : literals) {
        if (named.begin < open || named.end > close || &named == &literal) {
            continue;
        }
        std::string_view before = trimmed(plain.substr(open, named.begin - open));
        if (before.empty() || (before.back() != ':' && before.back() != '=')) {
            continue;
        }
        before = trimmed(before.substr(0, before.size() - 1));
        const std::size_t labelEnd = static_cast<std::size_t>(before.data() - plain.data()) + before.size();
        const auto label = std::find_if(literals.begin(), literals.end(),
                                        [labelEnd](const Literal& each) { return each.end == labelEnd; });
        std::string_view name;
        if (label != literals.end()) {
            name = label->quoted.substr(1, label->quoted.size() - 2);
        } else {
            std::size_t start = before.size();
            while (start > 0 && isName(before[start - 1])) {
                --start;
            }
            name = before.substr(start);
        }
        if (NameLabel(name)) {
            const std::string_view content = named.quoted.substr(1, named.quoted.size() - 2);
            return !keyEnd(content, keys);
        }
    }
    return false;
}

// Whether a literal lies in a group ("(...)", "{...}") that names no key
// while another group of the text names one: that group's row or record
// is the key's ("VALUES ('a', '4'), ('key', 'v')").
bool inGroupOfNoKey(std::string_view text, const Literal& literal, const std::vector<std::string>& keys) {
    const auto groupAt = [text](std::size_t at) -> std::pair<std::size_t, std::size_t> {
        std::size_t open = at;
        for (int depth = 0; open > 0; --open) {
            const char c = text[open - 1];
            depth += c == ')' || c == '}' ? 1 : c == '(' || c == '{' ? -1 : 0;
            if (depth < 0) {
                break;
            }
        }
        std::size_t close = at;
        for (int depth = 0; close < text.size(); ++close) {
            const char c = text[close];
            depth += c == '(' || c == '{' ? 1 : c == ')' || c == '}' ? -1 : 0;
            if (depth < 0) {
                break;
            }
        }
        return {open, close};
    };
    const auto [open, close] = groupAt(literal.begin);
    if (open == 0 || close == text.size() || keyEnd(text.substr(open, close - open), keys)) {
        return false;
    }
    // Another group that names a key.
    for (std::size_t from = 0; from < text.size();) {
        const std::optional<std::size_t> end = keyEnd(text.substr(from), keys);
        if (!end) {
            return false;
        }
        const std::size_t at = from + *end - 1;
        const auto [otherOpen, otherClose] = groupAt(at);
        // Side by side: neither holds the other.
        if (otherOpen > 0 && otherClose < text.size() && (otherClose <= open || otherOpen >= close)) {
            return true;
        }
        from += *end;
    }
    return false;
}

// Whether a literal is the old value of a change: an arrow after it
// ("\"30s\" -> \"60s\"", as a plan shows one).
bool changedFrom(std::string_view plain, const Literal& literal) {
    const std::string_view after = trimmed(plain.substr(literal.end));
    return after.starts_with("->") || after.starts_with("\u2192");
}

// Whether two places of a statement lie in groups side by side ("{...},
// {...}", a row's "(...), (...)"): between them, a bracket closes one
// that was open at the first.
bool inAnotherObject(std::string_view plain, std::size_t one, std::size_t other) {
    // A closing mark that closes nothing ("1) a", "4) v") is no bracket.
    const auto opens = [](char c) { return c == '{' || c == '(' || c == '['; };
    const auto closes = [](char c) { return c == '}' || c == ')' || c == ']'; };
    const std::size_t first = std::min(one, other);
    int open = 0;
    for (const char c : plain.substr(0, first)) {
        open += opens(c) ? 1 : closes(c) && open > 0 ? -1 : 0;
    }
    // One before the next group's opening ("}, {") parts two groups also
    // where a layer took the first one's opening off.
    const auto partsGroups = [plain](std::size_t at) {
        const std::size_t next = plain.find_first_not_of(" \t\r\n,", at + 1);
        return next != std::string_view::npos &&
               plain.substr(at + 1, next - at - 1).find(',') != std::string_view::npos &&
               (plain[next] == '{' || plain[next] == '(' || plain[next] == '[');
    };
    int depth = 0;
    for (std::size_t at = first; at < std::max(one, other); ++at) {
        const char c = plain[at];
        if (opens(c)) {
            ++open;
            ++depth;
        } else if (closes(c) && (open > 0 || partsGroups(at))) {
            open = std::max(open - 1, 0);
            if (--depth < 0) {
                return true;
            }
        }
    }
    return false;
}

// Whether a literal is the value of another member of a record: after a
// label and ":" or "=" that is no key's and no value's ("PRIORITY": "6",
// type="text"), as a record's other fields are.
bool otherMembersValue(std::string_view plain, const Literal& literal, const std::vector<Literal>& literals,
                       const std::vector<std::string>& keys) {
    std::string_view before = trimmed(plain.substr(0, literal.begin));
    if (before.size() < 2 || (before.back() != ':' && before.back() != '=') ||
        std::string_view(":=!<>").find(before[before.size() - 2]) != std::string_view::npos) {
        return false;
    }
    before = trimmed(before.substr(0, before.size() - 1));
    const std::size_t endAt = static_cast<std::size_t>(before.data() - plain.data()) + before.size();
    std::string_view label;
    std::size_t labelAt = endAt;
    if (!before.empty() && before.back() == '\1') {
        const auto quoted =
            std::find_if(literals.begin(), literals.end(), [endAt](const Literal& each) { return each.end == endAt; });
        if (quoted == literals.end()) {
            return false;
        }
        label = quoted->quoted.substr(1, quoted->quoted.size() - 2);
        labelAt = quoted->begin;
    } else {
        while (labelAt > 0 && isName(plain[labelAt - 1]) && plain[labelAt - 1] != '/') {
            --labelAt;
        }
        label = plain.substr(labelAt, endAt - labelAt);
    }
    // The label starts a member: at the start, after a mark that parts
    // members or opens them, or as an attribute inside a tag; a type's
    // word after the key ("key: string = v", "key As String = v") is none.
    const std::string_view prior = trimmed(plain.substr(0, labelAt));
    const std::size_t tag = prior.rfind('<');
    const bool member = prior.empty() || std::string_view("{,([;\n\1").find(prior.back()) != std::string_view::npos ||
                        (labelAt > 0 && isBlank(plain[labelAt - 1]) && tag != std::string_view::npos &&
                         prior.find('>', tag) == std::string_view::npos);
    return member && !label.empty() && !keyEnd(label, keys) && !ValueLabel(label);
}

Statement statementOf(std::string_view text, bool untilComment) {
    Statement statement;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A comment runs to its line's end; the next line is the statement's.
        if (untilComment && i > 0 && isBlank(text[i - 1]) &&
            (c == '#' || text.substr(i).starts_with("// ") || text.substr(i).starts_with("-- "))) {
            const std::size_t end = text.find('\n', i);
            if (end == std::string_view::npos) {
                break;
            }
            // Blanks in its place, so that the plain text keeps the places.
            statement.plain.append(end - i, ' ');
            i = end - 1;
            continue;
        }
        if ((c == '"' || c == '\'' || c == '`') && (i == 0 || !isName(text[i - 1]))) {
            if (const std::optional<std::size_t> end = literalEnd(text, i)) {
                statement.literals.push_back({text.substr(i, *end - i), i, *end});
                statement.plain.append(*end - i, '\1');
                i = *end - 1;
                continue;
            }
        }
        // A quote of no literal, but for an apostrophe inside a word.
        const auto letter = [](char l) { return (l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z'); };
        if ((c == '"' || c == '`' || c == '\'') &&
            !(c == '\'' && i > 0 && i + 1 < text.size() && letter(text[i - 1]) && letter(text[i + 1]))) {
            statement.whole = false;
        }
        statement.plain.push_back(c);
    }
    return statement;
}

// Whether each line of the text is blank or prose: words of letters with
// a sentence's marks, as a mail's greeting or thanks ("Thanks,", "Jo").
bool proseLines(std::string_view text) {
    bool words = false;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            words = true;
        } else if (std::string_view(" \t\r\n,.!?;:'-").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return words || trimmed(text).find_first_not_of("\r\n") == std::string_view::npos;
}

// Whether each line of the text that is not blank sets something of its
// own, as a file of settings goes on after the value's line: a label
// and ":" or "=" ("worker_connections: 1024", "- PORT=80"), or an
// instruction's word and its arguments ("EXPOSE 80", "exec nginx"); a
// closing bracket, a comment. A value alone ("60s") may be the value's
// own line.
bool settingLines(std::string_view text) {
    bool any = false;
    std::size_t owner = std::string_view::npos;  // the indent of the last setting's line
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view raw = text.substr(begin, end - begin);
        std::string_view line = trimmed(raw);
        begin = end + 1;
        // A setting's own lines under it: more indented, or its list's items.
        const std::size_t indent = raw.find_first_not_of(" \t");
        if (owner != std::string_view::npos && indent != std::string_view::npos &&
            (indent > owner || (indent == owner && line.starts_with("- ")))) {
            continue;
        }
        if (line.ends_with('\r')) {
            line = trimmed(line.substr(0, line.size() - 1));
        }
        if (line.empty() || line.find_first_not_of("}])") == std::string_view::npos || line.starts_with('#') ||
            line.starts_with("//")) {
            continue;
        }
        if (line.starts_with("- ")) {
            line = trimmed(line.substr(2));
        }
        std::size_t label = 0;
        while (label < line.size() && isName(line[label]) && line[label] != '/') {
            ++label;
        }
        if (label == 0 || !((line[0] >= 'a' && line[0] <= 'z') || (line[0] >= 'A' && line[0] <= 'Z'))) {
            return false;
        }
        const std::string_view after = line.substr(label);
        const bool assigns = !after.empty() && (after.front() == ':' || after.front() == '=');
        const bool instruction = !after.empty() && isBlank(after.front()) && !trimmed(after).empty();
        if (!assigns && !instruction) {
            return false;
        }
        any = true;
        owner = indent;
    }
    return any;
}

// What comes before the first "," of a text that a record's next member
// follows ("60s, Retries = 3": a label, then ":" or "="), where it holds
// no mark of a setting of its own (":", "=", ",", a quote, a bracket):
// "syslog:server=h, tag=x" keeps its parameters.
std::optional<std::string_view> beforeNextMember(std::string_view rest) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view head = trimmed(rest.substr(0, comma));
    if (head.empty() || head.find_first_of(":=\"'`()[]{}<>") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view next = trimmed(rest.substr(comma + 1));
    std::size_t label = 0;
    while (label < next.size() && isName(next[label]) && next[label] != '/' && next[label] != '.') {
        ++label;
    }
    if (label == 0 || !((next[0] >= 'a' && next[0] <= 'z') || (next[0] >= 'A' && next[0] <= 'Z'))) {
        return std::nullopt;
    }
    next = trimmed(next.substr(label));
    if (next.empty() || (next.front() != ':' && next.front() != '=') || next.starts_with("::") ||
        next.starts_with("==")) {
        return std::nullopt;
    }
    return head;
}

}  // namespace

bool PathToKey(std::string_view text, const std::vector<std::string>& keys) {
    return text.find_first_of(" \t") == std::string_view::npos &&
           std::any_of(keys.begin(), keys.end(), [text](const std::string& key) {
               return text.size() > key.size() + 1 && text.ends_with(key) &&
                      (text[text.size() - key.size() - 1] == '/' || text[text.size() - key.size() - 1] == '.');
           });
}

bool NamesKey(std::string_view text, const std::vector<std::string>& keys) { return keyEnd(text, keys).has_value(); }

std::optional<std::size_t> KeyEnd(std::string_view text, const std::vector<std::string>& keys) {
    return keyEnd(text, keys);
}

std::vector<std::string> KeyedReadings(std::string_view text, const std::vector<std::string>& keys) {
    std::vector<std::string> readings;
    std::size_t settings = 0;  // the assignments' readings come first
    text = trimmed(text);
    // One member of an object, "{"key": value}", as JSON or YAML's flow;
    // one row of a table, "| key | value |".
    for (const auto& [open, close] : {std::pair{'{', '}'}, std::pair{'|', '|'}}) {
        if (text.size() > 2 && text.front() == open && text.back() == close) {
            text = trimmed(text.substr(1, text.size() - 2));
        }
    }
    const std::vector<Literal> literals = statementOf(text, false).literals;
    for (const std::string& key : keys) {
        for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
            const std::optional<std::size_t> start = keyStart(text, at);
            const std::string_view next = text.substr(at + key.size());
            if (!start || (!next.empty() && isName(next.front()) && !next.starts_with("->"))) {
                continue;  // part of another name
            }
            // A diff's removed line ("-key: 30s" beside "+key: 60s") sets
            // what was.
            if (*start > 0 && text[*start - 1] == '-' && (*start == 1 || text[*start - 2] == '\n') &&
                text.find("\n+") != std::string_view::npos) {
                continue;
            }
            // Inside a literal that holds more than the key: the line is
            // the literal's text ("--extra-vars \"key=v\""), to be read
            // whole.
            const auto inside = std::find_if(literals.begin(), literals.end(), [at, &key](const Literal& literal) {
                return literal.begin < at && at + key.size() < literal.end &&
                       !(literal.begin + 1 == at && at + key.size() + 1 == literal.end);
            });
            if (inside != literals.end() && gluedAfter(text, inside->end)) {
                continue;
            }
            if (inside != literals.end()) {
                if (inside->begin + 1 != *start || text[at + key.size()] != inside->quoted.front()) {
                    if (inside->quoted.front() == '`') {
                        readings.emplace_back(inside->quoted.substr(1, inside->quoted.size() - 2));
                    }
                    std::vector<std::string> unquoted = Unquoted(inside->quoted);
                    readings.insert(readings.end(), std::make_move_iterator(unquoted.begin()),
                                    std::make_move_iterator(unquoted.end()));
                    break;
                }
            }
            char quote = 0;
            if (*start > 0 && (text[*start - 1] == '"' || text[*start - 1] == '\'')) {
                quote = text[*start - 1];
            }
            std::string_view rest = text.substr(at + key.size());
            // A quote before the key closes after it, or the key was quoted
            // text of another setting's value.
            if (quote != 0) {
                if (!rest.starts_with(quote)) {
                    continue;
                }
                rest.remove_prefix(1);
            }
            // A subscript's brackets around the key, as PHP's and Julia's
            // write an entry: ["key"] => v, [key] => v.
            std::size_t outside = *start - (quote != 0 ? 1 : 0);
            if (outside > 0 && text[outside - 1] == '[' && rest.starts_with(']')) {
                rest.remove_prefix(1);
                --outside;
            }
            const std::string_view gap = rest.substr(0, rest.find_first_not_of(" \t"));
            rest = rest.substr(gap.size());
            const std::string_view* assignment =
                std::find_if(std::begin(assignments), std::end(assignments),
                             [rest](std::string_view mark) { return rest.starts_with(mark); });
            // CSV's ";" parts a row's first field: elsewhere a ";" ends a
            // statement ("... WHERE name = 'key';").
            if (assignment != std::end(assignments) && *assignment == ";" && *start != (quote != 0 ? 1U : 0U)) {
                continue;
            }
            if (assignment != std::end(assignments)) {
                // "key =v": the mark glued to the value after a blank may be
                // the value's own (=v= as Org writes it), as a directive reads.
                const std::string_view after = rest.substr(assignment->size());
                if (!gap.empty() && !after.empty() && !isBlank(after.front()) &&
                    (*start == 0 || isBlank(text[*start - 1]))) {
                    addOnce(readings, std::string(rest));
                    // Closed by the same mark ("key =v="), it is Org's: no
                    // assignment of "v=".
                    if (*assignment == "=" && after.size() > 1 && after.ends_with('=')) {
                        continue;
                    }
                }
                rest = trimmed(after);
                // The key's "=" written as quoted-printable's escape of it
                // ("key=3Dv"): the text is the encoding's to read.
                if (*assignment == "=" && gap.empty() && rest.starts_with("3D")) {
                    continue;
                }
            } else if (gap.empty() || key.find(' ') != std::string::npos) {
                continue;  // the key runs on: another name; words take a mark
            } else {
                // A blank parts a key and its value only as a directive or
                // ENV writes them: a word of its own, no path or domain.
                const std::string_view prefix = text.substr(*start, at - *start);
                if ((*start > 0 && text[*start - 1] != ' ') || prefix.find_first_of("./") != std::string_view::npos) {
                    continue;
                }
            }
            // A member's "," after it, as JSON and YAML's flow write them,
            // and the brackets that close what opened before the key, the
            // innermost first: "nginx: {key: v}", "[key: 'v']".
            if (rest.ends_with(',')) {
                rest = trimmed(rest.substr(0, rest.size() - 1));
            }
            std::string opened;
            for (const char c : text.substr(0, outside)) {
                if (c == '{' || c == '[' || c == '(') {
                    opened.push_back(c);
                } else if ((c == '}' || c == ']' || c == ')') && !opened.empty()) {
                    opened.pop_back();
                }
            }
            // A bracket closes on a line of its own too ("v\n  }\n}").
            const auto closing = [](std::string_view part) { return WithoutBlanksAtEnd(part, " \t\r\n"); };
            while (!opened.empty()) {
                const char close = opened.back() == '{' ? '}' : opened.back() == '[' ? ']' : ')';
                opened.pop_back();
                if (!closing(rest).ends_with(close)) {
                    break;
                }
                rest = closing(rest);
                rest = closing(rest.substr(0, rest.size() - 1));
                if (rest.ends_with(',')) {
                    rest = closing(rest.substr(0, rest.size() - 1));
                }
            }
            // The run of an inline mark that opened right before the key
            // closes at the end: "=key=v=", "*key: v*".
            const std::size_t marked = *start == 0 ? 0 : text.find_last_not_of(text[*start - 1], *start - 1) + 1;
            const std::string_view run = text.substr(marked, *start - marked);
            if (!run.empty() && run.size() <= 3 &&
                std::string_view("*_~=+@^`").find(run.front()) != std::string_view::npos && rest.size() > run.size() &&
                rest.ends_with(run)) {
                rest = trimmed(rest.substr(0, rest.size() - run.size()));
            }
            // Each place a key stands may start the line: "A ?= =key = v=".
            // Marks alone after the key set nothing ("key: =").
            if (rest.find_first_not_of("=:?!+<>|,-") != std::string_view::npos) {
                readings.insert(readings.begin() + static_cast<std::ptrdiff_t>(settings), std::string(rest));
                ++settings;
                // The next member of a record after it ("v, retries = 3"):
                // the value ends at the ",", also where it is written bare.
                if (const std::optional<std::string_view> member = beforeNextMember(rest)) {
                    readings.insert(readings.begin() + static_cast<std::ptrdiff_t>(settings), std::string(*member));
                    ++settings;
                }
                // A command's option's value, after a blank, ends at the
                // next option ("--key v --port 8080").
                if (text[*start] == '-' && assignment == std::end(assignments)) {
                    for (std::size_t dash = rest.find(" -"); dash != std::string_view::npos;
                         dash = rest.find(" -", dash + 1)) {
                        const std::size_t name = dash + (dash + 2 < rest.size() && rest[dash + 2] == '-' ? 3 : 2);
                        if (name < rest.size() &&
                            ((rest[name] >= 'a' && rest[name] <= 'z') || (rest[name] >= 'A' && rest[name] <= 'Z'))) {
                            readings.insert(readings.begin() + static_cast<std::ptrdiff_t>(settings),
                                            std::string(trimmed(rest.substr(0, dash))));
                            ++settings;
                            break;
                        }
                    }
                }
                // A line's syntax ends the value at its line's end where the
                // lines after it are prose or blank ("v\n\nThanks,\nJo"); a
                // line of another kind may be the value's own.
                const std::size_t end = rest.find('\n');
                const std::string_view line = trimmed(rest.substr(0, end));
                if (end != std::string_view::npos &&
                    (proseLines(rest.substr(end + 1)) || settingLines(rest.substr(end + 1))) &&
                    line.find_first_not_of("=:?!+<>|,-") != std::string_view::npos) {
                    readings.insert(readings.begin() + static_cast<std::ptrdiff_t>(settings), std::string(line));
                    ++settings;
                }
            }
            break;
        }
    }
    // The same reading once, the first place's first.
    std::vector<std::string> once;
    for (std::string& reading : readings) {
        addOnce(once, std::move(reading));
    }
    return once;
}

std::optional<std::string> WithoutKey(std::string_view text, const std::vector<std::string>& keys) {
    std::vector<std::string> readings = KeyedReadings(text, keys);
    if (readings.empty()) {
        return std::nullopt;
    }
    return std::move(readings.front());
}

bool SetsNothing(std::string_view text, const std::vector<std::string>& keys) {
    // The marks after the key, as many as there are: "key: =".
    std::string_view line = trimmed(text);
    bool marked = false;
    for (;;) {
        const std::string_view* assignment =
            std::find_if(std::begin(assignments), std::end(assignments),
                         [line](std::string_view mark) { return line.ends_with(mark); });
        if (assignment == std::end(assignments)) {
            break;
        }
        line = trimmed(line.substr(0, line.size() - assignment->size()));
        marked = true;
    }
    // A key's name alone sets nothing either: what is left of "key: v"
    // when the value was the part taken away.
    if (!marked) {
        // A flag's dashes before it too ("--key"), or a word's prefix
        // ("NGINX_KEY", "X-Key"); not a path's ("/var/log/key").
        for (std::size_t dash = 0; dash < 2 && line.starts_with('-'); ++dash) {
            line.remove_prefix(1);
        }
        return std::any_of(keys.begin(), keys.end(), [line](const std::string& key) {
            if (!line.ends_with(key)) {
                return false;
            }
            const std::string_view prefix = line.substr(0, line.size() - key.size());
            return prefix.empty() || ((prefix.back() == '_' || prefix.back() == '-') &&
                                      std::all_of(prefix.begin(), prefix.end() - 1, [](char c) {
                                          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                                      }));
        });
    }
    // A flag's dashes before a marked key too ("--key:").
    return std::any_of(keys.begin(), keys.end(), [line](const std::string& key) {
        return (line.ends_with(key) && keyStart(line, line.size() - key.size()).has_value()) ||
               (line.starts_with('-') && line.substr(1) == key) || (line.starts_with("--") && line.substr(2) == key);
    });
}

std::vector<std::string> StatementLiterals(std::string_view text, const std::vector<std::string>& keys) {
    const auto [literals, plain, whole] = statementOf(text, true);
    std::vector<std::string> readings;
    // A statement with a quote of no literal (cut inside one by a
    // comment's mark that was the literal's, or quoted by other hands) is
    // not understood.
    if (!whole) {
        return readings;
    }
    // Where the key is named: in the statement's own words, else as the
    // whole of a literal or inside one (a struct's tag).
    std::optional<std::size_t> after = keyEnd(plain, keys);
    // An inline mark right before the key ("=key v=") closes after the value.
    char mark = 0;
    const std::string_view statementText = plain;  // a binding, which no lambda captures
    const auto named = std::find_if(keys.begin(), keys.end(), [&after, statementText](const std::string& key) {
        return after && *after >= key.size() && statementText.substr(*after - key.size(), key.size()) == key;
    });
    if (named != keys.end()) {
        const std::size_t start = *after - named->size();
        if (start > 0 && std::string_view("*_~=+@^").find(plain[start - 1]) != std::string_view::npos) {
            mark = plain[start - 1];
        }
    }
    const Literal* naming = nullptr;
    for (const Literal& literal : literals) {
        if (keyEnd(literal.quoted.substr(1, literal.quoted.size() - 2), keys)) {
            naming = &literal;
            if (!after || literal.end < *after) {
                after = literal.end;
            }
        }
    }
    if (!after) {
        // Words that name no key: a sentence, whose quoted words are each
        // what it may mean ("set it to "60s" and reload").
        // No sentence assigns, nor is it markup.
        if (plain.find_first_of(" \t") != std::string::npos && plain.find_first_of("=<>{}[]|") == std::string::npos) {
            // A literal of another member's label is that member's where
            // one is left whose key was cut away ("v" use-gzip: "true").
            // Bindings that a lambda can capture.
            const std::string_view sentence = plain;
            const std::vector<Literal>& all = literals;
            const bool unlabelled =
                std::any_of(all.begin(), all.end(), [sentence, &all, &keys](const Literal& literal) {
                    return !memberName(sentence, literal) && !otherMembersValue(sentence, literal, all, keys);
                });
            for (const Literal& literal : literals) {
                if (memberName(plain, literal) || (unlabelled && otherMembersValue(plain, literal, literals, keys))) {
                    continue;
                }
                for (std::string& reading : Unquoted(literal.quoted)) {
                    addOnce(readings, std::move(reading));
                }
            }
        }
        return readings;
    }
    for (const Literal& literal : literals) {
        if (&literal == naming || keyEnd(literal.quoted.substr(1, literal.quoted.size() - 2), keys)) {
            continue;
        }
        if (gluedAfter(plain, literal.end) || memberName(plain, literal) ||
            otherMembersValue(plain, literal, literals, keys) || inAnotherObject(plain, *after, literal.begin) ||
            changedFrom(plain, literal) || anotherRecords(plain, literal, literals, keys) ||
            inGroupOfNoKey(text, literal, keys)) {
            continue;
        }
        if (literal.quoted.front() == '`') {
            addOnce(readings, std::string(literal.quoted.substr(1, literal.quoted.size() - 2)));
        }
        for (std::string& reading : Unquoted(literal.quoted)) {
            addOnce(readings, std::move(reading));
        }
    }
    // The word is the value only where no literal (the key's own, as a
    // struct's tag) comes after the key.
    if (!literals.empty() && !(literals.size() == 1 && naming != nullptr && naming->end <= *after)) {
        return readings;
    }
    // No literal holds it: the one word after the key that is more than
    // marks of the statement's syntax (an assignment, a bracket, its ";").
    std::vector<std::string_view> words;
    std::string_view rest = std::string_view(plain).substr(*after);
    // The key is a word of its own there: a blank or an assignment after it
    // ("::" is a cast's or a scope's, no assignment).
    if (rest.empty() || rest.starts_with("::") ||
        (!isBlank(rest.front()) && std::none_of(std::begin(assignments), std::end(assignments),
                                                [rest](std::string_view mark) { return rest.starts_with(mark); }))) {
        return readings;
    }
    while (!(rest = trimmed(rest)).empty()) {
        std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
        rest.remove_prefix(word.size());
        // An assignment's mark before it, a statement's ";" after it.
        word.remove_prefix(std::min(word.find_first_not_of("=:?!+<>|&~,;"), word.size()));
        while (!word.empty() && (word.back() == ';' || word.back() == ',')) {
            word.remove_suffix(1);
        }
        // A word of marks alone is the syntax's, or a sentence's.
        if (std::any_of(word.begin(), word.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' ||
                       c == '/' || (static_cast<unsigned char>(c) & 0x80U) != 0;
            })) {
            words.push_back(word);
        }
    }
    if (words.size() == 1) {
        std::string_view word = words.front();
        while (mark != 0 && word.size() > 1 && word.back() == mark) {
            word.remove_suffix(1);
        }
        addOnce(readings, std::string(word));
    }
    return readings;
}

std::vector<std::string> Unquoted(std::string_view text) {
    std::vector<std::string> readings;
    // A spreadsheet's formula of one text: ="v".
    if (text.starts_with("=\"")) {
        text.remove_prefix(1);
    }
    // A spreadsheet's mark of a cell kept as text: 'v, with no other "'".
    if (text.size() > 1 && text.front() == '\'' && text.find('\'', 1) == std::string_view::npos) {
        readings.emplace_back(text.substr(1));
        return readings;
    }
    if (text.size() < 2 || text.front() != text.back()) {
        return readings;
    }
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (text.front() == '"') {
        // JSON's and YAML's, the shell's, CSV's and spreadsheets' ("" for ").
        for (const std::optional<std::string>& reading :
             {jsonString(inner), shellDouble(inner),
              inner.find("\"\"") != std::string_view::npos ? doubledQuotes(inner, '"') : std::nullopt}) {
            if (reading) {
                addOnce(readings, *reading);
            }
        }
    } else if (text.front() == '\'') {
        if (const std::optional<std::string> yaml = doubledQuotes(inner)) {
            addOnce(readings, *yaml);
        }
        // The shell's single quotes hold every byte but "'".
        if (inner.find('\'') == std::string_view::npos) {
            addOnce(readings, std::string(inner));
        }
    }
    return readings;
}

std::optional<std::string> WithoutNodeProperties(std::string_view text) {
    // An anchor ("&name") or a tag ("!name", "!!str", "!ruby/sym"), each a
    // word of a name's characters before the node; "&quot;" is no anchor.
    std::string_view rest = text;
    while ((rest.starts_with('&') || rest.starts_with('!')) && rest.size() > 1 && !isBlank(rest[1])) {
        const std::size_t blank = rest.find_first_of(" \t");
        if (blank == std::string_view::npos ||
            !std::all_of(rest.begin() + 1, rest.begin() + static_cast<std::ptrdiff_t>(blank),
                         [](char c) { return isName(c) || c == '!' || c == ':'; })) {
            return std::nullopt;
        }
        rest = trimmed(rest.substr(blank));
    }
    if (rest.size() == text.size() || rest.empty()) {
        return std::nullopt;
    }
    return std::string(rest);
}

std::vector<std::string> CommandArguments(std::string_view text, const std::vector<std::string>& keys) {
    // The words as the shell splits them, its quotes and escapes read.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                word.push_back(c);
            }
        } else if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else if (c == '\\' && i + 1 < text.size() &&
                       std::string_view("$`\"\\").find(text[i + 1]) != std::string_view::npos) {
                word.push_back(text[++i]);
            } else {
                word.push_back(c);
            }
        } else if (isBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else if (std::string_view("<>|;&()").find(c) != std::string_view::npos) {
            // A redirection, a pipe, another command: more than one
            // command's words, not read here.
            return {};
        } else {
            inWord = true;
            if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '\\' && i + 1 < text.size()) {
                word.push_back(text[++i]);
            } else {
                word.push_back(c);
            }
        }
    }
    std::vector<std::string> readings;
    if (quote != 0) {
        return readings;
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    // A command's name: a word of a name's characters, no option's or a
    // list's "-" first, and no key. Words that end a sentence ("Thanks!",
    // "ok?") are prose's, no command's.
    if (words.size() < 2 || words[0].front() == '-' || !std::all_of(words[0].begin(), words[0].end(), isName) ||
        std::find(keys.begin(), keys.end(), words[0]) != keys.end() ||
        std::any_of(words.begin(), words.end(), [](const std::string& each) {
            return !each.empty() && (each.back() == '!' || each.back() == '?');
        })) {
        return readings;
    }
    // A word of an assignment's mark alone ("key = v") is a file's syntax,
    // no command's.
    if (std::any_of(words.begin(), words.end(), [](const std::string& each) { return each == "=" || each == ":"; })) {
        return readings;
    }
    // A command that prints its words sets nothing with them.
    constexpr std::array<std::string_view, 4> printing{"echo", "printf", "print", "puts"};
    if (std::find(printing.begin(), printing.end(), words[0]) != printing.end()) {
        return readings;
    }
    // A sentence's end before a capital ("$remote_addr. Thanks").
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].ends_with('.') && !words[i + 1].empty() && words[i + 1].front() >= 'A' &&
            words[i + 1].front() <= 'Z') {
            return readings;
        }
    }
    // After the command's name: a line that starts with the key is a
    // setting's, whose value may hold blanks ("key=90 seconds").
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& each = words[i];
        const std::size_t equals = each.find('=');
        // The "=" as quoted-printable's escape of it ("KEY=3Dv") is the
        // encoding's.
        if (equals == std::string::npos || equals + 1 == each.size() ||
            std::string_view(each).substr(equals + 1).starts_with("3D")) {
            continue;
        }
        const std::string_view name = std::string_view(each).substr(0, equals);
        if (!std::all_of(name.begin(), name.end(), isName)) {
            continue;
        }
        if (std::any_of(keys.begin(), keys.end(), [name](const std::string& key) {
                return key.find(' ') == std::string::npos && name.ends_with(key) &&
                       keyStart(name, name.size() - key.size()).has_value();
            })) {
            addOnce(readings, each.substr(equals + 1));
        }
    }
    return readings;
}

std::vector<std::string> FormFields(std::string_view text, const std::vector<std::string>& keys) {
    std::vector<std::string> readings;
    // A URL's query after its "?", or a form's fields alone.
    if (const std::size_t query = text.find('?'); query != std::string_view::npos) {
        text = text.substr(query + 1);
    }
    if (text.find('&') == std::string_view::npos || text.find_first_of(" \t") != std::string_view::npos) {
        return readings;
    }
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view field = text.substr(start, end - start);
        const std::size_t equals = field.find('=');
        if (equals != std::string_view::npos && equals + 1 < field.size() &&
            std::find(keys.begin(), keys.end(), field.substr(0, equals)) != keys.end()) {
            // The form's "+" for a blank; its "%XX" is percent-encoding's,
            // read by its own layer.
            std::string value(field.substr(equals + 1));
            std::replace(value.begin(), value.end(), '+', ' ');
            addOnce(readings, std::move(value));
        }
        start = end + 1;
    }
    return readings;
}

std::optional<std::string> WithoutCommentLines(std::string_view text) {
    // A line of a comment in the syntax of a file: "#", "//", ";".
    std::string out;
    bool dropped = false;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const std::string_view words = trimmed(line);
        if (words.starts_with('#') || words.starts_with("//") || words.starts_with(';')) {
            dropped = true;
        } else if (!words.empty()) {
            out.append(out.empty() ? "" : "\n").append(line);
        }
        start = end + 1;
    }
    if (!dropped || out.empty()) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> VariableDefault(std::string_view text) {
    // ${NAME:-v}, ${NAME:=v}: the shell's, compose's. Not ${NAME-v}: to
    // nginx "${remote-addr}" is a variable's name cut short.
    if (!text.starts_with("${") || !text.ends_with('}')) {
        return std::nullopt;
    }
    const std::string_view inner = text.substr(2, text.size() - 3);
    std::size_t name = 0;
    while (name < inner.size() &&
           (isName(inner[name]) && inner[name] != '.' && inner[name] != '/' && inner[name] != '-')) {
        ++name;
    }
    if (name == 0 || name == inner.size()) {
        return std::nullopt;
    }
    std::string_view rest = inner.substr(name);
    for (const std::string_view mark : {std::string_view(":-"), std::string_view(":=")}) {
        if (rest.starts_with(mark) && rest.size() > mark.size() &&
            rest.substr(mark.size()).find_first_of("${}") == std::string_view::npos) {
            return std::string(rest.substr(mark.size()));
        }
    }
    return std::nullopt;
}

std::optional<std::string> WithoutDumpType(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || text.find(')') < open) {
        return std::nullopt;
    }
    const std::string_view type = text.substr(0, open);
    const std::size_t close = text.find(')', open);
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    // string(N) "v": the length said is the text's, in bytes.
    if (type == "string") {
        const std::string_view literal = trimmed(text.substr(close + 1));
        if (inside.empty() || inside.size() > 6 ||
            !std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            literal.size() < 2 || literal.front() != '"' || literal.back() != '"' ||
            std::stoul(std::string(inside)) != literal.size() - 2) {
            return std::nullopt;
        }
        return std::string(literal.substr(1, literal.size() - 2));
    }
    // int(v), float(v), bool(v): the value alone inside.
    if ((type == "int" || type == "float" || type == "bool") && close == text.size() - 1 && !inside.empty() &&
        inside.find_first_of(" \t()") == std::string_view::npos) {
        return std::string(inside);
    }
    return std::nullopt;
}

std::optional<std::string> WithoutLiteralMarks(std::string_view text) {
    for (const std::string_view prefix : {"R\"", "LR\"", "uR\"", "UR\"", "u8R\""}) {
        if (!text.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = text.substr(prefix.size());
        const std::size_t paren = rest.find('(');
        if (paren == std::string_view::npos || paren > 16) {
            continue;
        }
        std::string close(1, ')');
        close.append(rest.substr(0, paren)).push_back('"');
        if (rest.size() >= paren + 1 + close.size() && rest.ends_with(close)) {
            return std::string(rest.substr(paren + 1, rest.size() - paren - 1 - close.size()));
        }
    }
    // A raw string: Rust's r"v", r#"v"#, br#"v"#; Python's r'v', rb"v".
    std::size_t letters = 0;
    bool rawMark = false;
    while (letters < 2 && letters < text.size() &&
           std::string_view("bBrR").find(text[letters]) != std::string_view::npos) {
        rawMark = rawMark || text[letters] == 'r' || text[letters] == 'R';
        ++letters;
    }
    if (rawMark) {
        const std::string_view raw = text.substr(letters);
        std::size_t hashes = 0;
        while (hashes < raw.size() && raw[hashes] == '#') {
            ++hashes;
        }
        const char quote = hashes < raw.size() ? raw[hashes] : '\0';
        if (quote == '"' || (quote == '\'' && hashes == 0)) {
            std::string close(hashes + 1, '#');
            close.front() = quote;
            if (raw.size() >= 2 * close.size() && raw.ends_with(close)) {
                const std::string_view body = raw.substr(close.size(), raw.size() - 2 * close.size());
                if (body.find(close) == std::string_view::npos) {
                    return std::string(body);
                }
            }
        }
    }
    // A quoted literal's prefix (bytes, Unicode, national characters,
    // escapes: b'v', u"v", u8"v", L"v", N'v', E'v'), a cast after it
    // ('v'::text); the quotes stay for the syntax that reads them.
    std::string_view literal = text;
    for (const std::string_view prefix : {"u8", "b", "B", "u", "U", "L", "N", "E", "e"}) {
        if (literal.size() > prefix.size() && literal.starts_with(prefix) &&
            (literal[prefix.size()] == '\'' || literal[prefix.size()] == '"')) {
            literal.remove_prefix(prefix.size());
            break;
        }
    }
    if (const std::size_t cast = literal.rfind("::"); cast != std::string_view::npos && cast > 1) {
        const std::string_view type = literal.substr(cast + 2);
        const bool named = !type.empty() && std::all_of(type.begin(), type.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (named) {
            literal = literal.substr(0, cast);
        }
    }
    if (literal == text || literal.size() < 2) {
        return std::nullopt;
    }
    const char quote = literal.front();
    if ((quote != '\'' && quote != '"') || literal.back() != quote) {
        return std::nullopt;
    }
    return std::string(literal);
}

}  // namespace check
