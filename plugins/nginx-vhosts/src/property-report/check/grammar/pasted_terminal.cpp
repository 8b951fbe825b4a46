#include "check/grammar/pasted_terminal.h"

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

}  // namespace check
