#include "check/grammar/pasted.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "check/grammar/blanks.h"
#include "check/grammar/numbers.h"
#include "check/grammar/pasted_glued.h"
#include "check/grammar/pasted_markup.h"
#include "check/grammar/pasted_records.h"
#include "check/grammar/pasted_settings.h"
#include "check/grammar/pasted_terminal.h"
#include "check/grammar/pasted_text.h"
#include "check/grammar/pasted_units.h"
#include "check/grammar/tokens.h"

namespace check {
namespace {

// Enough for every order of the layers of one value; a value of no such
// kind stops long before.
constexpr std::size_t maxReadings = 512;

using nginx_vhosts::PlaceKind;

constexpr std::string_view blanks = " \t\r\n";
bool isBlank(char c) { return blanks.find(c) != std::string_view::npos; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view trimmed(std::string_view text) { return WithoutBlanksAround(text, blanks); }

// "&name;" or "&#N;" at the end of the text.
bool endsReference(std::string_view text) {
    const std::size_t amp = text.rfind('&');
    if (amp == std::string_view::npos || amp + 2 >= text.size()) {
        return false;
    }
    const std::string_view name = text.substr(amp + 1, text.size() - amp - 2);
    return std::all_of(name.begin(), name.end(), [](char c) { return isLetter(c) || isDigit(c) || c == '#'; }) &&
           WithoutCharacterReferences(text.substr(amp)).has_value();
}

// The ";" at the end, as often as it is there, and a comment after it.
std::string_view withoutEnd(std::string_view value) {
    // A comment: "#" after a blank, to the end, on the last line (it ends
    // at its line's end: what follows is no part of it).
    for (std::size_t at = value.find('#'); at != std::string_view::npos; at = value.find('#', at + 1)) {
        if (at > 0 && isBlank(value[at - 1]) && value.find('\n', at) == std::string_view::npos) {
            value = trimmed(value.substr(0, at));
            break;
        }
    }
    // Not the ";" that ends a character reference: it is the reference's.
    while (value.ends_with(';') && !endsReference(value)) {
        value = trimmed(value.substr(0, value.size() - 1));
    }
    return value;
}

// Quotes around the whole value, as a configuration or a shell writes
// them: "...", '...', \"...\".
std::string_view withoutQuotes(std::string_view value) {
    for (const std::string_view quote : {std::string_view("\\\""), std::string_view("\""), std::string_view("'")}) {
        if (value.size() >= 2 * quote.size() && value.starts_with(quote) && value.ends_with(quote)) {
            const std::string_view inner = value.substr(quote.size(), value.size() - 2 * quote.size());
            if (inner.find(quote) == std::string_view::npos) {
                return inner;
            }
        }
    }
    return value;
}

// A number and its unit with a blank between: "90 sec", "10 MB".
std::optional<std::string> joinedUnit(std::string_view value) {
    const std::size_t blank = value.find(' ');
    if (blank == std::string_view::npos || blank == 0 || !isDigit(value[blank - 1])) {
        return std::nullopt;
    }
    const std::string_view number = value.substr(0, blank);
    const std::string_view unit = trimmed(value.substr(blank));
    if (!std::all_of(number.begin(), number.end(), isDigit) || unit.empty() ||
        !std::all_of(unit.begin(), unit.end(), isLetter)) {
        return std::nullopt;
    }
    return std::string(number).append(unit);
}

// delta-seconds as people write them: with thousands separators, in days,
// or inside the header's own text ("max-age=N; includeSubDomains",
// "Strict-Transport-Security: max-age=N", max-age="N").
std::optional<std::string> seconds(std::string_view value) {
    for (const std::string_view header : {std::string_view("Strict-Transport-Security:")}) {
        if (value.size() >= header.size() && std::equal(header.begin(), header.end(), value.begin(),
                                                        [](char a, char b) { return (a | 0x20) == (b | 0x20); })) {
            value = trimmed(value.substr(header.size()));
        }
    }
    if (value.starts_with("max-age=")) {
        value = value.substr(8);
        value = trimmed(value.substr(0, value.find(';')));
        value = withoutQuotes(value);
    }
    // Thousands separators: groups of three digits after the first.
    std::size_t i = 0;
    std::string digits;
    while (i < value.size() && isDigit(value[i])) {
        digits.push_back(value[i++]);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    if (digits.size() <= 3 && i < value.size() && std::string_view(",_ .").find(value[i]) != std::string_view::npos) {
        const char separator = value[i];
        std::string grouped = digits;
        std::size_t j = i;
        while (j < value.size() && value[j] == separator) {
            const std::string_view group = value.substr(j + 1, 3);
            if (group.size() != 3 || !std::all_of(group.begin(), group.end(), isDigit) ||
                (j + 4 < value.size() && isDigit(value[j + 4]))) {
                break;
            }
            grouped.append(group);
            j += 4;
        }
        if (j > i) {
            digits = grouped;
            i = j;
        }
    }
    if (digits.size() > 12) {
        return std::nullopt;
    }
    const std::string_view unit = trimmed(value.substr(i));
    if (unit.empty()) {
        return digits;
    }
    // Days: the one unit of a year that has one length.
    if (unit == "d" || unit == "day" || unit == "days") {
        return std::to_string(std::stoull(digits) * 86400ULL);
    }
    if (unit == "s" || unit == "sec" || unit == "secs" || unit == "seconds") {
        return digits;
    }
    return std::nullopt;
}

// A syslog target written loosely: "syslog:10.0.0.1" for
// "syslog:server=10.0.0.1", blanks after "syslog:" or a comma.
std::optional<std::string> syslogTarget(std::string_view value) {
    if (!value.starts_with("syslog:")) {
        return std::nullopt;
    }
    // Blanks after "syslog:" and after each comma go; what follows the
    // next blank (a level) stays after the target.
    std::string joined;
    const std::string_view rest = trimmed(value.substr(7));
    for (std::size_t i = 0; i < rest.size(); ++i) {
        joined.push_back(rest[i]);
        if (rest[i] == ',') {
            while (i + 1 < rest.size() && isBlank(rest[i + 1])) {
                ++i;
            }
        }
    }
    const std::size_t blank = joined.find_first_of(" \t");
    const std::string target = joined.substr(0, blank);
    const std::string after = blank == std::string::npos ? std::string() : joined.substr(blank);
    const bool named = target.starts_with("server=") || target.find('=') != std::string::npos;
    return "syslog:" + std::string(named ? "" : "server=") + target + after;
}

// A listen address pasted with its brackets or with listen's parameters
// after it ("2001:db8::5 ipv6only=on", "[10.0.0.5]"): the address alone.
std::optional<std::string> listenAddress(std::string_view value, bool ipv6) {
    std::string_view address = value.substr(0, value.find_first_of(" \t"));
    std::string_view rest = trimmed(value.substr(address.size()));
    while (!rest.empty()) {
        const std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
        const bool parameter = word == "default_server" || word == "ssl" || word == "http2" || word == "reuseport" ||
                               word == "deferred" || word.starts_with("ipv6only=") || word.starts_with("backlog=");
        if (!parameter) {
            return std::nullopt;
        }
        rest = trimmed(rest.substr(word.size()));
    }
    if (!ipv6 && address.size() > 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
    }
    return std::string(address);
}

// A value meant keeps nothing of a dressing.
void add(std::vector<std::string>& meant, std::string_view value, std::string_view candidate) {
    if (candidate != value && !candidate.empty() && !StillDressed(candidate) &&
        std::find(meant.begin(), meant.end(), candidate) == meant.end()) {
        meant.emplace_back(candidate);
    }
}

}  // namespace

bool StillDressed(std::string_view text) {
    // One quote of a pair, at one end alone; a table's or \verb's "|" too.
    const auto oneQuote = [text](char quote) {
        return text.size() > 1 && (text.front() == quote) != (text.back() == quote);
    };
    // A quote left over where a comment's mark cut a literal ("=\"v"): an
    // odd count, apostrophes inside words aside.
    const auto oddQuotes = [text](char quote) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == quote && !(i > 0 && i + 1 < text.size() && isLetter(text[i - 1]) && isLetter(text[i + 1]))) {
                ++count;
            }
        }
        return count % 2 == 1;
    };
    // A bracket that closes none, or one that opens and never closes: what
    // is left of markup around the value ("v](url)").
    if (!BracketsPaired(text)) {
        return true;
    }
    // A tag of markup that opens and never closes, or closes none: what is
    // left of an element around the value ("v</td></tr>").
    std::vector<std::string_view> tags;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const bool closing = at + 1 < text.size() && text[at + 1] == '/';
        const std::size_t name = at + (closing ? 2 : 1);
        std::size_t end = name;
        while (end < text.size() && (isLetter(text[end]) || (end > name && isDigit(text[end])))) {
            ++end;
        }
        const std::size_t close = text.find('>', end);
        if (end == name || close == std::string_view::npos || text[close - 1] == '/') {
            continue;
        }
        const std::string_view tag = text.substr(name, end - name);
        if (!closing) {
            tags.push_back(tag);
        } else if (tags.empty() || tags.back() != tag) {
            return true;
        } else {
            tags.pop_back();
        }
    }
    if (!tags.empty()) {
        return true;
    }
    // A form's next field after the value: "v&app=web".
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && (isLetter(text[end]) || isDigit(text[end]) || text[end] == '_')) {
            ++end;
        }
        if (at > 0 && end > at + 1 && end < text.size() && text[end] == '=') {
            return true;
        }
    }
    // What nginx reads inside quotes is judged as it reads it: '="v"'.
    const Arguments arguments = ReadArguments(text);
    for (std::size_t i = 0; i < arguments.words.size(); ++i) {
        if (arguments.quoted[i] && arguments.words[i] != text && StillDressed(arguments.words[i])) {
            return true;
        }
    }
    // A terminal's control left over (a backspace of an overstrike cut in
    // two): no value holds one.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20U && !isBlank(c)) || c == 0x7f; })) {
        return true;
    }
    // What is left of markup's comment, or of an encoding.
    if (HoldsEncodingMarks(text) || text.find("<!--") != std::string_view::npos ||
        text.find("-->") != std::string_view::npos) {
        return true;
    }
    // Half of Org's =v= pair: a "=" at the end of a text that is no
    // base64's padding ("$remote_addr=").
    if (text.size() > 1 && text.back() == '=' && text.front() != '=' && !WithoutBase64(text)) {
        return true;
    }
    // What is left of a tag around the value: its end alone ("v\">"), or
    // its opening that never ends.
    if (!text.empty()) {
        const bool tagEnd = text.back() == '>' && text.find('<') == std::string_view::npos && text.size() > 1 &&
                            (text[text.size() - 2] == '"' || text[text.size() - 2] == '\'');
        const bool tagOpening = text.front() == '<' && text.find('>') == std::string_view::npos;
        if (tagEnd || tagOpening) {
            return true;
        }
    }
    // A dump's type alone ("string(97)"): its value was cut away.
    for (const std::string_view type : {"string(", "int(", "float(", "bool("}) {
        if (text.starts_with(type) && text.ends_with(')') &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(type.size()), text.end() - 1, isDigit)) {
            return true;
        }
    }
    // A literal's prefix alone ("r#", "u8", "rb"): its literal was cut away.
    constexpr std::array<std::string_view, 13> prefixes{"r#", "r##", "u8", "rb", "br", "b", "r",
                                                        "u",  "f",   "N",  "E",  "L",  "R"};
    if (std::find(prefixes.begin(), prefixes.end(), text) != prefixes.end()) {
        return true;
    }
    // What is left of a cast after its literal ("::text").
    if (text.starts_with("::") && text.size() > 2 && isLetter(text[2])) {
        return true;
    }
    // A YAML node's anchor alone ("&anchor"): its node was cut away.
    if (text.size() > 1 && text.front() == '&' && std::all_of(text.begin() + 1, text.end(), [](char c) {
            return isLetter(c) || isDigit(c) || c == '_' || c == '-';
        })) {
        return true;
    }
    // A tag of markup alone ("<br/>"): what is left of an element.
    if (text.size() > 2 && text.front() == '<' && text.back() == '>' && (isLetter(text[1]) || text[1] == '/') &&
        text.find_first_of("<>", 1) == text.size() - 1) {
        return true;
    }
    return PlainCharacters(text) || WithoutTerminal(text) || AllPictures(text) || FromWindows1252(text) ||
           EndsInBlank(text) || text.starts_with('`') || text.ends_with('`') || text.starts_with("\\verb") ||
           oddQuotes('`') || WithoutElement(text) || WithoutSentenceEnd(text) || oneQuote('"') || oneQuote('\'') ||
           oneQuote('|') || oddQuotes('"') || oddQuotes('\'');
}

