// The command line of property-inspector: three long options and
// positional arguments, in any order.
#pragma once

#include <string>
#include <string_view>

namespace inspector {

struct CommandLine {
    std::string app;  // empty unless --app is given; never validated
    bool global = false;
    bool computed = false;
    // The first positional argument, viewing the arguments; the others are
    // ignored, and only counted.
    std::string_view property;
    int positionalCount = 0;
};

enum class ParseStatus { ok, error, help };

struct ParseResult {
    ParseStatus status = ParseStatus::ok;
    CommandLine commandLine;
    std::string message;  // for an error: the one-line message, no line end
};

enum class Mode { app, global, computed };

// Parses the arguments that follow the program's name, stopping at the first
// error or request for help. The result views the arguments, which must
// outlive it.
ParseResult parseArguments(int count, const char* const* arguments);

// Computed wins over global, global over app.
Mode chooseMode(const CommandLine& commandLine);

// The usage text, every line ending in a line feed.
std::string usageText();

// The line that a request for help writes to standard output.
constexpr std::string_view helpRequestedLine = "flags: help requested\n";

}  // namespace inspector
