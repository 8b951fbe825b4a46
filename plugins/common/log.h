// Diagnostic lines on standard error: " !     <message>\n".
#pragma once

#include <initializer_list>
#include <string_view>

namespace common {

// Writes the diagnostic line and ends the process with exit status 1.
[[noreturn]] void LogFail(std::string_view message);

// Writes the diagnostic line; the run goes on.
void LogWarn(std::string_view message);

// The same, with the message given as pieces that are joined in order. A
// line that fits in 4 KiB is formed without allocating, so that it can be
// written when memory has run out.
[[noreturn]] void LogFail(std::initializer_list<std::string_view> pieces);
void LogWarn(std::initializer_list<std::string_view> pieces);

// The message of the fatal line when the process cannot get the memory it
// needs for anything but a value.
constexpr std::string_view outOfMemoryMessage = "Out of memory";

}  // namespace common
