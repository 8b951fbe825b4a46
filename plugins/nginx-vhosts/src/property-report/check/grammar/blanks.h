// The blanks at a text's ends. Each layer names what is a blank to it: a
// line's own blanks, a CR that CR LF left, or the line ends too.
#pragma once

#include <algorithm>
#include <string_view>

namespace check {

// The text without those blanks at its end; where it is blanks alone, an
// empty view at its start.
constexpr std::string_view WithoutBlanksAtEnd(std::string_view text, std::string_view blanks) {
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

// The text without those blanks at either end; where it is blanks alone,
// an empty view at its end.
constexpr std::string_view WithoutBlanksAround(std::string_view text, std::string_view blanks) {
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return WithoutBlanksAtEnd(text, blanks);
}

}  // namespace check
