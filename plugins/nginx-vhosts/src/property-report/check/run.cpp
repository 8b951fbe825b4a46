/*
 * Runs the whole check: reads the platform's values, then those of each app, judges them level by
 * level and writes the problems and a closing summary or JSON end. CheckValue and FinishLevel
 * report through a sink, which leads to emit, where problems are ignored, counted and written.
 * When only named apps are checked, the platform's problems wait in a queue until every app has
 * shown what it inherits. The exit status comes from the error count.
 */
#include "run.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "check.h"
#include "common/output.h"
#include "nginx-vhosts/origin.h"
#include "problems.h"
#include "relations.h"
#include "text.h"

namespace check {
namespace {

using nginx_vhosts::Properties;
using nginx_vhosts::Property;

// A held value is copied when it is small; a large one can only be a
// platform-wide value, which the run holds anyway.
constexpr std::size_t copiedWhenHeld = 65536;

// The properties to read: those selected, then the others of each group of
// the rules between values that one of them belongs to.
std::vector<const Property*> propertiesToRead(const report::Request& request) {
    std::vector<const Property*> read(request.properties.begin(), request.properties.end());
    // Asks about the request, not about the growing list, so a property added for one group does
    // not pull in another group.
    const auto selected = [&request](std::string_view name) {
        return std::any_of(request.properties.begin(), request.properties.end(),
                           [name](const Property* property) { return property->name == name; });
    };
    for (const std::span<const std::string_view> group : RelationGroups()) {
        if (!std::any_of(group.begin(), group.end(), selected)) {
            continue;
        }
        for (const std::string_view name : group) {
            const Property* property = nginx_vhosts::FindProperty(name);
            // Properties are compared by address, so one that is already in the list is not read
            // twice.
            if (std::find(read.begin(), read.end(), property) == read.end()) {
                read.push_back(property);
            }
        }
    }
    // The access-log path first: the format is judged beside it, and need
    // not be held until the path comes.
    const auto path = std::find(read.begin(), read.end(), nginx_vhosts::FindProperty("access-log-path"));
    const auto format = std::find(read.begin(), read.end(), nginx_vhosts::FindProperty("access-log-format"));
    if (path != read.end() && format != read.end() && format < path) {
        // Moves the path directly before the format and keeps the order of the rest: a, format, b,
        // path becomes a, path, format, b.
        std::rotate(format, path, path + 1);
    }
    return read;
}

bool ignoredBy(const report::Ignored& ignored, const Problem& problem) {
    if (ignored.rule != problem.rule) {
        return false;
    }
    switch (ignored.scope) {
        case report::Ignored::Scope::everywhere: return true;
        // A problem without an app belongs to the platform level.
        case report::Ignored::Scope::platform: return !problem.app;
        case report::Ignored::Scope::app: return problem.app && *problem.app == ignored.app;
    }
    return false;
}

// Where the problems go: counted, left out when ignored, written in the
// format asked for.
struct Output {
    const report::Request& request;
    common::OutputBuffer out;
    Counts counts;
    bool first = true;
};

void emit(Output& output, const Problem& problem) {
    const report::Request& request = output.request;
    // This comes before the counting, so an ignored error changes neither the error count nor the
    // exit status.
    if (std::any_of(request.ignored.begin(), request.ignored.end(),
                    [&problem](const report::Ignored& ignored) { return ignoredBy(ignored, problem); })) {
        ++output.counts.ignored;
        return;
    }
    const Severity severity = Info(problem.rule).severity;
    ++(severity == Severity::error ? output.counts.errors : output.counts.warnings);
    // The warning has been counted by now: a run that shows errors only still gives the number of
    // warnings in its summary.
    if (request.errorsOnly && severity != Severity::error) {
        return;
    }
    if (request.format == report::Format::json) {
        AppendProblemJson(output.out, problem, output.first);
    } else {
        AppendProblemLine(output.out, problem);
    }
    // Cleared only once something has been written; clearing it for a problem left out above would
    // put a comma before the first JSON object.
    output.first = false;
}

// A platform-level problem kept until the apps show whether one of them
// inherits what it is about.
struct Held {
    Problem problem;
    Members involved;
    // The copy of the value, put back into the problem just before it is written; empty when the
    // problem has no value or one of more than 65536 bytes.
    std::optional<std::string> value;
    bool shown = false;
};

Held held(const Problem& problem, const Members& involved) {
    Held kept{problem, involved, std::nullopt, false};
    if (problem.value && problem.value->size() <= copiedWhenHeld) {
        kept.value.emplace(*problem.value);
    }
    return kept;
}

// For problems about a whole level: only the app, the rule and the message are set, and the other
// fields keep their defaults.
Problem levelProblem(std::optional<std::string_view> app, Rule rule, std::string message) {
    Problem problem;
    problem.app = app;
    problem.rule = rule;
    problem.message = std::move(message);
    return problem;
}

}  // namespace

int RunCheck(const report::Request& request) {
    nginx_vhosts::WarnIfNoStore();
    nginx_vhosts::AppList listed;
    if (request.allApps) {
        listed = nginx_vhosts::AppNamesStored();
    } else {
        listed.apps = request.apps;
    }
    const std::vector<const Property*> read = propertiesToRead(request);
    const Properties properties = read;
    // The properties asked for, as bits by catalogue index. More may be read than are selected,
    // and the level checks get this set to tell them apart.
    Members selected;
    for (const Property* property : request.properties) {
        selected.set(CatalogueIndex(*property));
    }
    const nginx_vhosts::Host host = nginx_vhosts::ProbeHost();
    const Interfaces interfaces = ProbeInterfaces();
    Context context;
    context.interfaces = &interfaces;
    context.lookAtDirectories = true;
    Output output{request, {}, {}, true};
    if (request.format == report::Format::json) {
        common::AppendOutput(output.out, ProblemsOpening());
    }

    // In an --app run the platform level counts only for what the apps
    // named inherit: its problems wait for them.
    const bool holdPlatform = !request.platform() && !request.allApps;
    std::deque<Held> waiting;
    const Sink platformSink = [&](const Problem& problem, const Members& involved) {
        if (holdPlatform) {
            waiting.push_back(held(problem, involved));
        } else {
            emit(output, problem);
        }
    };
    // Read once and used for the platform and for every app. It must live until the held problems
    // are written, since large values are not copied into them.
    const std::vector<nginx_vhosts::StoredValue> globalValues = nginx_vhosts::StoredGlobalValues(properties);
    LevelCheck platform = StartLevel(true, {}, selected);
    nginx_vhosts::VisitPlatformOrigins(properties, host, globalValues,
                                       [&](std::size_t i, const nginx_vhosts::Origin& origin) {
                                           CheckValue(platform, *properties[i], origin, context, platformSink);
                                       });
    FinishLevel(platform, context, platformSink);
    // When the platform is held, its values are counted after the apps instead, and only those
    // that an app inherits.
    if (!holdPlatform) {
        output.counts.checked += platform.checked;
    }
    if (!listed.unlistable.empty()) {
        emit(output, levelProblem(std::nullopt, Rule::appsUnlistable,
                                  "the apps in " + Shown(listed.directory) + " cannot be listed (" +
                                      std::string(listed.unlistable) + "): no app is checked"));
    }

    Members inherited;
    const Sink appSink = [&](const Problem& problem, const Members&) { emit(output, problem); };
    for (const std::string& app : listed.apps) {
        // What is buffered so far goes out before the next app, so the output does not pile up
        // over a long list of apps.
        common::FlushOutput(output.out);
        LevelCheck level = StartLevel(false, app, selected);
        const nginx_vhosts::LevelDirectory directory = nginx_vhosts::VisitAppOrigins(
            properties, app, host, globalValues, [&](std::size_t i, const nginx_vhosts::Origin& origin) {
                CheckValue(level, *properties[i], origin, context, appSink);
            });
        FinishLevel(level, context, appSink);
        output.counts.checked += level.checked;
        // This is reported in addition to the app's own check, which has already run and been
        // counted.
        if (directory == nginx_vhosts::LevelDirectory::missing) {
            emit(output, levelProblem(app, Rule::noAppDirectory,
                                      "no values are stored for " + report::DisplayForm(app) +
                                          ": every value is the platform's"));
        }
        // The complement also sets the bits of properties that were never read, so it has to be
        // masked before it is counted.
        const Members inheritedHere = ~level.own;
        inherited |= inheritedHere;
        for (Held& kept : waiting) {
            // All the values involved must be inherited by the same app. If a problem lies between
            // two values and one app inherits only the first, another only the second, it stays
            // hidden, because no app has both. Once shown, it stays shown.
            kept.shown = kept.shown || (kept.involved & ~inheritedHere).none();
        }
    }
    if (holdPlatform) {
        // Each platform value counts once, however many apps inherit it: if one app inherits A and
        // B and another B and C, all selected, 3 are added. Values read only for the rules between
        // values are masked out.
        output.counts.checked += (inherited & selected).count();
        // Held problems follow those of the apps, in the order in which they were found, and only
        // here pass through the ignore list and the counts.
        for (Held& kept : waiting) {
            if (kept.shown) {
                if (kept.value) {
                    kept.problem.value = *kept.value;
                }
                emit(output, kept.problem);
            }
        }
    }
    if (request.format == report::Format::json) {
        common::AppendOutput(output.out, ProblemsClosing());
    } else {
        AppendSummaryLine(output.out, output.counts);
    }
    common::FlushOutput(output.out);
    // Warnings alone give 0, and so do errors that were all ignored.
    return output.counts.errors > 0 ? 1 : 0;
}

}  // namespace check
