// Quoted forms of user text in messages, so that any bytes show up
// unambiguously on one line, and the character tests behind them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace common {

// The text in double quotes: '"' and '\' get a backslash, printable
// characters stay, others become \a \b \f \n \r \t \v, \xNN, \uNNNN or
// \UNNNNNNNN, and each byte that is not valid UTF-8 becomes \xNN.
std::string QuoteText(std::string_view text);

// The same form without its two quotes, handed to emit in pieces of about
// pieceSize bytes, so that a large text is quoted in bounded memory.
void QuoteTextInPieces(std::string_view text, std::size_t pieceSize, const std::function<void(std::string_view)>& emit);

// The length in bytes of the text's first character: a whole UTF-8
// sequence, or one byte where none starts. Zero for the empty text.
std::size_t FirstCharacterLength(std::string_view text);

// The one character in single quotes, escaped as by QuoteText, except that
// '\'' gets the backslash and '"' stays.
std::string QuoteCharacter(std::string_view character);

// True when the text is valid UTF-8: no overlong forms, surrogates, values
// above U+10FFFF or cut sequences.
bool IsValidUtf8(std::string_view text);

// True when every character is valid UTF-8 and one that QuoteText keeps as
// it is: U+0020 and the letters, marks, numbers, punctuation and symbols.
bool IsPrintableText(std::string_view text);

// The columns that a terminal gives the text: two for each East Asian Wide
// or Fullwidth character, none for a combining mark (Mn, Me), one for any
// other character and for each byte that is not valid UTF-8. Meant for
// printable text, such as QuoteText gives.
std::size_t DisplayWidth(std::string_view text);

}  // namespace common
