#include "text.h"

#include <algorithm>

#include "common/quote.h"

namespace report {
namespace {

constexpr std::string_view gap = "  ";

// Characters, not bytes: display forms are valid UTF-8.
std::size_t width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

void appendCell(std::string& out, std::string_view text, std::size_t columnWidth) {
    const std::size_t shown = width(text);
    out.append(text);
    out.append(columnWidth > shown ? columnWidth - shown : 0, ' ');
    out.append(gap);
}

void appendLine(std::string& out, const Columns& columns, std::string_view app, std::string_view property,
                std::string_view source, std::string_view value) {
    if (columns.app > 0) {
        appendCell(out, app, columns.app);
    }
    appendCell(out, property, columns.property);
    appendCell(out, source, columns.source);
    out.append(value).push_back('\n');
}

}  // namespace

std::string DisplayForm(std::string_view text) {
    const bool plain = !text.empty() && text.front() != ' ' && text.back() != ' ' && text.front() != '"' &&
                       common::IsPrintableText(text);
    return plain ? std::string(text) : common::QuoteText(text);
}

Columns MeasureColumns(bool platform, const std::vector<std::string>& apps,
                       const std::vector<std::string_view>& properties) {
    Columns columns;
    columns.property = width("PROPERTY");
    for (const std::string_view property : properties) {
        columns.property = std::max(columns.property, width(DisplayForm(property)));
    }
    for (const nginx_vhosts::Source source :
         {nginx_vhosts::Source::app, nginx_vhosts::Source::global, nginx_vhosts::Source::platformDefault}) {
        columns.source = std::max(columns.source, width(nginx_vhosts::SourceName(source)));
    }
    columns.source = std::max(columns.source, width("SOURCE"));
    if (!platform) {
        columns.app = width("APP");
        for (const std::string& app : apps) {
            columns.app = std::max(columns.app, width(DisplayForm(app)));
        }
    }
    return columns;
}

void AppendTextHeader(std::string& out, const Columns& columns) {
    appendLine(out, columns, "APP", "PROPERTY", "SOURCE", "VALUE");
}

void AppendTextSection(std::string& out, const Section& section, const Columns& columns) {
    const std::string app = section.platform ? std::string() : DisplayForm(section.app);
    for (const Row& row : section.rows) {
        appendLine(out, columns, app, DisplayForm(row.property), nginx_vhosts::SourceName(row.origin.source),
                   DisplayForm(row.origin.value));
    }
}

}  // namespace report