namespace {

// The readings of a value, and for each whether a layer peels it.
struct Readings {
    // cppcheck-suppress unusedStructMember ; read through a structured binding
    std::vector<std::string> texts;
    std::vector<bool> peels;
};

bool namesKeyAlone(PlaceKind kind, const std::vector<std::string>& keys, std::string_view line);

// A kind narrow enough that a word that passes is a value of it: a time,
// a size, an offset, a switch, a boolean, delta-seconds.
bool narrowKind(PlaceKind kind) {
    return kind == PlaceKind::time || kind == PlaceKind::size || kind == PlaceKind::offset || kind == PlaceKind::flag ||
           kind == PlaceKind::boolean || kind == PlaceKind::hstsMaxAge;
}

// Whether a line is a command after a prompt that names the key and sets
// it to nothing ("$ launchctl getenv NGINX_KEY"): the next line is what
// it printed.
bool asksForKey(std::string_view line, const std::vector<std::string>& keys) {
    std::optional<std::string_view> command = PromptedCommand(line);
    if (const std::optional<std::size_t> end = PromptEnd(line)) {
        command = line.substr(*end);
    }
    if (!command || !NamesKey(*command, keys)) {
        return false;
    }
    // What follows the key as a command's word is an option ("-a web"),
    // or names the key again: no value set.
    const std::vector<std::string> set = KeyedReadings(*command, keys);
    return std::all_of(set.begin(), set.end(),
                       [&keys](const std::string& each) { return each.starts_with('-') || NamesKey(each, keys); });
}

// The name of a variable that the text refers to alone, as a shell or a
// system's variables are written ("$KEY", "${KEY}", "%KEY%", "$env:KEY");
// empty when it is no such reference.
std::string_view variableNamed(std::string_view text) {
    for (const auto& [open, close] :
         {std::pair{"${", "}"}, std::pair{"%", "%"}, std::pair{"$env:", ""}, std::pair{"$", ""}}) {
        const std::string_view opening(open);
        const std::string_view closing(close);
        if (text.size() > opening.size() + closing.size() && text.starts_with(opening) && text.ends_with(closing)) {
            return text.substr(opening.size(), text.size() - opening.size() - closing.size());
        }
    }
    return {};
}

// valueOnly: the value's own layers alone, not the readings' after them.
Readings readingsOf(PlaceKind kind, const std::vector<std::string>& keys, std::string_view value, bool valueOnly) {
    // A header's value keeps its quotes: they are the header's to nginx.
    const bool header = kind == PlaceKind::header || kind == PlaceKind::optionalHeader;
    // Each wrapping is taken off in turn, in every order, until no layer
    // finds one: the readings of the value, the fewest peeled first.
    // A reading that some layer still peels is no value meant: only those
    // that no layer changes are left at the end.
    std::vector<std::string> readings{std::string(value)};
    std::vector<bool> peels{false};
    std::size_t current = 0;
    const auto peeled = [&readings, &peels, &current](std::string reading) {
        if (reading == readings[current]) {
            return;
        }
        peels[current] = true;
        if (readings.size() < maxReadings && std::find(readings.begin(), readings.end(), reading) == readings.end()) {
            readings.push_back(std::move(reading));
            peels.push_back(false);
        }
    };
    const auto peeledIf = [&peeled](const std::optional<std::string>& reading) {
        if (reading) {
            peeled(*reading);
        }
    };
    // What a syntax's quotes hold, or the text as it is where it is not
    // quoted whole.
    const auto peeledUnquoted = [&peeled](const std::string& quoted) {
        std::vector<std::string> unquoted = Unquoted(quoted);
        if (unquoted.empty()) {
            peeled(quoted);
        }
        for (std::string& reading : unquoted) {
            peeled(std::move(reading));
        }
    };
    std::vector<std::pair<std::string, bool>> keyLines;  // first lines, and whether each names the key
    for (current = 0; current < (valueOnly ? 1 : readings.size()); ++current) {
        const std::string text = readings[current];
        // A text of a terminal's, a code page's or a word processor's
        // characters is read once they are plain: its structure is the
        // plain text's ("{\u00ad'key': ..." holds no literal 'key' of an
        // object).
        {
            const std::optional<std::string> terminal = WithoutTerminal(text);
            const std::optional<std::string> codePage = FromWindows1252(text);
            const std::optional<std::string> characters = PlainCharacters(text);
            // So is a text in a mail's encoding once decoded.
            const bool wholly = text.starts_with("=?") && text.ends_with("?=");
            const std::optional<std::string> encoded = wholly ? WithoutEncodedWords(text) : std::nullopt;
            const std::optional<std::string> printable =
                HoldsEncodingMarks(text) ? WithoutQuotedPrintable(text) : std::nullopt;
            peeledIf(terminal);
            peeledIf(codePage);
            peeledIf(characters);
            peeledIf(encoded);
            peeledIf(printable);
            // Quotation marks folded to ASCII's may clash with the text's
            // own quotes ("echo „v“" inside "..."): such a text's
            // structure is read as written too.
            const auto quotes = [](std::string_view each) {
                return std::count_if(each.begin(), each.end(), [](char c) { return c == '"' || c == '\''; });
            };
            const bool newQuotes = characters && quotes(*characters) > quotes(text);
            // A terminal's escapes and overstrikes; its CR LF may be a
            // file's own line ends, read as they are too.
            const bool controls =
                std::any_of(text.begin(), text.end(), [](char c) { return c == '\x1b' || c == '\b'; });
            if ((terminal && controls) || codePage || (characters && !newQuotes) || encoded || printable) {
                continue;
            }
        }
        peeled(std::string(trimmed(text)));
        peeled(std::string(withoutEnd(trimmed(text))));
        // The directive's ";" alone, before any comment is taken off.
        std::string_view ended = trimmed(text);
        while (ended.ends_with(';') && !endsReference(ended)) {
            ended = trimmed(ended.substr(0, ended.size() - 1));
        }
        peeled(std::string(ended));
        // Any " #" may start the comment: a "#" inside what was pasted too.
        for (std::size_t at = text.rfind(" #"); at != std::string::npos && at > 0; at = text.rfind(" #", at - 1)) {
            if (text.find('\n', at) == std::string::npos) {
                peeled(std::string(trimmed(std::string_view(text).substr(0, at))));
            }
        }
        peeledIf(WithoutSentenceEnd(text));
        for (const std::string& keyed : KeyedReadings(text, keys)) {
            // Quotes after a setting's key are its file's syntax, also
            // around a header's value: the value is what they hold.
            peeledUnquoted(keyed);
        }
        // A record's value field is its file's syntax as a key's is.
        for (const std::string& field : RecordValues(text, keys)) {
            peeledUnquoted(field);
        }
        for (std::string& reading : StatementLiterals(text, keys)) {
            peeled(std::move(reading));
        }
        peeledIf(WithoutCode(text));
        peeledIf(WithoutMarkdownEscapes(text));
        peeledIf(WithoutElement(text));
        peeledIf(WithoutEmphasis(text));
        peeledIf(WithoutBrackets(text));
        peeledIf(WithoutQuoteMarks(text));
        peeledIf(WithoutListItemMark(text));
        // A remark never names the key: "echo [{... key ...}]" holds no
        // remark after "echo".
        if (const std::optional<std::string> remark = WithoutRemark(text)) {
            if (!NamesKey(std::string_view(text).substr(std::min(remark->size(), text.size())), keys)) {
                peeled(*remark);
            }
        }
        for (std::string& reading : CommandArguments(text, keys)) {
            peeled(std::move(reading));
        }
        for (std::string& reading : FormFields(text, keys)) {
            peeled(std::move(reading));
        }
        peeledIf(WithoutCommentLines(text));
        peeledIf(SentenceValue(text));
        // Only where passing says what a word is: a word of a path or a
        // header's text passes whatever it was.
        if (narrowKind(kind)) {
            peeledIf(ChangedValue(text));
        }
        peeledIf(WithoutPictures(text));
        peeledIf(WithoutQuotedPrintable(text));
        peeledIf(WithoutEncodedWords(text));
        peeledIf(WithoutTableMarkup(text));
        peeledIf(JoinedLines(text));
        peeledIf(WithoutResultMark(text));
        peeledIf(WithoutNodeProperties(text));
        peeledIf(WithoutEcho(text));
        peeledIf(WithoutHereDocument(text));
        peeledIf(WithoutDiff(text));
        peeledIf(WithoutSignature(text));
        // A line that names the key alone, then the value's line. Many
        // readings share their first line: each is read once.
        const std::size_t end = text.find('\n');
        if (!valueOnly && end != std::string::npos && text.find('\n', end + 1) == std::string::npos) {
            const std::string first(trimmed(std::string_view(text).substr(0, end)));
            const std::string_view second = trimmed(std::string_view(text).substr(end + 1));
            auto known = std::find_if(keyLines.begin(), keyLines.end(),
                                      [&first](const auto& each) { return each.first == first; });
            if (known == keyLines.end() && !first.empty() && !second.empty()) {
                keyLines.emplace_back(first, namesKeyAlone(kind, keys, first) || asksForKey(first, keys));
                known = keyLines.end() - 1;
            }
            if (known != keyLines.end() && known->second) {
                peeled(std::string(second));
            }
        }
        // A literal's quotes are its language's, also around a header's
        // value: the value is what they hold.
        if (const std::optional<std::string> literal = WithoutLiteralMarks(text)) {
            peeledUnquoted(*literal);
        }
        peeledIf(WithoutDumpType(text));
        peeledIf(VariableDefault(text));
        peeledIf(FromBooleanElement(text));
        peeledIf(WithoutBase64(text));
        peeledIf(WithoutTexQuotes(text));
        peeledIf(WithoutMarkupComments(text));
        peeledIf(WithoutNoteMark(text));
        peeledIf(WithoutEmptyElement(text));
        peeledIf(WithoutCharacterReferences(text));
        peeledIf(WithoutPercentEncoding(text));
        peeledIf(WithoutWikiMonospace(text));
        // A listing's number or a prompt comes before a line that names the
        // setting, never before a value alone ("60 s"); a user's prompt at
        // a host is one whatever follows.
        if (const std::optional<std::string> listed = WithoutListingMark(text)) {
            if (PromptEnd(text) || WithoutKey(*listed, keys) ||
                std::any_of(keys.begin(), keys.end(), [&listed](const std::string& key) {
                    return listed->starts_with("export ") || listed->starts_with(key);
                })) {
                peeled(*listed);
            }
        }
        if (!header) {
            peeled(std::string(withoutQuotes(text)));
            for (std::string& reading : Unquoted(text)) {
                peeled(std::move(reading));
            }
        }
    }
    return {std::move(readings), std::move(peels)};
}

// Whether a line names the key alone, as its own syntax writes it: a
// property list's "<key>k</key>", "[key]", a store's "/path/to/key".
bool namesKeyAlone(PlaceKind kind, const std::vector<std::string>& keys, std::string_view line) {
    const std::vector<std::string> read = readingsOf(kind, keys, line, false).texts;
    return std::any_of(read.begin(), read.end(), [&keys](const std::string& each) {
        return SetsNothing(each, keys) || SetsNothing(variableNamed(each), keys) || PathToKey(each, keys);
    });
}

}  // namespace

