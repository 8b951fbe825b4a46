/*
 * Splits the text of a value into the words that nginx would read, and stops at the first
 * character that leaves the value's place. One loop skips blanks and then reads a quoted or a bare
 * word; its helpers add to the same Arguments, or mark why the reading ended and hand it back. The
 * words hold the text with escapes undone, while offsets and lengths count bytes as written, so an
 * offset must not be used as an index into a word. The lower-casing and the breakout sentences
 * stand apart from that loop.
 */
#include "check/grammar/tokens.h"

#include <algorithm>

namespace check {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The character that an escape stands for; NUL when the backslash stays.
char unescaped(char c) {
    switch (c) {
        case '"': return '"';
        case '\'': return '\'';
        case '\\': return '\\';
        case 't': return '\t';
        case 'r': return '\r';
        case 'n': return '\n';
        default: return '\0';
    }
}

// A known escape shrinks to one byte, an unknown one stays as two: "\n" becomes a line end, while
// "\d" keeps its backslash. NUL can serve as the marker because no escape yields it.
void appendEscape(std::string& word, char c) {
    const char plain = unescaped(c);
    if (plain != '\0') {
        word.push_back(plain);
    } else {
        word.push_back('\\');
        word.push_back(c);
    }
}

// The words read before the break stay in the result, so the count still tells how many there
// were.
Arguments brokenAt(Arguments arguments, Breakout breakout, char at, std::size_t offset) {
    arguments.breakout = breakout;
    arguments.at = at;
    arguments.offset = offset;
    return arguments;
}

// Both vectors grow together, so an index fits either. The count goes on past the limit: 70 words
// leave 64 kept and a count of 70.
void keep(Arguments& arguments, std::string word, bool quoted) {
    if (arguments.words.size() < wordsKept) {
        arguments.words.push_back(std::move(word));
        arguments.quoted.push_back(quoted);
    }
    ++arguments.count;
}

// The breakout stays none here, so a caller has to look at tooLong as well before it takes the
// words as complete.
Arguments tooLong(Arguments arguments) {
    arguments.tooLong = true;
    return arguments;
}

}  // namespace

Arguments ReadArguments(std::string_view text, bool blankAfter) {
    Arguments arguments;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        // The one way out without a breakout or an overlong word; empty or blank text ends here
        // with a count of 0.
        if (i == text.size()) {
            return arguments;
        }
        const char first = text[i];
        // "}" and "#" matter only at this point: inside a bare word they are plain characters, so
        // "a#b" is one word. ";" and "{" are tested again further down.
        switch (first) {
            case ';': return brokenAt(std::move(arguments), Breakout::endsDirective, first, i);
            case '{': return brokenAt(std::move(arguments), Breakout::opensBlock, first, i);
            case '}': return brokenAt(std::move(arguments), Breakout::closesBlock, first, i);
            case '#': return brokenAt(std::move(arguments), Breakout::startsComment, first, i);
            default: break;
        }
        std::string word;
        const std::size_t start = i;
        if (first == '"' || first == '\'') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                // Counts the bytes after the opening quote. The closing quote may still be the
                // 4095th of them; beyond that the word is too long, whether or not the quote
                // closes later.
                if (i - start - 1 >= longestQuotedWord + 1) {
                    return tooLong(std::move(arguments));
                }
                const char c = text[i++];
                // Takes the escaped character in the same step, so an escaped quote does not close
                // the word.
                if (c == '\\' && i < text.size()) {
                    appendEscape(word, text[i++]);
                } else if (c == '\\') {
                    // Leaves closed false, so this is reported as an open quote, at the quote and
                    // not at the backslash.
                    break;  // escapes whatever follows the value
                } else if (c == first) {
                    closed = true;
                    break;
                } else {
                    word.push_back(c);
                }
            }
            if (!closed) {
                return brokenAt(std::move(arguments), Breakout::openQuote, first, start);
            }
            const bool blankNext = i < text.size() ? isBlank(text[i]) : blankAfter;
            // The 2 stands for the quotes. The limit is 4094 bytes, or 4093 where a blank follows.
            if (i - start - 2 > longestQuotedWord - (blankNext ? 1 : 0)) {
                return tooLong(std::move(arguments));
            }
            keep(arguments, std::move(word), true);
            // The word is already kept, so "a"b written with these quotes counts one word before
            // it breaks out at the b.
            if (i < text.size() && !isBlank(text[i])) {
                const char next = text[i];
                return brokenAt(std::move(arguments),
                                next == ';'   ? Breakout::endsDirective
                                : next == '{' ? Breakout::opensBlock
                                              : Breakout::afterQuote,
                                next, i);
            }
            continue;
        }
        bool variable = false;  // the character before was a "$" that starts a variable
        while (i < text.size() && !isBlank(text[i])) {
            if (i - start > longestBareWord) {
                return tooLong(std::move(arguments));
            }
            const char c = text[i];
            // The word holds something by now, since a ";" at its start was caught above: "a;b"
            // keeps "a" and breaks at offset 1.
            if (c == ';') {
                keep(arguments, std::move(word), false);
                return brokenAt(std::move(arguments), Breakout::endsDirective, c, i);
            }
            // In "${host}" the "{" comes right after the "$" and passes; in "$a{" the character
            // before is an "a", so a block opens.
            if (c == '{' && !variable) {
                keep(arguments, std::move(word), false);
                return brokenAt(std::move(arguments), Breakout::opensBlock, c, i);
            }
            ++i;
            // Set before the escape is handled: the "$" of "\$" is consumed below without setting
            // it, so "\${" opens a block.
            variable = c == '$';
            if (c == '\\') {
                // The index has moved past the backslash, hence i - 1. The backslash is not put
                // into the word.
                if (i == text.size()) {
                    keep(arguments, std::move(word), false);
                    return brokenAt(std::move(arguments), Breakout::escapesEnd, c, i - 1);
                }
                appendEscape(word, text[i++]);
            } else {
                word.push_back(c);
            }
        }
        // Here the word ends at a blank or at the end of the text.
        const bool blankNext = i < text.size() || blankAfter;
        // Checked after the loop because the limit depends on what ends the word: 4095 bytes fit
        // at the end of the text, 4094 before a blank.
        if (i - start > longestBareWord - (blankNext ? 1 : 0)) {
            return tooLong(std::move(arguments));
        }
        keep(arguments, std::move(word), false);
    }
}

// Bytes outside A to Z pass unchanged, whatever the locale, so UTF-8 sequences survive.
std::string LowerCase(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::string_view DescribeBreakout(Breakout breakout) {
    switch (breakout) {
        case Breakout::endsDirective:
            return "ends the directive with \";\": what follows becomes a directive of its own";
        case Breakout::opensBlock: return "opens a block with \"{\"";
        case Breakout::closesBlock: return "closes the enclosing block with \"}\"";
        case Breakout::startsComment:
            return "starts a comment with \"#\": the rest of the line, \";\" included, is lost";
        case Breakout::openQuote: return "leaves a quote open: the directive runs on into the lines after it";
        case Breakout::escapesEnd: return "ends in \"\\\", which escapes what the template puts after the value";
        case Breakout::afterQuote: return "goes on after a closing quote (nginx: unexpected character)";
        case Breakout::none: break;
    }
    return "";
}

}  // namespace check
