// Good values wrapped in random stacks of what people paste around them
// (a setting's key in some tool's spelling, JSON, an env file's export, a
// code span, another language's quotation marks, HTML's references, a
// terminal's colour, a sentence's end, the directive and its ";", spaces
// and format characters, fullwidth digits, ISO 8601 and spelt-out units,
// a Go flag, a wiki's cell, a bold key, a YAML anchor, echo, a signature,
// a REPL's result, docker's -e, emoji, a man page's bold, a spreadsheet's
// apostrophe, an HTML table's row, a definition list, a form's fields,
// quoted-printable, CSV's ";", the shell's default, a comment's line, a
// sentence, a literal's prefix or cast, a raw string, TeX's quotes, a line
// break's element, a mail's encoded-word, a property list's key and string,
// markup's comment, a citation's mark, a placeholder's brackets, a
// here-document, a chat's line, a store's path to the key, a record's
// name and value fields, a schema's default, a list of records, a table's
// value column, a diff's added line, a store's base64, a dump's type, an
// INSERT's rows, a prompt's output, a change, a sentence, nginx's map, a
// tool's aligned fields, a variable's default, a property list's
// boolean, a record's next member, a frame's column, a camelCase prefix,
// a data attribute):
// the judge's fix of the wrapped value, where it gives one, is the value
// wrapped, as nginx reads it.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check/grammar/numbers.h"
#include "check/grammar/pasted_settings.h"
#include "check/grammar/tokens.h"
#include "check/judges/judges.h"
#include "check/rules/rules.h"
#include "fuzz_support.h"
#include "nginx-vhosts/catalogue.h"

namespace {

using nginx_vhosts::PlaceKind;

struct Good {
    std::string_view property;
    std::string_view directive;
    std::vector<std::string_view> values;
};

// In a function, so that nothing is built before main.
const std::array<Good, 8>& goods() {
    static const std::array<Good, 8> all{{
        {"proxy-read-timeout", "proxy_read_timeout", {"60s", "90s", "5m", "500ms", "1h"}},
        {"client-max-body-size", "client_max_body_size", {"10m", "1m", "512k"}},
        {"proxy-buffer-size", "proxy_buffer_size", {"8k", "4k"}},
        {"proxy-buffering", "proxy_buffering", {"on", "off"}},
        {"hsts", "", {"true", "false"}},
        {"hsts-max-age", "", {"31536000", "15552000"}},
        {"x-forwarded-for-value", "", {"$remote_addr", "$proxy_add_x_forwarded_for"}},
        {"error-log-path", "error_log", {"/var/log/nginx/error.log"}},
    }};
    return all;
}

// A stream of choices from the input.
struct Choices {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::size_t next(std::size_t count) { return at < size ? data[at++] % count : 0; }
};

std::string jsonEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

std::string shellEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

std::string base64(std::string_view text) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        unsigned bits = 0;
        const std::size_t count = std::min<std::size_t>(3, text.size() - i);
        for (std::size_t j = 0; j < 3; ++j) {
            bits = (bits << 8U) | (j < count ? static_cast<unsigned char>(text[i + j]) : 0U);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            encoded.push_back(j <= count ? alphabet[(bits >> (18U - 6U * j)) & 0x3FU] : '=');
        }
    }
    return encoded;
}

