/*
 * Writes the table of properties as aligned text. MeasureColumns first finds the widths, and the
 * header and each row are then padded to that same result, so it must cover every app and property
 * to be shown. Values stand last and unpadded, and ambiguous ones are quoted.
 */
#include "text.h"

#include <algorithm>

#include "check/rules/finding.h"
#include "common/quote.h"
#include "terminal.h"

namespace report {
namespace {

using common::AppendOutput;

constexpr std::string_view gap = "  ";

bool isPlain(std::string_view text) {
    // The test for empty text comes first because front and back need at least one character.
    return !text.empty() && text.front() != ' ' && text.back() != ' ' && text.front() != '"' &&
           common::IsPrintableText(text);
}

// Padded by the columns that a terminal gives the text, not by its bytes
// or code points: display forms are printable UTF-8.
void appendCell(common::OutputBuffer& out, std::string_view text, std::size_t columnWidth) {
    const std::size_t shown = common::DisplayWidth(text);
    AppendOutput(out, text);
    // Counting up from the shown width, with no subtraction, lets text wider than its column
    // simply get no padding. "web" in a column of 6 gets three spaces, then the gap.
    for (std::size_t i = shown; i < columnWidth; ++i) {
        AppendOutput(out, ' ');
    }
    AppendOutput(out, gap);
}

}  // namespace

std::string DisplayForm(std::string_view text) { return isPlain(text) ? std::string(text) : common::QuoteText(text); }

void AppendDisplayForm(common::OutputBuffer& out, std::string_view text) {
    if (isPlain(text)) {
        AppendOutput(out, text);
        return;
    }
    AppendOutput(out, '"');
    // Gives the same bytes as DisplayForm but never holds the whole quoted value, which for
    // control characters is several times as long.
    common::QuoteTextInPieces(text, out.limit, [&out](std::string_view piece) { AppendOutput(out, piece); });
    AppendOutput(out, '"');
}

Columns MeasureColumns(bool platform, const std::vector<std::string>& apps,
                       const std::vector<std::string_view>& properties) {
    Columns columns;
    columns.property = common::DisplayWidth("PROPERTY");
    for (const std::string_view property : properties) {
        columns.property = std::max(columns.property, common::DisplayWidth(DisplayForm(property)));
    }
    for (const nginx_vhosts::Source source :
         {nginx_vhosts::Source::app, nginx_vhosts::Source::global, nginx_vhosts::Source::platformDefault}) {
        columns.source = std::max(columns.source, common::DisplayWidth(nginx_vhosts::SourceName(source)));
    }
    columns.source = std::max(columns.source, common::DisplayWidth("SOURCE"));
    // For the platform the app width stays 0, which header and rows take as a sign to leave the
    // column out.
    if (!platform) {
        columns.app = common::DisplayWidth("APP");
        for (const std::string& app : apps) {
            columns.app = std::max(columns.app, common::DisplayWidth(DisplayForm(app)));
        }
    }
    return columns;
}

void AppendTextHeader(common::OutputBuffer& out, const Columns& columns, bool colored) {
    if (colored) {
        AppendOutput(out, bold);
    }
    if (columns.app > 0) {
        appendCell(out, "APP", columns.app);
    }
    appendCell(out, "PROPERTY", columns.property);
    appendCell(out, "SOURCE", columns.source);
    AppendOutput(out, "VALUE");
    if (colored) {
        AppendOutput(out, plain);
    }
    AppendOutput(out, '\n');
}

void AppendTextRow(common::OutputBuffer& out, const Columns& columns, std::string_view app, std::string_view property,
                   const nginx_vhosts::Origin& origin) {
    if (columns.app > 0) {
        // The app is written as given, unlike the property below, so it fits the measured width
        // when the caller passes its display form.
        appendCell(out, app, columns.app);
    }
    appendCell(out, DisplayForm(property), columns.property);
    appendCell(out, check::SourceShown(origin.source, origin.given), columns.source);
    AppendDisplayForm(out, origin.value);
    AppendOutput(out, '\n');
}

}  // namespace report
