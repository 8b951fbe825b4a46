// Diagnostic lines on standard error: " !     <message>\n".
#pragma once

#include <string_view>

namespace common {

// Writes the diagnostic line and ends the process with exit status 1.
[[noreturn]] void LogFail(std::string_view message);

// Writes the diagnostic line; the run goes on.
void LogWarn(std::string_view message);

}  // namespace common
