/*
 * Decides whether text is coloured: an explicit choice returns at once, and the automatic one
 * depends on the environment, then on standard output.
 */
#include "terminal.h"

#include <unistd.h>
#include <cstdlib>

namespace report {

bool ColorWanted(Color color) {
    switch (color) {
        case Color::always: return true;
        case Color::never: return false;
        case Color::automatic: break;
    }
    const char* noColor = std::getenv("NO_COLOR");
    if (noColor != nullptr && *noColor != '\0') {
        return false;
    }
    const char* term = std::getenv("TERM");
    // The null test must come first, since a string_view cannot be built from a null pointer.
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
        return false;
    }
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace report
