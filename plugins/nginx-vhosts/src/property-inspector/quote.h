// Quoted forms of user text in command-line error messages, so that any
// bytes show up unambiguously on one line.
#pragma once

#include <string>
#include <string_view>

namespace inspector {

// The text in double quotes: '"' and '\' get a backslash, printable
// characters stay, others become \a \b \f \n \r \t \v, \xNN, \uNNNN or
// \UNNNNNNNN, and each byte that is not valid UTF-8 becomes \xNN.
std::string quoteText(std::string_view text);

// The length in bytes of the text's first character: a whole UTF-8
// sequence, or one byte where none starts. Zero for the empty text.
std::size_t firstCharacterLength(std::string_view text);

// The one character in single quotes, escaped as by quoteText, except that
// '\'' gets the backslash and '"' stays.
std::string quoteCharacter(std::string_view character);

}  // namespace inspector
