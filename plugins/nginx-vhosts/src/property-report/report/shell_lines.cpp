/*
 * Renders the report as shell assignments, one line per row that can be written. Row appends to
 * the buffer or notes the property as left out; Close flushes the lines, then warns about each one
 * noted and returns false if there were any. Begin and End write nothing, so no mark separates the
 * levels.
 */
#include "report/shell_lines.h"

#include "common/log.h"
#include "report/row_writer.h"
#include "shell_quote.h"

namespace report {

bool AppendShellRow(common::OutputBuffer& out, std::string_view property, const nginx_vhosts::Origin& origin) {
    // Checked before anything is appended, so a refused row leaves no half-written line in the
    // buffer.
    if (origin.value.find('\0') != std::string_view::npos) {
        return false;
    }
    common::AppendOutput(out, ShellVariable(property));
    common::AppendOutput(out, '=');
    // What VAR=$(property-inspector ...) would hold.
    AppendShellQuoted(out, nginx_vhosts::RenderedValue(origin.value));
    common::AppendOutput(out, '\n');
    return true;
}

namespace {

// A value with a NUL byte has no line: it is said once the lines are out.
struct ShellLinesWriter final : RowWriter {
    // Holds views, not copies: the property names must stay alive until Close has logged them.
    std::vector<std::string_view> leftOut;

    void Begin(const Level& /*level*/, bool /*first*/) override {}
    void Row(const Level& /*level*/, std::string_view property, const nginx_vhosts::Origin& origin,
             bool /*first*/) override {
        if (!AppendShellRow(out, property, origin)) {
            leftOut.push_back(property);
        }
    }
    void End(const Level& /*level*/, bool /*empty*/) override {}
    bool Close() override {
        common::FlushOutput(out);
        for (const std::string_view property : leftOut) {
            common::LogWarn({"Left out ", ShellVariable(property), ": the value of ", property,
                             " holds a NUL byte, which no shell variable can"});
        }
        return leftOut.empty();
    }
};

}  // namespace

std::unique_ptr<RowWriter> OpenShellLines(const Request& request, const std::vector<std::string>& /*apps*/) {
    auto writer = std::make_unique<ShellLinesWriter>();
    writer->platform = request.platform();
    return writer;
}

}  // namespace report