bool Wrapped(const nginx_vhosts::Property& property, std::string_view directive, std::string_view text) {
    return readingsOf(property.placement.kind, KeySpellings(property.name, directive), text, true).peels.front();
}

namespace {

// The readings that no layer peels further, the value's own marks aside.
std::vector<std::string> leavesOf(PlaceKind kind, const std::vector<std::string>& keys, const Readings& read) {
    const auto& [readings, peels] = read;
    std::vector<std::string> leaves;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // Marks alone ("=", ":") are what is left of a syntax, no value;
        // but for an address, where "::" is one.
        const bool marksAlone = std::none_of(readings[i].begin(), readings[i].end(), [kind](char c) {
            return isLetter(c) || isDigit(c) || c == '$' || c == '/' || (static_cast<unsigned char>(c) & 0x80U) != 0 ||
                   (c == ':' && kind == PlaceKind::listenIPv6);
        });
        // A name that ends in the key after a path's "/" or a domain's "."
        // is the key's name, no value of it ("nginx/x-forwarded-for-value").
        const std::string& each = readings[i];
        if (!peels[i] && !SetsNothing(each, keys) && !marksAlone && !PathToKey(each, keys)) {
            leaves.push_back(each);
        }
    }
    return leaves;
}

// Whether a text ends in a citation's short mark ("[1]", "[^note]"), no
// value in brackets ("Optional[31536000]").
bool citedAtEnd(std::string_view text) {
    const std::optional<std::string> without = WithoutNoteMark(text);
    if (!without || without->size() >= text.size()) {
        return false;
    }
    const std::string_view mark = text.substr(without->size());
    return mark.starts_with("[^") || (mark.size() <= 5 && std::all_of(mark.begin() + 1, mark.end() - 1, isDigit));
}

