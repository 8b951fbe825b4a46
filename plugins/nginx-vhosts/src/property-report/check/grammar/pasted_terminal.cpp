/*
 * Strips from pasted text what a terminal session leaves around a value: control sequences and
 * overstrikes, an echo command, an interpreter's result mark, a here-document's frame, a shell
 * prompt or a diff's signs. Each public function knows one such wrapping and returns nothing when
 * the text does not have it, so unwrapped text is told apart from text left alone. The functions
 * keep no state and do not call one another; only WithoutTerminal leans on the helper that
 * measures escape sequences. Quotes around what is left stay in place. PromptedCommand returns a
 * view into its argument, the others a string of their own.
 */
#include "check/grammar/pasted_terminal.h"

#include <algorithm>
#include <array>

namespace check {
namespace {

constexpr char escape = '\x1b';

// The length of the escape sequence at the start of text: CSI (ESC [,
// parameters, a final byte from @ to ~), OSC (ESC ], to BEL or ESC \), or
// ESC and one byte; 0 when it does not end.
std::size_t sequenceLength(std::string_view text) {
    if (text.size() < 2) {
        return 0;
    }
    if (text[1] == '[') {
        // The scan starts after the "[", which itself lies between @ and ~ and would end the
        // sequence at once. For ESC [ 3 1 m the final byte is at index 4, so the length is 5.
        for (std::size_t i = 2; i < text.size(); ++i) {
            if (text[i] >= '@' && text[i] <= '~') {
                return i + 1;
            }
        }
        return 0;
    }
    if (text[1] == ']') {
        for (std::size_t i = 2; i < text.size(); ++i) {
            if (text[i] == '\a') {
                return i + 1;
            }
            if (text[i] == escape && i + 1 < text.size() && text[i + 1] == '\\') {
                return i + 2;
            }
        }
        return 0;
    }
    // The caller drops exactly this many bytes, so whatever follows the second byte stays in the
    // text.
    return 2;
}

}  // namespace

// Works in two passes, overstrikes first and then escapes and carriage returns. The flag is shared
// by both, so the result is nothing only when neither pass altered the text or an escape sequence
// does not end. A line feed without a carriage return before it is kept.
std::optional<std::string> WithoutTerminal(std::string_view text) {
    // A man page's bold and underline overstrike, before all else: "c\bc",
    // "_\bc"; the character before the backspace is struck out.
    std::string struck;
    bool changed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backspace with nothing before it to strike out is kept as an ordinary byte.
        if (text[i] != '\b' || struck.empty()) {
            struck.push_back(text[i]);
            continue;
        }
        // Continuation bytes of UTF-8 (10xxxxxx) go first and the lead byte after them, so one
        // backspace removes a whole character. For a two-byte letter the loop pops one byte and
        // the step below it the other; an ASCII letter skips the loop.
        while (!struck.empty() && (static_cast<unsigned char>(struck.back()) & 0xC0U) == 0x80U) {
            struck.pop_back();
        }
        if (!struck.empty()) {
            struck.pop_back();
        }
        changed = true;
    }
    // From here on the view points into the local string, which must not change until the second
    // pass is done.
    text = struck;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == escape) {
            const std::size_t length = sequenceLength(text.substr(i));
            if (length == 0) {
                // Where the sequence would end is unknown, so the whole text is given up, even if
                // overstrikes were already removed.
                return std::nullopt;
            }
            i += length;
            changed = true;
        } else if (text[i] == '\r') {
            // A CR LF inside the text is one line end that a wrap put there.
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            changed = true;
        } else {
            out.push_back(text[i++]);
        }
    }
    return changed ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

std::optional<std::string> WithoutEcho(std::string_view text) {
    // The commands of shells that print their arguments as they are.
    constexpr std::array<std::string_view, 6> commands{"echo", "printf", "print", "puts", "Write-Output", "Write-Host"};
    for (const std::string_view command : commands) {
        // A blank must follow the name, so "printf x" is not taken for "print", and at least one
        // more character must follow that blank.
        if (!text.starts_with(command) || text.size() <= command.size() + 1 ||
            (text[command.size()] != ' ' && text[command.size()] != '\t')) {
            continue;
        }
        std::string_view rest = text.substr(command.size());
        for (;;) {
            // The search gives npos when only blanks are left; the minimum turns that into
            // removing all of them.
            rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
            // echo's own options; none of printf's format.
            const std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
            // An option counts only when something follows it: "echo -n 60s" gives "60s", while
            // "echo -n" gives "-n". Letters other than n, e and E make the word part of the value.
            if (command == "echo" && word.size() > 1 && word.size() < rest.size() && word.front() == '-' &&
                word.find_first_not_of("neE", 1) == std::string_view::npos) {
                rest.remove_prefix(word.size());
                continue;
            }
            break;
        }
        // With a "%" or a backslash printf's output would differ from the text written here, so no
        // value is read from it.
        if (rest.empty() || (command == "printf" && rest.find_first_of("%\\") != std::string_view::npos)) {
            return std::nullopt;
        }
        return std::string(rest);
    }
    return std::nullopt;
}

