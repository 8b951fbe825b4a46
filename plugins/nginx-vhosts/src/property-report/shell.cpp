/*
 * Builds shell assignments from a whole section held in memory, appending to a string. Each row
 * either adds a full line or puts its property in the returned list.
 */
#include "shell.h"

namespace report {

std::string ShellVariable(std::string_view property) {
    std::string name = "NGINX_";
    // For example, "proxy-read-timeout" gives NGINX_PROXY_READ_TIMEOUT.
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

void AppendShellQuoted(std::string& out, std::string_view bytes) {
    out.push_back('\'');
    for (const char c : bytes) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and opens them again: it's becomes
            // 'it'\''s'.
            out.append("'\\''");
        } else {
            out.push_back(c);
        }
    }
    out.push_back('\'');
}

std::vector<std::string_view> AppendShellSection(std::string& out, const Section& section) {
    std::vector<std::string_view> leftOut;
    for (const Row& row : section.rows) {
        const std::string& value = row.origin.value;
        if (value.find('\0') != std::string::npos) {
            leftOut.push_back(row.property);
            continue;
        }
        out.append(ShellVariable(row.property)).push_back('=');
        AppendShellQuoted(out, value);
        out.push_back('\n');
    }
    return leftOut;
}

}  // namespace report
