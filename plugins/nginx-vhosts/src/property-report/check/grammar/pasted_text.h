// The characters of a pasted value as Unicode's data reads them: what a
// word processor, a chat or a web page puts in place of what nginx reads
// (quotation marks of every language, dashes and minus signs, spaces of
// every width, characters that show as nothing, fullwidth and other
// compatibility forms), and bytes that are no UTF-8, read as the Windows
// code page that wrote them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace check {

// The text with each such character replaced by what nginx reads in its
// place (a quotation mark by the ASCII mark of its kind, a format
// character by nothing); nothing when the text holds none or is no UTF-8.
std::optional<std::string> PlainCharacters(std::string_view text);

// The text inside a pair of brackets that stand for quotes: an opening
// bracket of Unicode's at its start, its closing one at its end; nothing
// when there is no such pair.
std::optional<std::string> WithoutBrackets(std::string_view text);

// Whether the text begins or ends with a blank of any width or a
// character that shows as nothing: what no value meant keeps at its ends.
bool EndsInBlank(std::string_view text);

// Text that is no UTF-8, read as Windows-1252 and written as UTF-8; nothing
// when it is UTF-8 already or holds a byte that the code page leaves out.
std::optional<std::string> FromWindows1252(std::string_view text);

// The text without the pictures beside it (emoji, other symbols, and
// what shapes them), and the blanks between; nothing when it has none.
std::optional<std::string> WithoutPictures(std::string_view text);

// Whether the text is pictures alone, with blanks or not: no value.
bool AllPictures(std::string_view text);

}  // namespace check
