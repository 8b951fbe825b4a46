#include "check/grammar/pasted_settings.h"

#include <algorithm>
#include <utility>

#include "check/grammar/utf8.h"

namespace check {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

void addOnce(std::vector<std::string>& all, std::string spelling) {
    if (!spelling.empty() && std::find(all.begin(), all.end(), spelling) == all.end()) {
        all.push_back(std::move(spelling));
    }
}

// JSON's escapes (and YAML's, which hold them): nothing when one is not.
std::optional<std::string> jsonString(std::string_view inner) {
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            return std::nullopt;
        }
        if (inner[i] != '\\') {
            out.push_back(inner[i]);
            continue;
        }
        if (++i == inner.size()) {
            return std::nullopt;
        }
        switch (inner[i]) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                if (i + 4 >= inner.size()) {
                    return std::nullopt;
                }
                unsigned code = 0;
                for (std::size_t j = 1; j <= 4; ++j) {
                    const char c = inner[i + j];
                    const int digit = c >= '0' && c <= '9'   ? c - '0'
                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
                    if (digit < 0) {
                        return std::nullopt;
                    }
                    code = code * 16U + static_cast<unsigned>(digit);
                }
                if (code >= 0xD800U && code <= 0xDFFFU) {
                    return std::nullopt;
                }
                AppendUtf8(out, code);
                i += 4;
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

// The shell's double quotes: a backslash escapes only $ ` " \ and a line end.
std::optional<std::string> shellDouble(std::string_view inner) {
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            return std::nullopt;
        }
        if (inner[i] == '\\' && i + 1 < inner.size() &&
            std::string_view("$`\"\\\n").find(inner[i + 1]) != std::string_view::npos) {
            ++i;
        }
        out.push_back(inner[i]);
    }
    return out;
}

// YAML's single quotes: '' is one '.
std::optional<std::string> yamlSingle(std::string_view inner) {
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\'') {
            if (i + 1 >= inner.size() || inner[i + 1] != '\'') {
                return std::nullopt;
            }
            ++i;
        }
        out.push_back(inner[i]);
    }
    return out;
}

}  // namespace

std::vector<std::string> KeySpellings(std::string_view property, std::string_view directive) {
    std::vector<std::string> all;
    for (const std::string_view name : {property, directive}) {
        std::string snake(name);
        std::replace(snake.begin(), snake.end(), '-', '_');
        std::string kebab(name);
        std::replace(kebab.begin(), kebab.end(), '_', '-');
        std::string camel;
        std::string upper;
        bool raise = false;
        for (const char c : snake) {
            if (c == '_') {
                raise = true;
                upper.push_back('_');
                continue;
            }
            camel.push_back(raise && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            raise = false;
        }
        // Dotted, as Java's properties write a setting's name: the
        // property's alone, since "access.log" is a file's name too.
        std::string dotted = name == property ? kebab : std::string();
        std::replace(dotted.begin(), dotted.end(), '-', '.');
        for (std::string* spelling : {&kebab, &snake, &camel, &upper, &dotted}) {
            addOnce(all, std::move(*spelling));
        }
    }
    return all;
}

std::optional<std::string> WithoutKey(std::string_view text, const std::vector<std::string>& keys) {
    text = trimmed(text);
    // One member of an object, "{"key": value}", as JSON or YAML's flow;
    // one row of a table, "| key | value |".
    for (const auto& [open, close] : {std::pair{'{', '}'}, std::pair{'|', '|'}}) {
        if (text.size() > 2 && text.front() == open && text.back() == close) {
            text = trimmed(text.substr(1, text.size() - 2));
        }
    }
    const auto isName = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '/' || c == '-';
    };
    for (const std::string& key : keys) {
        for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
            // Before the key, a prefix that ends in "_", "." or "/" (a
            // variable's, a domain's, a path's), itself after the start or
            // anything that is no name: a command, "export ", "$env:", "?".
            std::size_t start = at;
            if (at > 0 && std::string_view("_./").find(text[at - 1]) == std::string_view::npos) {
                if (isName(text[at - 1])) {
                    continue;
                }
            } else {
                while (start > 0 && isName(text[start - 1])) {
                    --start;
                }
            }
            if (start > 0 && isName(text[start - 1])) {
                continue;
            }
            char quote = 0;
            if (start > 0 && (text[start - 1] == '"' || text[start - 1] == '\'')) {
                quote = text[start - 1];
            }
            std::string_view rest = text.substr(at + key.size());
            // A quote before the key closes after it, or the key was quoted
            // text of another setting's value.
            if (quote != 0) {
                if (!rest.starts_with(quote)) {
                    continue;
                }
                rest.remove_prefix(1);
            }
            const std::string_view gap = rest.substr(0, rest.find_first_not_of(" \t"));
            rest = rest.substr(gap.size());
            if (!rest.empty() && std::string_view("=:,|").find(rest.front()) != std::string_view::npos) {
                rest = trimmed(rest.substr(1));
            } else if (gap.empty()) {
                continue;  // the key runs on: another name
            } else {
                // A blank parts a key and its value only as a directive or
                // ENV writes them: a word of its own, no path or domain.
                const std::string_view prefix = text.substr(start, at - start);
                if ((start > 0 && text[start - 1] != ' ') || prefix.find_first_of("./") != std::string_view::npos) {
                    continue;
                }
            }
            // A member's "," after it, as JSON and YAML's flow write them.
            if (rest.ends_with(',')) {
                rest = trimmed(rest.substr(0, rest.size() - 1));
            }
            if (rest.empty()) {
                return std::nullopt;
            }
            return std::string(rest);
        }
    }
    return std::nullopt;
}

std::vector<std::string> Unquoted(std::string_view text) {
    std::vector<std::string> readings;
    if (text.size() < 2 || text.front() != text.back()) {
        return readings;
    }
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (text.front() == '"') {
        for (const std::optional<std::string>& reading : {jsonString(inner), shellDouble(inner)}) {
            if (reading) {
                addOnce(readings, *reading);
            }
        }
    } else if (text.front() == '\'') {
        if (const std::optional<std::string> yaml = yamlSingle(inner)) {
            addOnce(readings, *yaml);
        }
        // The shell's single quotes hold every byte but "'".
        if (inner.find('\'') == std::string_view::npos) {
            addOnce(readings, std::string(inner));
        }
    }
    return readings;
}

}  // namespace check
