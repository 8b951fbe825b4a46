/*
 * Turns property names into shell variable names and quotes values straight into the output
 * buffer, copying the stretches between quotes whole.
 */
#include "shell_quote.h"

namespace report {

std::string ShellVariable(std::string_view property) {
    std::string name = "NGINX_";
    for (const char c : property) {
        if (c == '-') {
            name.push_back('_');
        } else if (c >= 'a' && c <= 'z') {
            name.push_back(static_cast<char>(c - 'a' + 'A'));
        } else {
            name.push_back(c);
        }
    }
    return name;
}

void AppendShellQuoted(common::OutputBuffer& out, std::string_view bytes) {
    common::AppendOutput(out, '\'');
    std::size_t run = 0;
    // run is where the unwritten bytes start. For it's, the quote is at 2: "it" goes out, then the
    // escape, and run becomes 3.
    for (std::size_t quote = bytes.find('\''); quote != std::string_view::npos; quote = bytes.find('\'', run)) {
        common::AppendOutput(out, bytes.substr(run, quote - run));
        common::AppendOutput(out, "'\\''");
        run = quote + 1;
    }
    // Empty when the bytes end in a quote, as run then equals their size, which substr allows.
    common::AppendOutput(out, bytes.substr(run));
    common::AppendOutput(out, '\'');
}

}  // namespace report
