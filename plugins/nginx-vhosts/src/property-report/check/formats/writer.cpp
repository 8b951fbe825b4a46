#include "check/formats/writer.h"

#include "terminal.h"

namespace check {
namespace {

// The writer is made in its place: a variant built from a temporary
// trips GCC's maybe-uninitialized on the buffers' strings.
void choose(Writer& writer, const report::Request& request, bool change) {
    switch (request.format) {
        case report::Format::json: writer.format.emplace<JsonWriter>(); return;
        case report::Format::gnu: {
            GnuWriter& gnu = writer.format.emplace<GnuWriter>();
            gnu.change = change;
            gnu.nameApp = request.allApps;
            return;
        }
        case report::Format::sarif: writer.format.emplace<SarifWriter>().nameApp = request.allApps; return;
        case report::Format::prometheus: writer.format.emplace<PrometheusWriter>(); return;
        case report::Format::text:
        case report::Format::shell: break;  // no check in shell: its options say so
    }
    TextWriter& text = writer.format.emplace<TextWriter>();
    text.change = change;
    text.colored = report::ColorWanted(request.color);
    text.nameApp = request.allApps;
}

}  // namespace

Writer OpenWriter(const report::Request& request, bool change) {
    Writer writer;
    choose(writer, request, change);
    std::visit([](auto& format) { Open(format); }, writer.format);
    return writer;
}

void WriteShown(Writer& writer, const Problem& problem) {
    std::visit([&problem](auto& format) { Shown(format, problem); }, writer.format);
}

void WriteIgnored(Writer& writer, const Problem& problem) {
    std::visit([&problem](auto& format) { Ignored(format, problem); }, writer.format);
}

void WriteRemoved(Writer& writer, const Problem& problem) {
    std::visit([&problem](auto& format) { Removed(format, problem); }, writer.format);
}

void WriteReach(Writer& writer, std::span<const Reach> reach) {
    std::visit([reach](auto& format) { Reached(format, reach); }, writer.format);
}

void FlushWriter(Writer& writer) {
    std::visit([](auto& format) { common::FlushOutput(format.out); }, writer.format);
}

void CloseWriter(Writer& writer, const Counts& counts) {
    std::visit(
        [&counts](auto& format) {
            Close(format, counts);
            common::FlushOutput(format.out);
        },
        writer.format);
}

}  // namespace check
