/*
 * Shows a text as it stands or quoted, returned as a string or appended to an output buffer, with
 * one test shared by both ways.
 */
#include "display.h"

#include "common/quote.h"

namespace report {
namespace {

bool isPlain(std::string_view text) {
    // The empty test must come first, since front() and back() need at least one character.
    return !text.empty() && text.front() != ' ' && text.back() != ' ' && text.front() != '"' &&
           common::IsPrintableText(text);
}

}  // namespace

std::string DisplayForm(std::string_view text) { return isPlain(text) ? std::string(text) : common::QuoteText(text); }

void AppendDisplayForm(common::OutputBuffer& out, std::string_view text) {
    if (isPlain(text)) {
        common::AppendOutput(out, text);
        return;
    }
    common::AppendOutput(out, '"');
    common::QuoteTextInPieces(text, out.limit, [&out](std::string_view piece) { common::AppendOutput(out, piece); });
    common::AppendOutput(out, '"');
}

}  // namespace report
