#include "report/writer.h"

#include <array>

namespace report {

// Each format's opener, declared from its line; none stands for a format
// that the report does not write, which the options refuse.
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description) \
    std::unique_ptr<RowWriter> reportOpener(const Request&, const std::vector<std::string>&);
#include "formats.def"
#undef REPORT_FORMAT

namespace {

constexpr std::array<OpenRowWriter, formatCount> openers{
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description) &(reportOpener),
#include "formats.def"
#undef REPORT_FORMAT
};

}  // namespace

std::unique_ptr<RowWriter> none(const Request&, const std::vector<std::string>&) { return nullptr; }

Writer OpenWriter(const Request& request, const std::vector<std::string>& apps) {
    return {openers[static_cast<std::size_t>(request.format)](request, apps)};
}

void BeginLevel(Writer& writer, const Level& level) {
    if (!writer.firstLevel) {
        common::FlushOutput(writer.format->out);  // the level before leaves in one write
    }
    writer.firstRow = true;
    writer.format->Begin(level, writer.firstLevel);
    writer.firstLevel = false;
}

void WriteRow(Writer& writer, const Level& level, std::string_view property, const nginx_vhosts::Origin& origin) {
    writer.format->Row(level, property, origin, writer.firstRow);
    writer.firstRow = false;
}

void EndLevel(Writer& writer, const Level& level) { writer.format->End(level, writer.firstRow); }

bool CloseWriter(Writer& writer) { return writer.format->Close(); }

}  // namespace report
