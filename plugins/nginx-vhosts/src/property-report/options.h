// The command line of property-report, in the GNU manner: long options,
// also written --name=value, in any order with the property names; "--"
// ends the options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nginx-vhosts/catalogue.h"

namespace report {

enum class Format { text, json, shell };

struct Request {
    std::vector<std::string> apps;  // in the order given, each once; never empty or "--global"
    bool allApps = false;
    bool check = false;  // judge the values instead of listing them
    Format format = Format::text;
    // The rows named, each once, in the order of first mention; all 22 when
    // none is named.
    std::vector<const nginx_vhosts::Property*> properties;

    // Neither --app nor --all-apps: the platform level is reported.
    bool platform() const { return apps.empty() && !allApps; }
};

enum class ParseStatus { ok, help, version, error };

struct ParseResult {
    ParseStatus status = ParseStatus::ok;
    Request request;
    std::string message;  // for an error: one line, no program name, no line end
};

// Parses the arguments that follow the program's name. The first error,
// --help or --version ends the parse, from left to right; then the property
// names and the combination of options are checked.
ParseResult parseArguments(int count, const char* const* arguments);

// What --help prints: the usage and the options, each line ending in a line
// feed.
std::string helpText();

}  // namespace report
