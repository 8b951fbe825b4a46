// property-inspector: prints one nginx property of the platform, for an app,
// platform-wide, or as it applies to the app.
#include <fcntl.h>
#include <unistd.h>
#include <string>

#include "common/log.h"
#include "common/output.h"
#include "lookup.h"
#include "options.h"

namespace {

constexpr int exitValueWritten = 0;
constexpr int exitUsage = 2;

int reportUsageError(const std::string& message) {
    const std::string line = message + "\n";
    (void)common::WriteAll(STDERR_FILENO, line);
    (void)common::WriteAll(STDERR_FILENO, inspector::usageText());
    common::WriteOutput(line);
    return exitUsage;
}

int reportHelp() {
    (void)common::WriteAll(STDERR_FILENO, inspector::usageText());
    common::WriteOutput(inspector::helpRequestedLine);
    return exitUsage;
}

// A large value leaves in one write, and through a pipe of the default
// 64 KiB that write crawls: writer and reader take turns for every 64 KiB.
// Let the pipe hold up to 1 MiB (the unprivileged limit) instead. It only
// ever grows the pipe; where fd 1 is no pipe, or the limit says no, nothing
// changes.
constexpr std::size_t largeValue = std::size_t{1} << 20U;

void widenOutputPipe(std::size_t valueSize) {
    if (valueSize < largeValue) {
        return;
    }
    const int current = fcntl(STDOUT_FILENO, F_GETPIPE_SZ);
    if (current > 0 && static_cast<std::size_t>(current) < largeValue) {
        fcntl(STDOUT_FILENO, F_SETPIPE_SZ, static_cast<int>(largeValue));
    }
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

int run(int argc, char** argv) {
    // An empty argument vector, without even a program name, is no arguments.
    const int count = argc > 0 ? argc - 1 : 0;
    const inspector::ParseResult parsed = inspector::parseArguments(count, argc > 0 ? argv + 1 : argv);
    switch (parsed.status) {
        case inspector::ParseStatus::error: return reportUsageError(parsed.message);
        case inspector::ParseStatus::help: return reportHelp();
        case inspector::ParseStatus::ok: break;
    }
    const std::string value = valueFor(parsed.commandLine);
    widenOutputPipe(value.size());
    common::WriteOutput(value);
    return exitValueWritten;
}

}  // namespace

int main(int argc, char** argv) { return common::RunCommand(run, argc, argv); }
