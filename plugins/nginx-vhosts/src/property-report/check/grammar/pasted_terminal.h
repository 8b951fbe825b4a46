// What a terminal puts around and inside text copied from it: ANSI escape
// sequences (colour, the markers of a bracketed paste, a window's title),
// the carriage returns and line ends of a line that wrapped, and the
// command that printed it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace check {

// The text without its escape sequences, carriage returns and the line
// ends of CR LF; nothing when it holds none.
std::optional<std::string> WithoutTerminal(std::string_view text);

// The arguments of a command that printed the value in a terminal
// ("echo v", "echo -n v", "printf v", "Write-Output v"), as written;
// nothing when the text is no such command.
std::optional<std::string> WithoutEcho(std::string_view text);

}  // namespace check
