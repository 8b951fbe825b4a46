// property-inspector: prints one nginx property of the platform, for an app,
// platform-wide, or as it applies to the app.
#include <unistd.h>
#include <string>

#include "common/output.h"
#include "lookup.h"
#include "options.h"

namespace {

constexpr int exitValueWritten = 0;
constexpr int exitUsage = 2;

int reportUsageError(const std::string& message) {
    const std::string line = message + "\n";
    common::WriteAll(STDERR_FILENO, line);
    common::WriteAll(STDERR_FILENO, inspector::usageText());
    common::WriteAll(STDOUT_FILENO, line);
    return exitUsage;
}

int reportHelp() {
    common::WriteAll(STDERR_FILENO, inspector::usageText());
    common::WriteAll(STDOUT_FILENO, inspector::helpRequestedLine);
    return exitUsage;
}

std::string valueFor(const inspector::CommandLine& commandLine) {
    const std::string_view property = commandLine.property;
    switch (inspector::chooseMode(commandLine)) {
        case inspector::Mode::computed: return inspector::computedValue(commandLine.app, property);
        case inspector::Mode::global: return inspector::globalValue(commandLine.app, property);
        case inspector::Mode::app: break;
    }
    return inspector::appValue(commandLine.app, property);
}

}  // namespace

int main(int argc, char** argv) {
    // An empty argument vector, without even a program name, is no arguments.
    const int count = argc > 0 ? argc - 1 : 0;
    const inspector::ParseResult parsed = inspector::parseArguments(count, argc > 0 ? argv + 1 : argv);
    switch (parsed.status) {
        case inspector::ParseStatus::error: return reportUsageError(parsed.message);
        case inspector::ParseStatus::help: return reportHelp();
        case inspector::ParseStatus::ok: break;
    }
    common::WriteAll(STDOUT_FILENO, valueFor(parsed.commandLine));
    return exitValueWritten;
}