// One wrapping, put around text; nothing where it does not fit.
std::string wrapped(std::string_view text, std::size_t how, const Good& good, Choices& choices, bool header) {
    const std::vector<std::string> keys = check::KeySpellings(good.property, good.directive);
    const std::string& key = keys[choices.next(keys.size())];
    std::string value(text);
    switch (how) {
        case 0: {
            constexpr std::array<std::string_view, 4> separators{"=", ": ", " = ", " "};
            return key + std::string(separators[choices.next(separators.size())]) + value;
        }
        case 1: return "NGINX_" + keys.back() + "=" + value;
        case 2: return "{\"" + key + "\": \"" + jsonEscaped(value) + "\"}";
        case 3: return value.find('\'') == std::string::npos ? "export " + key + "='" + value + "'" : value;
        case 4: return value.find('`') == std::string::npos ? "`" + value + "`" : value;
        case 5: {
            constexpr std::array<std::pair<std::string_view, std::string_view>, 6> marks{{
                {"\u201e", "\u201c"},
                {"\u00ab", "\u00bb"},
                {"\u201c", "\u201d"},
                {"\u201a", "\u2018"},
                {"\uff02", "\uff02"},
                {"\u2039", "\u203a"},
            }};
            const auto& [open, close] = marks[choices.next(marks.size())];
            return header ? value : std::string(open) + value + std::string(close);
        }
        case 6: return header ? value : "&quot;" + value + "&quot;";
        case 7: return "\x1b[32m" + value + "\x1b[0m";
        case 8: return value + ".";
        case 9: return value + ";";
        case 10: return value + " # from the wiki";
        case 11: return good.directive.empty() ? value : std::string(good.directive) + " " + value + ";";
        case 12: return "\u00a0" + value;
        case 13: {
            // After the first character, not inside it.
            std::size_t first = 1;
            while (first < value.size() && (static_cast<unsigned char>(value[first]) & 0xC0U) == 0x80U) {
                ++first;
            }
            return first < value.size() ? value.substr(0, first) + "\u00ad" + value.substr(first) : value;
        }
        case 14:
            return value.find('\'') == std::string::npos
                       ? "UPDATE settings SET value = '" + value + "' WHERE name = '" + key + "';"
                       : value;
        case 15:
            return value.find_first_of("\"&<") == std::string::npos
                       ? "<setting name=\"" + key + "\" value=\"" + value + "\"/>"
                       : value;
        case 16: return "NGINX_" + keys.back() + " ?= " + value;
        case 17: return value.find('`') == std::string::npos ? "\\`" + value + "\\`" : value;
        case 18: return "=" + value + "=";
        case 19: return "--" + key + ": " + value + ";";
        case 20:
            return value.find_first_of("[]") == std::string::npos ? "[" + value + "](https://example.com/d)" : value;
        case 22: return value.find('|') == std::string::npos ? "\\verb|" + value + "|" : value;
        case 23: return value.find('`') == std::string::npos ? "```" + value + "```" : value;
        case 24: return value.find('"') == std::string::npos ? "=\"" + value + "\"" : value;
        case 25:
            // As a shell's double quotes hold it: its own quotes escaped.
            return "-H \"X-" + keys[std::min<std::size_t>(4, keys.size() - 1)] + ": " + shellEscaped(value) + "\"";
        case 26: return "\u2022 " + value;
        case 27: return value + " (the default)";
        case 28: return "nginx: {" + key + ": " + value + "}";
        case 21: return value.find('"') == std::string::npos ? "set it to \"" + value + "\" and reload" : value;
        case 29: return "-" + key + "=" + value;
        case 30: return value.find('|') == std::string::npos ? "|" + value + "|" : value;
        case 31: return "- **" + key + "**: " + value;
        case 32: return key + ": &anchor " + value;
        case 33: return "echo " + value;
        case 34: return value + "\n-- \nsent from my phone";
        case 35: return "Out[3]: " + value;
        case 36: {
            // An environment variable's name, as a shell takes it.
            std::string name(good.property);
            std::transform(name.begin(), name.end(), name.begin(), [](char c) {
                return c == '-' ? '_' : static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            });
            name.insert(0, "NGINX_");
            return value.find_first_of("'\"\\ ") == std::string::npos ? "docker run -e " + name + "=" + value + " web"
                                                                      : value;
        }
        case 37: return choices.next(2) == 0 ? "\u23f1\ufe0f " + value : value + " \u2705";
        case 38: {
            // Bold as a man page writes it: each byte struck twice.
            std::string bold;
            for (const char c : value) {
                bold.append({c, '\b', c});
            }
            // Byte by byte: of ASCII alone, as a man page strikes characters.
            return std::all_of(value.begin(), value.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x80U && c != '\b'; })
                       ? bold
                       : value;
        }
        case 39: return value.find('\'') == std::string::npos ? "'" + value : value;
        case 40:
            return value.find_first_of("<>|") == std::string::npos
                       ? "<tr><td>" + key + "</td><td>" + value + "</td></tr>"
                       : value;
        case 41: return value.find('\n') == std::string::npos ? key + "\n: " + value : value;
        case 42: {
            const std::string& field = keys[choices.next(2)];
            return value.find_first_of("&+ =%") == std::string::npos ? field + "=" + value + "&app=web" : value;
        }
        case 44: return key + ";" + value;
        case 45: return "${NGINX_" + keys.back() + ":-" + value + "}";
        case 46: return "# " + key + "\n" + value;
        case 47: return "try " + value;
        case 48: {
            // A literal's prefix: bytes, Unicode, raw.
            constexpr std::array<std::string_view, 4> prefixes{"b", "N", "u8", "r"};
            return value.find('\'') == std::string::npos
                       ? std::string(prefixes[choices.next(prefixes.size())]) + "'" + value + "'"
                       : value;
        }
        case 49: return value.find('\'') == std::string::npos ? "'" + value + "'::text" : value;
        case 50: return value.find('"') == std::string::npos ? "r#\"" + value + "\"#" : value;
        case 51: return "``" + value + "''";
        case 53: {
            // A mail's encoded-word, Q or B.
            constexpr std::string_view hex = "0123456789ABCDEF";
            if (choices.next(2) == 0) {
                std::string encoded;
                for (const char c : value) {
                    const auto byte = static_cast<unsigned char>(c);
                    if (byte >= 0x80U || c == '=' || c == '?' || c == '_' || c == ' ') {
                        encoded.append({'=', hex[byte >> 4U], hex[byte & 0xFU]});
                    } else {
                        encoded.push_back(c);
                    }
                }
                return "=?UTF-8?Q?" + encoded + "?=";
            }
            return "=?utf-8?B?" + base64(value) + "?=";
        }
        case 54:
            return value.find('\n') == std::string::npos && value.find_first_of("<>&") == std::string::npos
                       ? "<key>" + key + "</key>\n<string>" + value + "</string>"
                       : value;
        case 55: return "<!-- " + key + " -->" + value;
        case 56: {
            constexpr std::array<std::string_view, 3> notes{"[1]", "[^1]", "[^note]"};
            return value + std::string(notes[choices.next(notes.size())]);
        }
        case 57:
            return std::all_of(value.begin(), value.end(),
                               [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })
                       ? "<" + value + ">"
                       : value;
        case 58: return "cat <<EOF\n" + value + "\nEOF";
        case 59: return "[10:42] <ops> " + value;
        case 60:
            return value.find('\n') == std::string::npos ? "/config/nginx/" + std::string(good.property) + "\n" + value
                                                         : value;
        case 61: return value.find('\n') == std::string::npos ? "Name  : " + key + "\nValue : " + value : value;
        case 62: return value.find('\n') == std::string::npos ? key + ":\n  type: string\n  default: " + value : value;
        case 63:
            return "[{\"name\": \"worker-processes\", \"value\": \"4\"}, {\"name\": \"" + key + "\", \"value\": \"" +
                   jsonEscaped(value) + "\"}]";
        case 64:
            return value.find_first_of("|\n") == std::string::npos
                       ? "| Setting | Value | Notes |\n|---|---|---|\n| " + key + " | " + value + " | per app |"
                       : value;
        case 65:
            return value.find('\n') == std::string::npos ? "@@ -1 +1 @@\n-" + key + ": 30s\n+" + key + ": " + value
                                                         : value;
        case 66: {
            // A store's export in base64.
            return "{\"key\": \"nginx/" + std::string(good.property) + "\", \"value\": \"" + base64(value) + "\"}";
        }
        case 67:
            return value.find('"') == std::string::npos
                       ? "string(" + std::to_string(value.size()) + ") \"" + value + "\""
                       : value;
        case 68:
            return value.find('\'') == std::string::npos
                       ? "INSERT INTO s (name, value) VALUES ('worker-processes', '4'), ('" + key + "', '" + value +
                             "');"
                       : value;
        case 69:
            return value.find('\n') == std::string::npos ? "$ printenv NGINX_" + keys.back() + "\n" + value : value;
        // A change's value is read where passing says what a word is.
        case 70: return header || good.directive == "error_log" ? value : "changed from 1 to " + value;
        case 71:
            return value.find_first_of(" \t\n") == std::string::npos
                       ? "Please set " + key + " to " + value + ". Thanks!"
                       : value;
        case 72:
            return good.directive.empty() || value.find_first_of(";{}\n") != std::string::npos
                       ? value
                       : "map $host $" + std::string(good.directive) + " {\n    default " + value + ";\n}";
        case 73:
            return value.find('\n') == std::string::npos
                       ? "Key              nginx/" + std::string(good.property) + "\nValue            " + value
                       : value;
        case 74: return value.find_first_of("${}") == std::string::npos ? "${UPSTREAM:-" + value + "}" : value;
        case 75: return value == "true" || value == "false" ? "<key>" + key + "</key>\n<" + value + "/>" : value;
        case 76: return value.find_first_of(",\n") == std::string::npos ? key + " = " + value + ", retries = 3" : value;
        case 77:
            return value.find("  ") == std::string::npos && value.find('\n') == std::string::npos
                       ? "Name                  Value\n----                  -----\n" + key + "  " + value
                       : value;
        case 78:
            return value.find('\'') == std::string::npos ? "{'key': {0: '" + key + "'}, 'value': {0: '" + value + "'}}"
                                                         : value;
        case 79: return "nginx" + keys[std::min<std::size_t>(3, keys.size() - 1)] + ": " + value;
        case 80:
            return value.find('"') == std::string::npos
                       ? "<div data-" + std::string(good.property) + "=\"" + value + "\"></div>"
                       : value;
        case 52: {
            constexpr std::array<std::string_view, 3> breaks{"<br>", "<br/>", "<br />"};
            return value + std::string(breaks[choices.next(breaks.size())]);
        }
        case 43: {
            // Quoted-printable: bytes beyond ASCII and "=" encoded.
            std::string encoded;
            constexpr std::string_view hex = "0123456789ABCDEF";
            for (const char c : value) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte >= 0x80U || c == '=') {
                    encoded.append({'=', hex[byte >> 4U], hex[byte & 0xFU]});
                } else {
                    encoded.push_back(c);
                }
            }
            return encoded;
        }
        default: return value;
    }
}

