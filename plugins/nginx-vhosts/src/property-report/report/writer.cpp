#include "report/writer.h"

#include "common/log.h"
#include "json.h"
#include "shell.h"
#include "terminal.h"

namespace report {
namespace {

// One lambda for each kind of writer, for std::visit.
template <typename... Each>
struct Overloaded : Each... {
    using Each::operator()...;
};
template <typename... Each>
Overloaded(Each...) -> Overloaded<Each...>;

}  // namespace

Writer OpenWriter(const Request& request, const std::vector<std::string>& apps) {
    Writer writer;
    writer.platform = request.platform();
    switch (request.format) {
        case Format::json: writer.format.emplace<JsonWriter>(); break;
        case Format::shell: writer.format.emplace<ShellWriter>(); break;
        case Format::text:
        case Format::gnu:  // the check's alone: its options say so
        case Format::sarif:
        case Format::prometheus: {
            TableWriter& table = writer.format.emplace<TableWriter>();
            table.colored = ColorWanted(request.color);
            table.columns = MeasureColumns(writer.platform, apps, nginx_vhosts::PropertyNames(request.properties));
            break;
        }
    }
    std::visit(Overloaded{[&](const TableWriter& table) { AppendTextHeader(writer.out, table.columns, table.colored); },
                          [&](const JsonWriter&) { common::AppendOutput(writer.out, JsonOpening(writer.platform)); },
                          [](const ShellWriter&) {}},
               writer.format);
    return writer;
}

void BeginLevel(Writer& writer, const Level& level) {
    if (!writer.firstLevel) {
        common::FlushOutput(writer.out);  // the level before leaves in one write
    }
    writer.firstRow = true;
    std::visit(Overloaded{[&](TableWriter& table) {
                              if (!level.platform) {
                                  table.app = DisplayForm(level.app);
                              }
                          },
                          [&](const JsonWriter&) { AppendJsonLevelStart(writer.out, level, writer.firstLevel); },
                          [](const ShellWriter&) {}},
               writer.format);
    writer.firstLevel = false;
}

void WriteRow(Writer& writer, const Level& level, std::string_view property, const nginx_vhosts::Origin& origin) {
    std::visit(
        Overloaded{
            [&](const TableWriter& table) { AppendTextRow(writer.out, table.columns, table.app, property, origin); },
            [&](const JsonWriter&) { AppendJsonRow(writer.out, level, property, origin, writer.firstRow); },
            [&](ShellWriter& shell) {
                if (!AppendShellRow(writer.out, property, origin)) {
                    shell.leftOut.push_back(property);
                }
            }},
        writer.format);
    writer.firstRow = false;
}

void EndLevel(Writer& writer, const Level& level) {
    if (std::holds_alternative<JsonWriter>(writer.format)) {
        AppendJsonLevelEnd(writer.out, level, writer.firstRow);
    }
}

bool CloseWriter(Writer& writer) {
    if (std::holds_alternative<JsonWriter>(writer.format)) {
        common::AppendOutput(writer.out, JsonClosing(writer.platform));
    }
    common::FlushOutput(writer.out);
    const ShellWriter* shell = std::get_if<ShellWriter>(&writer.format);
    if (shell == nullptr) {
        return true;
    }
    for (const std::string_view property : shell->leftOut) {
        common::LogWarn({"Left out ", ShellVariable(property), ": the value of ", property,
                         " holds a NUL byte, which no shell variable can"});
    }
    return shell->leftOut.empty();
}

}  // namespace report