// Whether a word is a setting's name, alone or after a prefix of its own
// ("NGINX_PROXY_SEND_TIMEOUT", "app.proxySendTimeout", "nginxProxySendTimeout").
bool namesAfterPrefix(std::string_view word, std::string_view name) {
    if (!word.ends_with(name)) {
        return false;
    }
    const std::size_t at = word.size() - name.size();
    return at == 0 || std::string_view("_.-").find(word[at - 1]) != std::string_view::npos ||
           (name.front() >= 'A' && name.front() <= 'Z' && word[at - 1] >= 'a' && word[at - 1] <= 'z');
}

// The value in the words of its kind, where nginx does not read it as
// written: a time, a size or delta-seconds as other tools write them.
std::optional<std::string> inWordsOfKind(PlaceKind kind, const std::string& reading) {
    if (kind == PlaceKind::time && !ParseTime(reading)) {
        return TimeWritten(reading);
    }
    if ((kind == PlaceKind::size || kind == PlaceKind::offset) && !ParseSize(reading, kind == PlaceKind::offset)) {
        return SizeWritten(reading, kind == PlaceKind::offset);
    }
    if (kind == PlaceKind::hstsMaxAge) {
        return seconds(reading);
    }
    return std::nullopt;
}

}  // namespace

Pasted PastedMeant(const nginx_vhosts::Property& property, std::string_view directive, std::string_view value) {
    const PlaceKind kind = property.placement.kind;
    const std::vector<std::string> keys = KeySpellings(property.name, directive);
    Readings read = readingsOf(kind, keys, value, false);
    const std::vector<std::string> leaves = leavesOf(kind, keys, read);
    std::vector<std::string> meant;
    for (const std::string& reading : leaves) {
        add(meant, value, reading);
    }
    // What each reading says in the words of its kind of value; a reading
    // with a blank at an end is read again without it.
    for (const std::string& reading : leaves) {
        if (trimmed(reading) != reading) {
            continue;
        }
        // Only what nginx does not read already: its own forms stay as written.
        if (const std::optional<std::string> written = inWordsOfKind(kind, reading)) {
            add(meant, value, *written);
        }
        if (const std::optional<std::string> joined = joinedUnit(reading)) {
            add(meant, value, *joined);
        }
        if (kind == PlaceKind::errorLog || kind == PlaceKind::accessLogPath) {
            if (const std::optional<std::string> target = syslogTarget(reading)) {
                add(meant, value, *target);
            }
        }
        if (kind == PlaceKind::listenIPv4 || kind == PlaceKind::listenIPv6) {
            if (const std::optional<std::string> address = listenAddress(reading, kind == PlaceKind::listenIPv6)) {
                add(meant, value, *address);
            }
        }
    }
    return {std::move(meant), std::move(read.texts)};
}

