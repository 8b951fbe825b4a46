// What every format says of an entry: where its value lies, which file
// holds it, the apps named, whether it blocks a change's judging.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "check/run/check.h"

namespace check {

// Where in the stored value the problem lies, as a line and a column of
// bytes, each from 1; 1:1 for the whole value.
std::pair<std::size_t, std::size_t> ProblemPosition(const Problem& problem);

// The file that holds the entry's value, as ZUVRA_LIB_ROOT names it; nothing
// where no file does (a default, a given value, a whole level).
std::optional<std::string> ProblemFile(const Problem& problem);

// "N apps: a, b, c, ..." with at most shown names, for a line of text.
std::string NamesShown(std::span<const std::string> names, std::size_t shown = 3);

// Whether the entry keeps the store, or a whole level, from being read: an
// error of no one value.
bool Blocking(const Problem& problem);

// The text as valid UTF-8, for formats whose strings are Unicode: a byte
// that is no part of valid UTF-8 becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

}  // namespace check
