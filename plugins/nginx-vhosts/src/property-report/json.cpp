/*
 * Builds the report's JSON as text: an opening, the sections and a closing. The caller must append
 * them in that order and with the same platform choice throughout, since brackets opened by the
 * opening are closed only by the closing. Within a section each row becomes one object, whose
 * property name and values go through AppendJsonBytes to become a string or a byte array.
 */
#include "json.h"

#include "common/quote.h"

namespace report {
namespace {

void appendUnicodeEscape(std::string& out, unsigned char byte) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    out.append("\\u00");
    out.push_back(hexDigits[byte >> 4U]);
    out.push_back(hexDigits[byte & 0xFU]);
}

// Valid UTF-8 in quotes: '"' and '\' escaped, control characters (and DEL)
// as short or \u escapes, everything else as it is.
void appendString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (byte < 0x20U || byte == 0x7FU) {
                    appendUnicodeEscape(out, byte);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void appendByteArray(std::string& out, std::string_view bytes) {
    out.push_back('[');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.append(", ");
        }
        // Without the cast, byte 0xff would come out as -1 where char is signed, instead of 255.
        out.append(std::to_string(static_cast<unsigned char>(bytes[i])));
    }
    out.push_back(']');
}

// An absent value becomes null, while an empty one still goes through AppendJsonBytes, so readers
// can tell the two apart.
void appendOptional(std::string& out, const std::optional<std::string>& value) {
    if (value) {
        AppendJsonBytes(out, *value);
    } else {
        out.append("null");
    }
}

void appendRow(std::string& out, const Row& row, bool platform) {
    const nginx_vhosts::Origin& origin = row.origin;
    out.append("{\"property\": ");
    AppendJsonBytes(out, row.property);
    out.append(", \"value\": ");
    AppendJsonBytes(out, origin.value);
    // The source name goes between the quotes unescaped, so it must hold no character that JSON
    // would need escaped.
    out.append(", \"source\": \"").append(nginx_vhosts::SourceName(origin.source)).append("\"");
    // The platform level has no app, so the key is left out there rather than written as null.
    if (!platform) {
        out.append(", \"app_value\": ");
        appendOptional(out, origin.appValue);
    }
    out.append(", \"global_value\": ");
    appendOptional(out, origin.globalValue);
    out.append(", \"default\": ");
    AppendJsonBytes(out, origin.defaultValue);
    out.push_back('}');
}

}  // namespace

void AppendJsonBytes(std::string& out, std::string_view bytes) {
    if (common::IsValidUtf8(bytes)) {
        appendString(out, bytes);
    } else {
        appendByteArray(out, bytes);
    }
}

std::string_view JsonOpening(bool platform) { return platform ? "{\"platform\": " : "{\"apps\": ["; }

void AppendJsonSection(std::string& out, const Section& section, bool first) {
    const std::string_view indent = section.platform ? "\n  " : "\n    ";
    if (!section.platform) {
        // The comma goes before each app but the first, so sections can be written one at a time
        // without knowing which is last.
        out.append(first ? "\n  {\"app\": " : ",\n  {\"app\": ");
        AppendJsonBytes(out, section.app);
        out.append(", ");
    } else {
        out.push_back('{');
    }
    out.append("\"properties\": [");
    for (std::size_t i = 0; i < section.rows.size(); ++i) {
        out.append(i == 0 ? "" : ",").append(indent);
        appendRow(out, section.rows[i], section.platform);
    }
    // Without rows the array closes on the same line, as "properties": []}, since no row has
    // started a new line.
    out.append(section.rows.empty() ? "]}" : (section.platform ? "\n]}" : "\n  ]}"));
}

std::string_view JsonClosing(bool platform) { return platform ? "}\n" : "\n]}\n"; }

}  // namespace report
