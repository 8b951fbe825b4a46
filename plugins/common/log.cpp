#include "common/log.h"

#include <unistd.h>
#include <cstdlib>
#include <string>

#include "common/output.h"

namespace common {
namespace {

constexpr std::string_view diagnosticPrefix = " !     ";
constexpr int fatalStatus = 1;

void writeDiagnostic(std::string_view message) {
    std::string line;
    line.reserve(diagnosticPrefix.size() + message.size() + 1);
    line.append(diagnosticPrefix).append(message).push_back('\n');
    WriteAll(STDERR_FILENO, line);
}

}  // namespace

void LogFail(std::string_view message) {
    writeDiagnostic(message);
    std::exit(fatalStatus);
}

void LogWarn(std::string_view message) { writeDiagnostic(message); }

}  // namespace common
