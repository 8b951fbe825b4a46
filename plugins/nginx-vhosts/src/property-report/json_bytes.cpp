/*
 * Writes a byte string as JSON straight into an output buffer, without first building the encoded
 * value as a whole. The entire input is tested for valid UTF-8 before anything is written, because
 * the first character already commits to a string or an array. In a string, stretches that need no
 * escape go out in one piece between the escapes.
 */
#include "json_bytes.h"

#include <array>

#include "common/quote.h"

namespace report {
namespace {

using common::AppendOutput;

constexpr char hexDigits[] = "0123456789abcdef";

// Every byte with a case in appendEscape must pass this test, or it would go out raw as part of a
// run.
bool needsEscape(unsigned char byte) { return byte < 0x20U || byte == 0x7FU || byte == '"' || byte == '\\'; }

void appendEscape(common::OutputBuffer& out, unsigned char byte) {
    switch (byte) {
        case '"': AppendOutput(out, "\\\""); return;
        case '\\': AppendOutput(out, "\\\\"); return;
        case '\b': AppendOutput(out, "\\b"); return;
        case '\f': AppendOutput(out, "\\f"); return;
        case '\n': AppendOutput(out, "\\n"); return;
        case '\r': AppendOutput(out, "\\r"); return;
        case '\t': AppendOutput(out, "\\t"); return;
        default: break;
    }
    const std::array<char, 6> escape{'\\', 'u', '0', '0', hexDigits[byte >> 4U], hexDigits[byte & 0xFU]};
    AppendOutput(out, std::string_view(escape.data(), escape.size()));
}

// Valid UTF-8 in quotes: '"' and '\' escaped, control characters (and DEL)
// as short or \u escapes, everything else as it is, in runs.
void appendString(common::OutputBuffer& out, std::string_view text) {
    AppendOutput(out, '"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (needsEscape(byte)) {
            // For a"b the quote at 1 sends out "a", then its escape, and sets run to 2; "b"
            // follows after the loop. Adjacent escapes just give an empty run.
            AppendOutput(out, text.substr(run, i - run));
            appendEscape(out, byte);
            run = i + 1;
        }
    }
    AppendOutput(out, text.substr(run));
    AppendOutput(out, '"');
}

void appendByteArray(common::OutputBuffer& out, std::string_view bytes) {
    AppendOutput(out, '[');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Five characters hold the longest entry, separator and three digits, as in ", 205". The
        // first entry starts at length 0 and overwrites the prefilled comma, so 7 is written as
        // "7" alone.
        std::array<char, 5> number{',', ' '};
        std::size_t length = i > 0 ? 2 : 0;
        if (byte >= 100U) {
            number[length++] = static_cast<char>('0' + byte / 100U);
        }
        // The test is on the whole byte, not on the tens digit, so 105 keeps its middle 0.
        if (byte >= 10U) {
            number[length++] = static_cast<char>('0' + byte / 10U % 10U);
        }
        number[length++] = static_cast<char>('0' + byte % 10U);
        AppendOutput(out, std::string_view(number.data(), length));
    }
    AppendOutput(out, ']');
}

}  // namespace

void AppendJsonBytes(common::OutputBuffer& out, std::string_view bytes) {
    if (common::IsValidUtf8(bytes)) {
        appendString(out, bytes);
    } else {
        appendByteArray(out, bytes);
    }
}

}  // namespace report
