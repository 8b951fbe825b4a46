// The command line of property-report, in the GNU manner: long options,
// also written --name=value, in any order with the property names; "--"
// ends the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/rules/rules.h"
#include "formats.h"
#include "given.h"
#include "nginx-vhosts/catalogue.h"
#include "terminal.h"

namespace report {

// A rule left out of the check: everywhere, at the platform level only, or
// at one app only.
struct Ignored {
    check::Rule rule;
    enum class Scope { everywhere, platform, app } scope = Scope::everywhere;
    std::string app;
    std::string given;  // as written, CODE or CODE:APP
};

struct Request {
    std::vector<std::string> apps;  // in the order given, each once; never empty or "--global"
    bool allApps = false;
    bool check = false;              // judge the values instead of listing them
    Format format = Format{};        // the first of formats.def
    Color color = Color::automatic;  // --color
    std::vector<Ignored> ignored;    // --ignore, in the order given
    bool errorsOnly = false;         // --severity error
    // --with and --without, in the order given, each property once: the
    // check judges what they would bring to the store at the run's level.
    std::vector<check::Change> changes;
    // The rows named, each once, in the order of first mention; all 22 when
    // none is named.
    std::vector<const nginx_vhosts::Property*> properties;
    // --confirm: the host's nginx judges the values after the check; the
    // program given with --confirm=NGINX, else the one this host runs.
    bool confirm = false;
    std::optional<std::string> confirmNginx;
    int confirmLimitSeconds = 0;  // --confirm-limit; 0: the default
    // --output: the file that the document replaces whole once it is
    // written; empty for standard output.
    std::string output;

    // Neither --app nor --all-apps: the platform level is reported.
    bool platform() const { return apps.empty() && !allApps; }
};

enum class ParseStatus { ok, help, version, explain, error };

struct ParseResult {
    ParseStatus status = ParseStatus::ok;
    Request request;
    std::string message;  // for an error: one line, no program name, no line end
    // For --explain: the rule, or nothing for "list".
    const check::RuleInfo* explained = nullptr;
};

// Parses the arguments that follow the program's name. The first error,
// --help or --version ends the parse, from left to right; then the property
// names and the combination of options are checked.
ParseResult parseArguments(int count, const char* const* arguments);

// What --help prints: the usage and the options, each line ending in a line
// feed.
std::string helpText();

// What --explain list prints: one line per rule, its code, severity and
// title.
std::string ruleList();

}  // namespace report