// The same value to nginx: the same words, or the same time or size.
bool sameValue(std::string_view fix, std::string_view good, PlaceKind kind) {
    if (check::ReadArguments(fix).words == check::ReadArguments(good).words) {
        return true;
    }
    if (kind == PlaceKind::time) {
        return check::ParseTime(fix) && check::ParseTime(fix) == check::ParseTime(good);
    }
    if (kind == PlaceKind::size || kind == PlaceKind::offset) {
        return check::ParseSize(fix, true) && check::ParseSize(fix, true) == check::ParseSize(good, true);
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Choices choices{data, size};
    const Good& good = goods()[choices.next(goods().size())];
    const std::string_view value = good.values[choices.next(good.values.size())];
    const nginx_vhosts::Property& property = *nginx_vhosts::FindProperty(good.property);
    const PlaceKind kind = property.placement.kind;
    const bool header = kind == PlaceKind::header || kind == PlaceKind::optionalHeader;
    std::string text(value);
    const std::size_t layers = 1 + choices.next(3);
    for (std::size_t i = 0; i < layers; ++i) {
        text = wrapped(text, choices.next(81), good, choices, header);
    }
    const check::Context context;
    const check::Findings findings = check::Judge(property, text, context);
    for (const check::Finding& finding : findings) {
        if (finding.fix && !sameValue(*finding.fix, value, kind)) {
            // What was wrapped and what the judge made of it, for the report.
            (void)std::fprintf(stderr, "%s: %s wrapped as [%s], fixed as [%s]\n", good.property.data(), value.data(),
                               text.c_str(), finding.fix->c_str());
            std::abort();
        }
    }
    return 0;
}
