/*
 * Renders the report as JSON by appending fixed text and encoded values to one buffer, with no
 * document tree built. The opening goes in when the writer is opened; each level then passes
 * through Begin, its Rows and End, and Close adds the closing and flushes. Commas and line breaks
 * follow from the first and empty flags that the caller passes, so calls out of that order would
 * give broken JSON.
 */
#include "report/json_report.h"

#include "check/rules/finding.h"
#include "json_bytes.h"
#include "report/row_writer.h"

namespace report {
namespace {

using common::AppendOutput;

// A missing value becomes null, while a stored empty one goes through AppendJsonBytes, so a reader
// can tell the two apart.
void appendOptional(common::OutputBuffer& out, const std::optional<std::string_view>& value) {
    if (value) {
        AppendJsonBytes(out, *value);
    } else {
        AppendOutput(out, "null");
    }
}

}  // namespace

std::string_view JsonOpening(bool platform) { return platform ? "{\"platform\": " : "{\"apps\": ["; }

void AppendJsonLevelStart(common::OutputBuffer& out, const Level& level, bool first) {
    if (level.platform) {
        AppendOutput(out, "{\"properties\": [");
        return;
    }
    AppendOutput(out, first ? "\n  {\"app\": " : ",\n  {\"app\": ");
    AppendJsonBytes(out, level.app);
    AppendOutput(out, ", \"properties\": [");
}

void AppendJsonRow(common::OutputBuffer& out, const Level& level, std::string_view property,
                   const nginx_vhosts::Origin& origin, bool first) {
    AppendOutput(out, first ? "" : ",");
    AppendOutput(out, level.platform ? "\n  " : "\n    ");
    AppendOutput(out, "{\"property\": ");
    AppendJsonBytes(out, property);
    AppendOutput(out, ", \"value\": ");
    AppendJsonBytes(out, origin.value);
    // The quotes are written here because the source goes out as plain text; AppendJsonBytes
    // supplies its own.
    AppendOutput(out, ", \"source\": \"");
    AppendOutput(out, check::SourceShown(origin.source, origin.given));
    AppendOutput(out, "\"");
    if (!level.platform) {
        AppendOutput(out, ", \"app_value\": ");
        appendOptional(out, origin.appValue);
    }
    AppendOutput(out, ", \"global_value\": ");
    appendOptional(out, origin.globalValue);
    AppendOutput(out, ", \"default\": ");
    AppendJsonBytes(out, origin.defaultValue);
    AppendOutput(out, '}');
}

void AppendJsonLevelEnd(common::OutputBuffer& out, const Level& level, bool empty) {
    // Without rows the bracket closes on the same line, giving "properties": []}.
    AppendOutput(out, empty ? "]}" : (level.platform ? "\n]}" : "\n  ]}"));
}

// Must be given the same flag as JsonOpening: the platform form has one brace left to close, the
// app form a bracket and a brace.
std::string_view JsonClosing(bool platform) { return platform ? "}\n" : "\n]}\n"; }

namespace {

struct JsonReportWriter final : RowWriter {
    void Begin(const Level& level, bool first) override { AppendJsonLevelStart(out, level, first); }
    void Row(const Level& level, std::string_view property, const nginx_vhosts::Origin& origin, bool first) override {
        AppendJsonRow(out, level, property, origin, first);
    }
    void End(const Level& level, bool empty) override { AppendJsonLevelEnd(out, level, empty); }
    bool Close() override {
        AppendOutput(out, JsonClosing(platform));
        common::FlushOutput(out);
        return true;
    }
};

}  // namespace

std::unique_ptr<RowWriter> OpenJsonReport(const Request& request, const std::vector<std::string>& /*apps*/) {
    auto writer = std::make_unique<JsonReportWriter>();
    writer->platform = request.platform();
    AppendOutput(writer->out, JsonOpening(writer->platform));
    return writer;
}

}  // namespace report
