// property-report: every nginx property of the platform or of apps in one
// run, with where each value comes from, as a table, JSON or shell lines.
#include <unistd.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/log.h"
#include "common/output.h"
#include "json.h"
#include "nginx-vhosts/origin.h"
#include "options.h"
#include "shell.h"
#include "text.h"

namespace {

constexpr int exitReported = 0;
constexpr int exitLeftOut = 1;  // a value had no shell form
constexpr int exitUsage = 2;

int reportUsageError(const std::string& message) {
    common::WriteAll(STDERR_FILENO,
                     "property-report: " + message + "\nTry 'property-report --help' for more information.\n");
    return exitUsage;
}

// The parts of the output that do not depend on the format's sections.
struct Layout {
    report::Format format;
    bool platform;
    report::Columns columns;
};

std::string opening(const Layout& layout) {
    std::string out;
    switch (layout.format) {
        case report::Format::json: out.append(report::JsonOpening(layout.platform)); break;
        case report::Format::text: report::AppendTextHeader(out, layout.columns); break;
        case report::Format::shell: break;
    }
    return out;
}

std::string_view closing(const Layout& layout) {
    return layout.format == report::Format::json ? report::JsonClosing(layout.platform) : std::string_view();
}

// Appends the section; returns the properties whose lines were left out.
std::vector<std::string_view> render(std::string& out, const Layout& layout, const report::Section& section,
                                     bool first) {
    switch (layout.format) {
        case report::Format::json: report::AppendJsonSection(out, section, first); break;
        case report::Format::text: report::AppendTextSection(out, section, layout.columns); break;
        case report::Format::shell: return report::AppendShellSection(out, section);
    }
    return {};
}

std::vector<std::string_view> propertyNames(const report::Request& request) {
    std::vector<std::string_view> names(request.properties.size());
    std::transform(request.properties.begin(), request.properties.end(), names.begin(),
                   [](const nginx_vhosts::Property* property) { return property->name; });
    return names;
}

int reportLeftOut(const std::vector<std::string_view>& leftOut) {
    for (const std::string_view property : leftOut) {
        common::LogWarn({"Left out ", report::ShellVariable(property), ": the value of ", property,
                         " holds a NUL byte, which no shell variable can"});
    }
    return leftOut.empty() ? exitReported : exitLeftOut;
}

int reportPlatform(const report::Request& request) {
    const Layout layout{request.format, true, report::MeasureColumns(true, {}, propertyNames(request))};
    report::Section section;
    section.platform = true;
    for (const nginx_vhosts::Property* property : request.properties) {
        section.rows.push_back(
            {property->name, nginx_vhosts::PlatformOrigin(*property, nginx_vhosts::StoredGlobalValue(*property))});
    }
    std::string out = opening(layout);
    const std::vector<std::string_view> leftOut = render(out, layout, section, true);
    out.append(closing(layout));
    common::WriteAll(STDOUT_FILENO, out);
    return reportLeftOut(leftOut);
}

// The platform-wide values are read once; then each app is read, formed
// and written before the next, so that memory holds one app at a time.
int reportApps(const report::Request& request) {
    const std::vector<std::string> apps = request.allApps ? nginx_vhosts::AppNames() : request.apps;
    std::vector<std::optional<std::string>> globalValues;
    if (!apps.empty()) {
        globalValues.resize(request.properties.size());
        std::transform(
            request.properties.begin(), request.properties.end(), globalValues.begin(),
            [](const nginx_vhosts::Property* property) { return nginx_vhosts::StoredGlobalValue(*property); });
    }
    const Layout layout{request.format, false, report::MeasureColumns(false, apps, propertyNames(request))};
    std::string out = opening(layout);
    std::vector<std::string_view> leftOut;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        report::Section section;
        section.app = apps[i];
        for (std::size_t j = 0; j < request.properties.size(); ++j) {
            const nginx_vhosts::Property& property = *request.properties[j];
            section.rows.push_back({property.name, nginx_vhosts::AppOrigin(property, apps[i], globalValues[j])});
        }
        const std::vector<std::string_view> left = render(out, layout, section, i == 0);
        leftOut.insert(leftOut.end(), left.begin(), left.end());
        if (i + 1 < apps.size()) {
            common::WriteAll(STDOUT_FILENO, out);
            out.clear();
        }
    }
    out.append(closing(layout));
    common::WriteAll(STDOUT_FILENO, out);
    return reportLeftOut(leftOut);
}

int run(int argc, char** argv) {
    const int count = argc > 0 ? argc - 1 : 0;
    const report::ParseResult parsed = report::parseArguments(count, argc > 0 ? argv + 1 : argv);
    switch (parsed.status) {
        case report::ParseStatus::error: return reportUsageError(parsed.message);
        case report::ParseStatus::help: common::WriteAll(STDOUT_FILENO, report::helpText()); return exitReported;
        case report::ParseStatus::version:
            common::WriteAll(STDOUT_FILENO, "property-report " PROPERTY_REPORT_VERSION "\n");
            return exitReported;
        case report::ParseStatus::ok: break;
    }
    return parsed.request.platform() ? reportPlatform(parsed.request) : reportApps(parsed.request);
}

}  // namespace

int main(int argc, char** argv) { return common::RunCommand(run, argc, argv); }
