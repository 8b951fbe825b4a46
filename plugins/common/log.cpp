/*
 * Joins the pieces of a message into one prefixed line and writes it to standard error, whole if
 * memory allows. Fatal messages take the same path and then end the process. RunCommand wraps a
 * command's body so that exceptions leave by that route too.
 */
#include "common/log.h"

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <numeric>
#include <string>

#include "common/output.h"

namespace common {
namespace {

constexpr std::string_view diagnosticPrefix = " !     ";
constexpr int fatalStatus = 1;

// Diagnostics are short; this much is formed on the stack.
constexpr std::size_t stackLine = 4096;

void writeDiagnostic(std::initializer_list<std::string_view> pieces) {
    // The 1 is for the newline: "Out of memory" needs 7 + 13 + 1 = 21 bytes. join writes exactly
    // this many and checks no bounds, so the two must agree.
    const std::size_t size =
        std::accumulate(pieces.begin(), pieces.end(), diagnosticPrefix.size() + 1,
                        [](std::size_t sum, std::string_view piece) { return sum + piece.size(); });
    const auto join = [&pieces](char* out) {
        out = std::copy(diagnosticPrefix.begin(), diagnosticPrefix.end(), out);
        for (const std::string_view piece : pieces) {
            out = std::copy(piece.begin(), piece.end(), out);
        }
        *out = '\n';
    };
    if (size <= stackLine) {
        std::array<char, stackLine> line;
        join(line.data());
        WriteAll(STDERR_FILENO, std::string_view(line.data(), size));
        return;
    }
    try {
        std::string line(size, '\0');
        join(line.data());
        WriteAll(STDERR_FILENO, line);
    } catch (const std::bad_alloc&) {
        // No memory for one piece: the line leaves in several.
        WriteAll(STDERR_FILENO, diagnosticPrefix);
        for (const std::string_view piece : pieces) {
            WriteAll(STDERR_FILENO, piece);
        }
        WriteAll(STDERR_FILENO, "\n");
    }
}

}  // namespace

void LogFail(std::initializer_list<std::string_view> pieces) {
    writeDiagnostic(pieces);
    // std::exit does not unwind the stack, so destructors of the callers' local objects do not
    // run.
    std::exit(fatalStatus);
}

void LogWarn(std::initializer_list<std::string_view> pieces) { writeDiagnostic(pieces); }

int RunCommand(int (*body)(int argc, char** argv), int argc, char** argv) {
    try {
        return body(argc, argv);
    } catch (const OutputUnwritten& failed) {
        // LogFail does not return, so the handlers need no return value.
        LogFail({"Unable to write to standard output: ", std::strerror(failed.error)});
    } catch (const std::exception&) {
        LogFail("Out of memory");
    }
}

// The braces select the overload that takes a list; without them this function would call itself.
void LogFail(std::string_view message) { LogFail({message}); }

void LogWarn(std::string_view message) { LogWarn({message}); }

}  // namespace common
