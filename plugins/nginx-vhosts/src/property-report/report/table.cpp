/*
 * Renders the report as an aligned text table. Rows are written as they arrive, so the column
 * widths are settled beforehand from the names of the apps and properties, when the writer is
 * opened and its header appended. Begin then keeps the app's display form for the rows of its
 * level, and Close flushes what is left.
 */
#include "report/table.h"

#include <algorithm>

#include "check/rules/finding.h"
#include "common/quote.h"
#include "display.h"
#include "report/row_writer.h"
#include "terminal.h"

namespace report {
namespace {

using common::AppendOutput;

constexpr std::string_view gap = "  ";

// Padded by the columns that a terminal gives the text, not by its bytes
// or code points: display forms are printable UTF-8.
void appendCell(common::OutputBuffer& out, std::string_view text, std::size_t columnWidth) {
    // In a column 8 wide, "web" takes 3 columns and gets 5 spaces, then the gap. Text wider than
    // its column gets no padding, but the gap still keeps it apart from the next cell.
    const std::size_t shown = common::DisplayWidth(text);
    AppendOutput(out, text);
    for (std::size_t i = shown; i < columnWidth; ++i) {
        AppendOutput(out, ' ');
    }
    AppendOutput(out, gap);
}

}  // namespace

Columns MeasureColumns(bool platform, const std::vector<std::string>& apps,
                       const std::vector<std::string_view>& properties) {
    Columns columns;
    // Starting from the header's width keeps short names from narrowing the column below it: with
    // "hsts" alone it stays 8 wide.
    columns.property = common::DisplayWidth("PROPERTY");
    for (const std::string_view property : properties) {
        columns.property = std::max(columns.property, common::DisplayWidth(DisplayForm(property)));
    }
    // All three are measured, whichever the rows turn out to use, since no row is known yet. The
    // source shown as "given" is not among them, but its 5 columns fit within the 6 of "SOURCE".
    for (const nginx_vhosts::Source source :
         {nginx_vhosts::Source::app, nginx_vhosts::Source::global, nginx_vhosts::Source::platformDefault}) {
        columns.source = std::max(columns.source, common::DisplayWidth(nginx_vhosts::SourceName(source)));
    }
    columns.source = std::max(columns.source, common::DisplayWidth("SOURCE"));
    if (!platform) {
        // Keeps the width above 0 even with an empty app list, so the column is not taken for
        // absent.
        columns.app = common::DisplayWidth("APP");
        for (const std::string& app : apps) {
            columns.app = std::max(columns.app, common::DisplayWidth(DisplayForm(app)));
        }
    }
    return columns;
}

void AppendTextHeader(common::OutputBuffer& out, const Columns& columns, bool colored) {
    if (colored) {
        // Written outside the cells, so the escape sequence does not count towards a column's
        // width.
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
        appendCell(out, app, columns.app);
    }
    appendCell(out, DisplayForm(property), columns.property);
    appendCell(out, check::SourceShown(origin.source, origin.given), columns.source);
    AppendDisplayForm(out, origin.value);
    AppendOutput(out, '\n');
}

namespace {

// A table, in bold on a terminal where asked.
struct TableWriter final : RowWriter {
    Columns columns;
    std::string app;  // the level's display form

    void Begin(const Level& level, bool /*first*/) override {
        if (!level.platform) {
            // Made once per level and reused by each of its rows; at the platform level it stays
            // empty and unread, as the app column's width is 0.
            app = DisplayForm(level.app);
        }
    }
    void Row(const Level& /*level*/, std::string_view property, const nginx_vhosts::Origin& origin,
             bool /*first*/) override {
        AppendTextRow(out, columns, app, property, origin);
    }
    void End(const Level& /*level*/, bool /*empty*/) override {}
    bool Close() override {
        common::FlushOutput(out);
        return true;
    }
};

}  // namespace

std::unique_ptr<RowWriter> OpenTable(const Request& request, const std::vector<std::string>& apps) {
    auto writer = std::make_unique<TableWriter>();
    writer->platform = request.platform();
    const bool colored = ColorWanted(request.color);
    writer->columns = MeasureColumns(writer->platform, apps, nginx_vhosts::PropertyNames(request.properties));
    AppendTextHeader(writer->out, writer->columns, colored);
    return writer;
}

}  // namespace report
