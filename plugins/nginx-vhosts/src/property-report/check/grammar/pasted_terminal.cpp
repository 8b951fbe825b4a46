#include "check/grammar/pasted_terminal.h"

#include <algorithm>
#include <array>

namespace check {
namespace {

constexpr char escape = '\x1b';

// The length of the escape sequence at the start of text: CSI (ESC [,
// parameters, a final byte from @ to ~), OSC (ESC ], to BEL or ESC \), or
// ESC and one byte; 0 when it does not end.
std::size_t sequenceLength(std::string_view text) {
    if (text.size() < 2) {
        return 0;
    }
    if (text[1] == '[') {
        for (std::size_t i = 2; i < text.size(); ++i) {
            if (text[i] >= '@' && text[i] <= '~') {
                return i + 1;
            }
        }
        return 0;
    }
    if (text[1] == ']') {
        for (std::size_t i = 2; i < text.size(); ++i) {
            if (text[i] == '\a') {
                return i + 1;
            }
            if (text[i] == escape && i + 1 < text.size() && text[i + 1] == '\\') {
                return i + 2;
            }
        }
        return 0;
    }
    return 2;
}

}  // namespace

std::optional<std::string> WithoutTerminal(std::string_view text) {
    std::string out;
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == escape) {
            const std::size_t length = sequenceLength(text.substr(i));
            if (length == 0) {
                return std::nullopt;
            }
            i += length;
            changed = true;
        } else if (text[i] == '\r') {
            // A CR LF inside the text is one line end that a wrap put there.
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            changed = true;
        } else {
            out.push_back(text[i++]);
        }
    }
    return changed ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

std::optional<std::string> WithoutEcho(std::string_view text) {
    // The commands of shells that print their arguments as they are.
    constexpr std::array<std::string_view, 6> commands{"echo", "printf", "print", "puts", "Write-Output", "Write-Host"};
    for (const std::string_view command : commands) {
        if (!text.starts_with(command) || text.size() <= command.size() + 1 ||
            (text[command.size()] != ' ' && text[command.size()] != '\t')) {
            continue;
        }
        std::string_view rest = text.substr(command.size());
        for (;;) {
            rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
            // echo's own options; none of printf's format.
            const std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
            if (command == "echo" && word.size() > 1 && word.size() < rest.size() && word.front() == '-' &&
                word.find_first_not_of("neE", 1) == std::string_view::npos) {
                rest.remove_prefix(word.size());
                continue;
            }
            break;
        }
        if (rest.empty() || (command == "printf" && rest.find_first_of("%\\") != std::string_view::npos)) {
            return std::nullopt;
        }
        return std::string(rest);
    }
    return std::nullopt;
}

}  // namespace check
