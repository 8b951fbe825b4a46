/*
 * Parses the command line in one pass from left to right, chooses the mode, and builds the usage
 * text from the same option table that the parser searches. Each argument is a positional, a long
 * option or a one-letter group, tested in that order. The first error or help request ends the
 * pass with a fresh result, so the options gathered until then are dropped.
 */
#include "options.h"

#include <algorithm>
#include <array>

#include "common/quote.h"

namespace inspector {
namespace {

constexpr std::string_view optionSetName = "ps:inspect";

enum class OptionId { app, global, computed };

struct Option {
    OptionId id;
    std::string_view name;
    bool takesText;  // otherwise boolean
    // cppcheck-suppress unusedStructMember ; read in usageText, through a sorted array of pointers
    std::string_view help;
};

// The order here does not matter to the usage text, which sorts by name. setOption sends each
// boolean other than global to computed, so a further boolean needs its own branch there.
constexpr std::array<Option, 3> optionTable{{
    {OptionId::app, "app", true, "app: the app to inspect"},
    {OptionId::global, "global", false, "global: inspect global property"},
    {OptionId::computed, "computed", false, "computed: inspect computed property"},
}};

const Option* findOption(std::string_view name) {
    const auto* option = std::find_if(optionTable.begin(), optionTable.end(),
                                      [name](const Option& candidate) { return candidate.name == name; });
    return option == optionTable.end() ? nullptr : option;
}

// The accepted spellings of a boolean value; anything else is refused.
bool parseBool(std::string_view text, bool& value) {
    // Matching is exact, so "yes", "tRue" and the empty text are in neither list and are refused.
    static constexpr std::array<std::string_view, 6> trueWords{"1", "t", "T", "TRUE", "true", "True"};
    static constexpr std::array<std::string_view, 6> falseWords{"0", "f", "F", "FALSE", "false", "False"};
    if (std::find(trueWords.begin(), trueWords.end(), text) != trueWords.end()) {
        value = true;
        return true;
    }
    if (std::find(falseWords.begin(), falseWords.end(), text) != falseWords.end()) {
        value = false;
        return true;
    }
    return false;
}

ParseResult failure(std::string message) {
    ParseResult result;
    result.status = ParseStatus::error;
    result.message = std::move(message);
    return result;
}

ParseResult helpRequest() {
    ParseResult result;
    result.status = ParseStatus::help;
    return result;
}

// Gives the value to the option; an error message when a boolean refuses it.
std::string setOption(CommandLine& commandLine, const Option& option, std::string_view value) {
    // A text option is written to app without a look at its id; a second one would need a case of
    // its own.
    if (option.takesText) {
        commandLine.app.assign(value);
        return {};
    }
    bool flag = false;
    if (!parseBool(value, flag)) {
        std::string flagName = "--";
        flagName.append(option.name);
        return "invalid argument " + common::QuoteText(value) + " for " + common::QuoteText(flagName) +
               " flag: parseBool: parsing " + common::QuoteText(value) + ": invalid syntax";
    }
    (option.id == OptionId::global ? commandLine.global : commandLine.computed) = flag;
    return {};
}

}  // namespace

ParseResult parseArguments(int count, const char* const* arguments) {
    ParseResult result;
    CommandLine& commandLine = result.commandLine;
    bool optionsEnded = false;
    for (int index = 0; index < count; ++index) {
        const std::string_view argument = arguments[index];
        // The empty argument and a lone "-" are positional. The size test also guarantees that
        // argument[1] exists further down.
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            if (commandLine.positionalCount++ == 0) {
                commandLine.property = argument;
            }
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument[1] == '-') {
            // Not empty, since "--" alone was handled above, so front() is valid.
            const std::string_view rest = argument.substr(2);
            if (rest.front() == '-' || rest.front() == '=') {
                return failure("bad flag syntax: " + std::string(argument));
            }
            const std::size_t equals = rest.find('=');
            // For "--app=web" equals is 3, which gives the name "app" and the value "web". Without
            // '=' it is npos, and substr then takes the whole rest.
            const std::string_view name = rest.substr(0, equals);
            const Option* option = findOption(name);
            if (option == nullptr) {
                // Tested on the name alone, so "--help=yes" asks for help too.
                if (name == "help") {
                    return helpRequest();
                }
                return failure("unknown flag: --" + std::string(name));
            }
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = rest.substr(equals + 1);
            } else if (!option->takesText) {
                // A boolean does not take the next argument: "--global true hsts" sets global and
                // makes "true" the property.
                value = "true";
            } else if (index + 1 < count) {
                // Taken whatever it looks like: "--app --global" makes "--global" the app name and
                // leaves the global option unset. The increment keeps the loop from reading it
                // again.
                value = arguments[++index];
            } else {
                return failure("flag needs an argument: " + std::string(argument));
            }
            if (std::string message = setOption(commandLine, *option, value); !message.empty()) {
                return failure(std::move(message));
            }
            continue;
        }
        // A group of one-letter options, of which there are none.
        const std::string_view rest = argument.substr(1);
        if (rest.starts_with("test.")) {
            continue;  // left for test harnesses
        }
        // Only the first letter decides: "-hx" is a help request, "-xh" an unknown 'x'.
        if (rest.front() == 'h') {
            return helpRequest();
        }
        return failure(
            "unknown shorthand flag: " + common::QuoteCharacter(rest.substr(0, common::FirstCharacterLength(rest))) +
            " in -" + std::string(rest));
    }
    return result;
}

Mode chooseMode(const CommandLine& commandLine) {
    if (commandLine.computed) {
        return Mode::computed;
    }
    return commandLine.global ? Mode::global : Mode::app;
}

std::string usageText() {
    // Pointers are sorted because the table itself is constant.
    std::array<const Option*, optionTable.size()> sorted{};
    std::transform(optionTable.begin(), optionTable.end(), sorted.begin(), [](const Option& o) { return &o; });
    std::sort(sorted.begin(), sorted.end(), [](const Option* a, const Option* b) { return a->name < b->name; });

    std::array<std::string, optionTable.size()> lefts;
    std::size_t widest = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        lefts[i] = "      --";
        lefts[i].append(sorted[i]->name);
        if (sorted[i]->takesText) {
            lefts[i].append(" string");
        }
        widest = std::max(widest, lefts[i].size());
    }

    std::string usage = "Usage of ";
    usage.append(optionSetName).append(":\n");
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Pads to a common column, three blanks after the widest entry. "      --app string" is
        // the widest with 18 characters, so each help text starts after 21.
        lefts[i].resize(widest + 3, ' ');
        usage.append(lefts[i]).append(sorted[i]->help).push_back('\n');
    }
    return usage;
}

}  // namespace inspector
