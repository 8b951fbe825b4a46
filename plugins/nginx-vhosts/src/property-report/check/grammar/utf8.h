// UTF-8 as the readings of pasted text write and read it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace check {

// The code point in UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// The code point that starts text, which is valid UTF-8 and not empty, and
// the bytes it takes.
std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view text);

}  // namespace check