GluedMeant Glued(const nginx_vhosts::Property& property, std::string_view directive, std::string_view value,
                 const std::vector<std::string>& readings, const std::vector<std::string>& others) {
    GluedMeant glued;
    const PlaceKind kind = property.placement.kind;
    // Only where a value's kind is narrow enough that passing says what it
    // is: a word of a path or a header's text passes whatever it was.
    if (!narrowKind(kind)) {
        return glued;
    }
    const std::vector<std::string> keys = KeySpellings(property.name, directive);
    // Every reading, not the leaves alone: a layer that peels a text may
    // have read it wrongly ("Optional[v]" is no citation's mark).
    for (const std::string& leaf : readings) {
        // A text that names another setting sets that one; two numbers
        // with units may be the parts of one value ("30d 1h").
        // A diff's lines hold what was beside what is: its words are no
        // value of one. A text whose characters are not yet plain is read
        // once they are.
        // A dump's type and length, a note's mark, are their layers' to
        // read ("string(14)", "[1]").
        if ((leaf.find("\n-") != std::string::npos && leaf.find("\n+") != std::string::npos) || WithoutTerminal(leaf) ||
            PlainCharacters(leaf) || FromWindows1252(leaf) || HoldsEncodingMarks(leaf) || WithoutDumpType(leaf) ||
            leaf.find("string(") != std::string::npos || citedAtEnd(leaf)) {
            continue;
        }
        // Prose that names the key: its words after the key.
        std::vector<std::string> words = GluedWords(leaf, keys);
        if (words.empty()) {
            words = ProseWords(leaf, keys);
        }
        if (std::count_if(words.begin(), words.end(), [](const std::string& word) {
                return isDigit(word.front()) && std::any_of(word.begin(), word.end(), isLetter);
            }) > 1) {
            continue;
        }
        // Every name of the text counts, a variable's ("$NGINX_KEY") too.
        std::vector<std::string_view> names;
        for (std::size_t at = 0; at < leaf.size();) {
            std::size_t end = at;
            while (end < leaf.size() && (isLetter(leaf[end]) || isDigit(leaf[end]) ||
                                         std::string_view("_.-").find(leaf[end]) != std::string_view::npos)) {
                ++end;
            }
            if (end > at) {
                names.push_back(std::string_view(leaf).substr(at, end - at));
            }
            at = end + 1;
        }
        if (std::any_of(names.begin(), names.end(), [&others, &keys](std::string_view name) {
                return std::any_of(others.begin(), others.end(),
                                   [name](const std::string& other) { return namesAfterPrefix(name, other); }) &&
                       std::none_of(keys.begin(), keys.end(),
                                    [name](const std::string& key) { return namesAfterPrefix(name, key); });
            })) {
            continue;
        }
        for (const std::string& word : words) {
            // Digits alone beside marks are a port's, a line's or a
            // version's as often as a time's or a size's: only
            // delta-seconds are written so.
            if (kind != PlaceKind::hstsMaxAge && std::all_of(word.begin(), word.end(), isDigit)) {
                continue;
            }
            add(glued.asWritten, value, word);
            if (const std::optional<std::string> written = inWordsOfKind(kind, word)) {
                add(glued.inWordsOfKind, value, *written);
            }
        }
    }
    return glued;
}

}  // namespace check
