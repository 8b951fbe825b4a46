// What every format says of an entry: where its value lies, which file
// holds it, the apps named, whether it blocks a change's judging.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check/formats/problem.h"

namespace check {

// The line of the stored value where the problem lies, from 1; 1 for the
// whole value. The column is counted by each format in its own unit over
// TextBeforeProblem.
std::size_t ProblemLine(const Problem& problem);

// The bytes of the value's line before the byte where the problem lies
// (empty for the whole value): what a column is counted over.
std::string_view TextBeforeProblem(const Problem& problem);

// The file that holds the entry's value, as ZUVRA_LIB_ROOT names it, or the
// file that an entry of no one value is about (a stray file); nothing where
// no file does (a default, a given value, a whole level).
std::optional<std::string> ProblemFile(const Problem& problem);

// Where the entry is, for formats that give every entry a place: its file;
// for a value that no file holds (a default, a given value), the file it
// would be stored in; for the store, a level or a probe of the host, the
// directory (ending in "/") or the path looked at.
std::string ProblemPlace(const Problem& problem);

// "N apps: a, b, c, ..." with at most shown names, for a line of text.
std::string NamesShown(std::span<const std::string> names, std::size_t shown = 3);

// Whether the entry keeps the store, or a whole level, from being read: an
// error of no one value.
bool Blocking(const Problem& problem);

// The text as valid UTF-8, for formats whose strings are Unicode: a byte
// that is no part of valid UTF-8 becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

}  // namespace check