// The opening characters choose one form, and a text that fails that form's test is not tried as
// another. In "$1 = 60s" the " = " is at index 2, the digits before it are "1", and the value
// starts at index 5. A variable such as "$NAME = v" fails the digit test.
std::optional<std::string> WithoutResultMark(std::string_view text) {
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    std::string_view rest;
    if (text.starts_with("Out[")) {
        // Jupyter's and IPython's "Out[3]: ".
        const std::size_t close = text.find("]:");
        if (close == std::string_view::npos || !digits(text.substr(4, close - 4))) {
            return std::nullopt;
        }
        rest = text.substr(close + 2);
    } else if (text.starts_with('[')) {
        // R's "[1] ".
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || !digits(text.substr(1, close - 1)) || close + 1 >= text.size() ||
            text[close + 1] != ' ') {
            return std::nullopt;
        }
        rest = text.substr(close + 1);
    } else if (text.starts_with("=> ") || text.starts_with("#=> ")) {
        // Ruby's irb and a comment that shows a result.
        rest = text.substr(text.find(' '));
    } else if (text.starts_with('$')) {
        // gdb's "$1 = ".
        const std::size_t equals = text.find(" = ");
        if (equals == std::string_view::npos || !digits(text.substr(1, equals - 1))) {
            return std::nullopt;
        }
        rest = text.substr(equals + 3);
    } else {
        return std::nullopt;
    }
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
    if (rest.empty()) {
        return std::nullopt;
    }
    return std::string(rest);
}

// For "cat <<EOF", "60s", "EOF" the line feeds are at 9 and 13, so the body is the three
// characters from index 10. An empty body is returned as an empty string, not as nothing.
std::optional<std::string> WithoutHereDocument(std::string_view text) {
    const std::size_t firstEnd = text.find('\n');
    const std::size_t lastStart = text.rfind('\n');
    // The opening line and the closing word need two different line feeds between them, or there
    // is no body.
    if (firstEnd == std::string_view::npos || lastStart == firstEnd) {
        return std::nullopt;
    }
    std::string_view first = text.substr(0, firstEnd);
    if (first.ends_with('\r')) {
        first.remove_suffix(1);
    }
    const std::size_t marks = first.rfind("<<");
    if (marks == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view word = first.substr(marks + 2);
    if (word.starts_with('-')) {
        word.remove_prefix(1);
    }
    while (word.starts_with(' ')) {
        word.remove_prefix(1);
    }
    if (word.size() > 2 && (word.front() == '\'' || word.front() == '"') && word.back() == word.front()) {
        word = word.substr(1, word.size() - 2);
    }
    std::string_view last = text.substr(lastStart + 1);
    if (last.ends_with('\r')) {
        last.remove_suffix(1);
    }
    while (last.starts_with('\t')) {
        last.remove_prefix(1);
    }
    // The word reaches to the end of the first line, so anything written after it, such as a
    // redirection, fails this test. Being non-empty, it also cannot match the empty last line of a
    // text that ends in a line feed.
    const bool named = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!named || last != word) {
        return std::nullopt;
    }
    std::string_view body = text.substr(firstEnd + 1, lastStart - firstEnd - 1);
    if (body.ends_with('\r')) {
        body.remove_suffix(1);
    }
    return std::string(body);
}

// The result lives only as long as the characters behind the argument. A prompt with nothing after
// it yields nothing.
std::optional<std::string_view> PromptedCommand(std::string_view line) {
    for (const std::string_view prompt :
         {std::string_view(">>> "), std::string_view("$ "), std::string_view("% "), std::string_view("> ")}) {
        if (line.starts_with(prompt) && line.size() > prompt.size()) {
            return line.substr(prompt.size());
        }
    }
    // cmd's "C:\\path> " (also written without the blank).
    if (line.size() > 3 && ((line[0] >= 'A' && line[0] <= 'Z') || (line[0] >= 'a' && line[0] <= 'z')) &&
        line[1] == ':' && line[2] == '\\') {
        const std::size_t close = line.find('>');
        if (close != std::string_view::npos && line.substr(0, close).find(' ') == std::string_view::npos &&
            close + 1 < line.size()) {
            std::string_view rest = line.substr(close + 1);
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            if (!rest.empty()) {
                return rest;
            }
        }
    }
    // PowerShell's "PS path> ", irb's "irb(main):001:0> ": one word, then "> ".
    const std::size_t mark = line.find("> ");
    // The prefix test must come first: it proves the line has the three characters that substr
    // skips, and that the mark lies beyond them. In "PS C:\a> ls" the mark is at 7, the word
    // between is "C:\a" and the command starts at 9.
    if ((line.starts_with("PS ") || line.starts_with("irb(")) && mark != std::string_view::npos &&
        line.substr(3, mark - 3).find(' ') == std::string_view::npos && mark + 2 < line.size()) {
        return line.substr(mark + 2);
    }
    return std::nullopt;
}

// Keeps the added lines without their sign, joined by line feeds, and drops context and empty
// lines: "-30s" followed by "+60s" gives "60s". A lone "+60s" gives nothing, since a signed value
// looks the same and no other line marks a diff.
std::optional<std::string> WithoutDiff(std::string_view text) {
    std::string added;
    std::size_t adds = 0;
    bool marked = false;  // a header, a hunk or a removed line: a diff's own
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Its headers and hunks, and the lines it removes, mark a diff.
        const bool header = line.starts_with("+++") || line.starts_with("---") || line.starts_with("diff ") ||
                            line.starts_with("index ") ||
                            (line.starts_with("@@") && line.find("@@", 2) != std::string_view::npos);
        // Headers are tested before added lines because "+++" also begins with "+" and would
        // otherwise join the result.
        if (header || line.starts_with('-')) {
            marked = true;
        } else if (line.starts_with('+')) {
            // The count, not the emptiness of the result, decides on the separator, so a first
            // added line that is empty still keeps its place.
            added.append(adds == 0 ? "" : "\n").append(line.substr(1));
            ++adds;
        } else if (!line.empty() && !line.starts_with(' ')) {
            return std::nullopt;  // a line of no diff
        }
    }
    if (adds == 0 || !marked) {
        return std::nullopt;
    }
    return added;
}

}  // namespace check
