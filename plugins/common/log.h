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

// Runs a command's body and returns its exit status. Output that could not
// be written ends the process with "Unable to write to standard output:
// <error>" and status 1; any other exception that leaves it (memory running
// out for a path, a default or a message; a value that does not fit is an
// unreadable file already) with the fatal line "Out of memory" instead, so
// that none leaves main.
int RunCommand(int (*body)(int argc, char** argv), int argc, char** argv);

}  // namespace common
