// The option parser on any argument vector: the input split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "options.h"

namespace {

using fuzz_support::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // The bound is "<=" so that the piece after the last NUL is taken even when empty: "a\0" gives
    // "a" and "", and an input of no bytes gives one empty argument, so argv holds at least one
    // entry.
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    // These pointers lead into the strings of arguments, which must not change or grow from here
    // on. No argument holds a NUL, so each C string is the whole argument.
    std::vector<const char*> argv;
    bool anyLineFeed = false;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
        anyLineFeed = anyLineFeed || argument.find('\n') != std::string::npos;
    }

    const inspector::ParseResult result = inspector::parseArguments(static_cast<int>(argv.size()), argv.data());
    switch (result.status) {
        case inspector::ParseStatus::error:
            // One line: a line feed can only come from an argument that the
            // message repeats unchanged.
            check(!result.message.empty());
            check(anyLineFeed || result.message.find('\n') == std::string::npos);
            break;
        case inspector::ParseStatus::help: check(result.message.empty()); break;
        case inspector::ParseStatus::ok: {
            check(result.message.empty());
            const inspector::CommandLine& line = result.commandLine;
            // A property that is set must equal one whole argument, compared by its bytes; an
            // empty one needs no match.
            bool found = line.property.empty();
            for (const std::string& argument : arguments) {
                found = found || std::string_view(argument) == line.property;
            }
            check(found);
            // A property can only come with a positional argument counted, though a count above
            // zero may leave it empty.
            check(line.positionalCount > 0 || line.property.empty());
            const inspector::Mode mode = inspector::chooseMode(line);
            // computed wins over global when both are set; app is left when neither is.
            check(mode == (line.computed ? inspector::Mode::computed
                           : line.global ? inspector::Mode::global
                                         : inspector::Mode::app));
            break;
        }
    }
    return 0;
}
