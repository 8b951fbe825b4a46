// property-report: every nginx property of the platform or of apps in one
// run, with where each value comes from, as a table, JSON or shell lines.
#include <unistd.h>
#include <algorithm>
#include <string>
#include <vector>

#include "check/run/change.h"
#include "check/run/run.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/output.h"
#include "common/output_file.h"
#include "common/quote.h"
#include "display.h"
#include "nginx-vhosts/origin.h"
#include "nginx-vhosts/store_names.h"
#include "options.h"
#include "report/writer.h"

namespace {

using nginx_vhosts::Origin;

constexpr int exitReported = 0;
constexpr int exitLeftOut = 1;  // a value had no shell form
constexpr int exitUsage = 2;
constexpr int exitUnlisted = 1;  // --all-apps, and the apps could not be listed
// A level's directory could not be listed: each value shown was read on
// its own, or the level was taken as absent only on a status query's word.
constexpr int exitUnlooked = 1;
// Standard output, or the file of --output, could not be written: the
// answer did not arrive, which no run that merely found errors may look
// like.
constexpr int exitUnwritten = 3;

int reportUsageError(const std::string& message) {
    (void)common::WriteAll(STDERR_FILENO,
                           "property-report: " + message + "\nTry 'property-report --help' for more information.\n");
    return exitUsage;
}

// The apps to report, and whether the list of every app could be read.
struct Apps {
    std::vector<std::string> names;
    bool listed = true;
};

// The apps that the run covers: none at the platform level, those named,
// or every app that the store lists.
Apps appsOf(const report::Request& request) {
    if (request.platform()) {
        return {};
    }
    if (!request.allApps) {
        return {request.apps, true};
    }
    nginx_vhosts::AppList list = nginx_vhosts::AppNamesStored();
    return {std::move(list.apps), list.unlistable.empty()};
}

bool judgesLogPaths(const report::Request& request) {
    return std::any_of(request.properties.begin(), request.properties.end(), [](const nginx_vhosts::Property* p) {
        return p->placement.kind == nginx_vhosts::PlaceKind::accessLogPath ||
               p->placement.kind == nginx_vhosts::PlaceKind::errorLog;
    });
}

// Says so when a level's directory could not be opened or listed for a
// reason other than its absence; true when it was.
bool warnUnlisted(std::string_view app, const nginx_vhosts::LevelLook& look) {
    if (look.unlisted.empty()) {
        return false;
    }
    const std::string directory = common::QuoteText(nginx_vhosts::LevelDirectoryPath(app));
    if (look.directory == nginx_vhosts::LevelDirectory::missing) {
        common::LogWarn({"Unable to list ", directory, " (", look.unlisted, "), and a status query finds it absent"});
    } else {
        common::LogWarn({"Unable to list ", directory, " (", look.unlisted, "): its values are read one by one"});
    }
    return true;
}

// The platform-wide values are read once, in one pass, and the host is
// probed once; then each app is read, written and dropped before the next.
int report(const report::Request& request) {
    // A missing store was warned about once.
    const bool stored = !nginx_vhosts::WarnIfNoStore().warned;
    const bool platform = request.platform();
    const Apps listed = appsOf(request);
    const std::vector<std::string>& apps = listed.names;
    const nginx_vhosts::Properties properties = request.properties;
    const nginx_vhosts::Host host = nginx_vhosts::ProbeHost();
    if (!host.openRestyUnknown.empty() && judgesLogPaths(request)) {
        common::LogWarn({"Unable to look for OpenResty at ", nginx_vhosts::openRestyPath, " (", host.openRestyUnknown,
                         "): the default log paths are those without it, under ", host.logRoot});
    }
    report::Writer writer = report::OpenWriter(request, apps);
    // A change previewed: the values as they would be were it stored, at
    // each app named or else at the platform level. An app that inherits a
    // given platform-wide value shows it as global, as a stored one.
    const bool changeAtApps = !request.apps.empty();
    const auto shown = [&request, changeAtApps](const nginx_vhosts::Property& property, const Origin& origin,
                                                bool atPlatform) {
        Origin changed = check::ChangedOrigin(origin, property, request.changes, changeAtApps);
        if (!atPlatform && !changeAtApps) {
            changed.given = false;
        }
        return changed;
    };
    bool unlooked = false;
    if (platform) {
        const report::Level level{true, {}};
        report::BeginLevel(writer, level);
        const nginx_vhosts::LevelLook look =
            nginx_vhosts::VisitPlatformOrigins(properties, host, [&](std::size_t i, const Origin& origin) {
                report::WriteRow(writer, level, properties[i]->name, shown(*properties[i], origin, true));
            });
        report::EndLevel(writer, level);
        unlooked = warnUnlisted(nginx_vhosts::globalApp, look);
    } else if (!apps.empty()) {
        const nginx_vhosts::PlatformValues global = nginx_vhosts::StoredGlobalValues(properties);
        unlooked = warnUnlisted(nginx_vhosts::globalApp, global.look);
        for (const std::string& app : apps) {
            const report::Level level{false, app};
            report::BeginLevel(writer, level);
            const nginx_vhosts::LevelLook look = nginx_vhosts::VisitAppOrigins(
                properties, app, host, global.values, [&](std::size_t i, const Origin& origin) {
                    report::WriteRow(writer, level, properties[i]->name, shown(*properties[i], origin, false));
                });
            report::EndLevel(writer, level);
            unlooked = warnUnlisted(app, look) || unlooked;
            if (look.directory == nginx_vhosts::LevelDirectory::missing && stored) {
                // A typo looks like an app that stores nothing; a missing
                // store was warned about once.
                common::LogWarn(
                    {"No values are stored for app ", report::DisplayForm(app), ": every value is the platform's"});
            }
        }
    }
    const int status = report::CloseWriter(writer) ? exitReported : exitLeftOut;
    // A host whose apps cannot be listed is not a host without apps.
    if (!listed.listed) {
        return exitUnlisted;
    }
    return unlooked && status == exitReported ? exitUnlooked : status;
}

int answer(int argc, char** argv) {
    const int count = argc > 0 ? argc - 1 : 0;
    const report::ParseResult parsed = report::parseArguments(count, argc > 0 ? argv + 1 : argv);
    switch (parsed.status) {
        case report::ParseStatus::error: return reportUsageError(parsed.message);
        case report::ParseStatus::help: common::WriteOutput(report::helpText()); return exitReported;
        case report::ParseStatus::version:
            common::WriteOutput("property-report " PROPERTY_REPORT_VERSION "\n");
            return exitReported;
        case report::ParseStatus::explain:
            common::WriteOutput(parsed.explained != nullptr ? check::ExplainText(*parsed.explained)
                                                            : report::ruleList());
            return exitReported;
        case report::ParseStatus::ok: break;
    }
    const report::Request& request = parsed.request;
    if (request.output.empty()) {
        return request.check ? check::RunCheck(request) : report(request);
    }
    common::OutputFile file;
    if (const std::string failed = common::OpenOutputFile(file, request.output); !failed.empty()) {
        common::LogWarn(failed);
        return exitUnwritten;
    }
    int status = exitReported;
    try {
        status = request.check ? check::RunCheck(request) : report(request);
    } catch (const common::OutputUnwritten& failed) {
        common::LogWarn(common::AbandonOutputFile(file, failed.error));
        return exitUnwritten;
    }
    if (const std::string failed = common::CommitOutputFile(file); !failed.empty()) {
        common::LogWarn(failed);
        return exitUnwritten;
    }
    return status;
}

int run(int argc, char** argv) {
    try {
        return answer(argc, argv);
    } catch (const common::OutputUnwritten& failed) {
        common::LogWarn({"Unable to write to standard output: ", common::DescribeError(failed.error)});
        return exitUnwritten;
    }
}

}  // namespace

int main(int argc, char** argv) { return common::RunCommand(run, argc, argv); }
