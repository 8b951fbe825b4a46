// Colour on a terminal, by the conventions of the linters around it: only
// for text, only where standard output is a terminal that is not dumb and
// NO_COLOR is unset or empty, unless --color says always or never.
#pragma once

#include <string_view>

namespace report {

enum class Color { automatic, always, never };

// Whether the run's text is coloured.
bool ColorWanted(Color color);

// The escape sequences of the few styles used.
inline constexpr std::string_view boldRed = "\x1b[1;31m";
inline constexpr std::string_view boldYellow = "\x1b[1;33m";
inline constexpr std::string_view bold = "\x1b[1m";
inline constexpr std::string_view cyan = "\x1b[36m";
inline constexpr std::string_view green = "\x1b[32m";
inline constexpr std::string_view plain = "\x1b[0m";

}  // namespace report
