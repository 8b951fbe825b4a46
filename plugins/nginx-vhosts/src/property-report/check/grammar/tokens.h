// How nginx reads the text that stands for VALUE in a directive written
// "NAME VALUE;": the words it makes of it, or how the text leaves its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace check {

enum class Breakout {
    none,
    endsDirective,  // a ";" outside quotes
    opensBlock,     // a "{" outside quotes
    closesBlock,    // a "}" where a word starts
    startsComment,  // a "#" where a word starts
    openQuote,      // a quote that does not close
    escapesEnd,     // a trailing "\" that escapes what follows the value
    afterQuote,     // a character right after a closing quote (nginx: unexpected)
};

// The longest word that nginx reads, in bytes as written: bare, and
// between quotes.
inline constexpr std::size_t longestBareWord = 4095;
inline constexpr std::size_t longestQuotedWord = 4094;

// No directive of the template takes more words than this; the words past
// it are counted, not kept.
inline constexpr std::size_t wordsKept = 64;

struct Arguments {
    std::vector<std::string> words;  // with nginx's escapes undone; at most wordsKept
    std::size_t count = 0;           // every word, kept or not
    Breakout breakout = Breakout::none;
    char at = 0;             // the character that breaks out
    std::size_t offset = 0;  // and where it is in the text
    bool tooLong = false;    // a word longer than nginx reads: the reading stops there
    // Per kept word: it was written in quotes.
    std::vector<bool> quoted;
};

// Reads the text as nginx reads arguments: words part at blanks, tabs and
// line ends; a word that starts with a quote runs to the matching quote;
// a backslash escapes the next character (\t, \r, \n, \\ and the quotes
// become what they stand for; any other keeps its backslash); "${" after
// a "$" that no backslash escapes is a variable's, not a block's. nginx
// counts the character that ends a word when it is a blank: a word that a
// blank follows may be one byte shorter, also where the template puts a
// blank after the text (blankAfter).
Arguments ReadArguments(std::string_view text, bool blankAfter = false);

// The word with ASCII letters in lower case, as nginx compares the names
// it matches regardless of case.
std::string LowerCase(std::string_view word);

// The sentence that says how the text breaks out, for a message.
std::string_view DescribeBreakout(Breakout breakout);

}  // namespace check
