#include "check/run/run.h"

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "check/formats/problems.h"
#include "check/formats/sarif.h"
#include "check/judges/relations.h"
#include "check/run/change.h"
#include "check/run/check.h"
#include "check/run/difference.h"
#include "common/output.h"
#include "json.h"
#include "names.h"
#include "nginx-vhosts/origin.h"
#include "terminal.h"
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
        case report::Ignored::Scope::platform: return !problem.app;
        case report::Ignored::Scope::app: return problem.app && *problem.app == ignored.app;
    }
    return false;
}

// Where the problems go: counted, left out when ignored, written in the
// format asked for; what a change removes waits for the end of the JSON
// document.
struct Output {
    const report::Request& request;
    common::OutputBuffer out;
    Counts counts;
    bool first = true;
    common::OutputBuffer removedJson{{}, SIZE_MAX};
    bool firstRemoved = true;
    // The store has an entry of its own, which says why no level could be
    // read: no level's entry says it again.
    bool storeReported = false;
    // What the run's change can reach where it applies.
    Members reach{};
    bool colored = false;
    // Per --ignore: whether it matched a problem of the run, on either side
    // of a change.
    std::vector<bool> ignoreUsed = std::vector<bool>(request.ignored.size());
    // While the platform level of a run that judges apps is written: its
    // entries wait for the apps, to name those that inherit what each is
    // about.
    bool deferring = false;
    struct Deferred {
        Problem problem;
        std::optional<std::string> value;
        Members involved;
        bool removed = false;  // for the list of what the change removes
        std::vector<std::string> apps;
    };
    std::vector<Deferred> deferred{};
    // A change at the platform level in a run that judges apps: for each
    // property changed, the apps that take the new value and those that keep
    // their own.
    struct Reach {
        const Property* property;
        std::vector<std::string> apps;
        std::vector<std::string> kept;
    };
    std::vector<Reach> reachByProperty{};
};

// The lines (or the JSON member) that say how far a platform-wide change
// reaches, into out.
void writeReach(Output& output, common::OutputBuffer& out) {
    if (output.request.format == report::Format::json) {
        const auto names = [&out](const std::vector<std::string>& apps) {
            common::AppendOutput(out, "[");
            for (std::size_t i = 0; i < apps.size(); ++i) {
                common::AppendOutput(out, i == 0 ? "" : ", ");
                report::AppendJsonBytes(out, apps[i]);
            }
            common::AppendOutput(out, "]");
        };
        common::AppendOutput(out, ",\n\"reach\": [");
        for (std::size_t i = 0; i < output.reachByProperty.size(); ++i) {
            const Output::Reach& reach = output.reachByProperty[i];
            common::AppendOutput(out, i == 0 ? "\n  {\"property\": " : ",\n  {\"property\": ");
            report::AppendJsonBytes(out, reach.property->name);
            common::AppendOutput(out, ", \"apps\": ");
            names(reach.apps);
            common::AppendOutput(out, ", \"kept\": ");
            names(reach.kept);
            common::AppendOutput(out, "}");
        }
        common::AppendOutput(out, "\n]");
        return;
    }
    for (const Output::Reach& reach : output.reachByProperty) {
        common::AppendOutput(out, std::string(reach.property->name) + ": taken by " +
                                      (reach.apps.empty() ? std::string("no app") : NamesShown(reach.apps)) +
                                      "; kept by " +
                                      (reach.kept.empty() ? std::string("no app") : NamesShown(reach.kept)) + "\n");
    }
}

Output::Deferred deferredOf(const Problem& problem, const Members& involved, bool removedList) {
    Output::Deferred kept{problem, std::nullopt, involved, removedList, {}};
    if (problem.value) {
        kept.value.emplace(*problem.value);
    }
    return kept;
}

// Marks the ignores that match the problem; says whether one does.
bool matchIgnores(Output& output, const Problem& problem) {
    bool matched = false;
    for (std::size_t i = 0; i < output.request.ignored.size(); ++i) {
        if (ignoredBy(output.request.ignored[i], problem)) {
            output.ignoreUsed[i] = true;
            matched = true;
        }
    }
    return matched;
}

void write(Output& output, const Problem& problem, const Members& involved = {}) {
    if (output.deferring) {
        output.deferred.push_back(deferredOf(problem, involved, false));
        return;
    }
    switch (output.request.format) {
        case report::Format::json: AppendProblemJson(output.out, problem, output.first); break;
        case report::Format::gnu: AppendProblemGnu(output.out, problem, output.counts.change); break;
        case report::Format::sarif: AppendSarifResult(output.out, problem, output.first, false); break;
        case report::Format::text:
        case report::Format::shell: AppendProblemLine(output.out, problem, output.counts.change, output.colored); break;
    }
    output.first = false;
}

// A problem found (with the change, when there is one).
void emit(Output& output, const Problem& problem, const Members& involved = {}) {
    const report::Request& request = output.request;
    if (matchIgnores(output, problem)) {
        ++output.counts.ignored;
        // Code scanning shows what was left out on purpose as suppressed.
        if (request.format == report::Format::sarif) {
            AppendSarifResult(output.out, problem, output.first, true);
            output.first = false;
        }
        return;
    }
    const Severity severity = Info(problem.rule).severity;
    ++(severity == Severity::error ? output.counts.errors : output.counts.warnings);
    if (request.errorsOnly && severity != Severity::error) {
        return;
    }
    write(output, problem, involved);
}

// An entry about how this run could judge (a probe of the host that
// failed): shown in every run, since it says what every verdict assumed;
// in a change's run it is there with the change and without it.
void emitAboutRun(Output& output, const Problem& problem);

// A problem that the change takes away.
void removed(Output& output, const Problem& problem, const Members& involved = {}) {
    (void)matchIgnores(output, problem);
    ++output.counts.removed;
    if (output.deferring && output.request.format == report::Format::json) {
        output.deferred.push_back(deferredOf(problem, involved, true));
    } else if (output.request.format == report::Format::json) {
        AppendProblemJson(output.removedJson, problem, output.firstRemoved);
        output.firstRemoved = false;
    }
}

// A problem that the store has with the change and without it: counted.
// An entry of the whole store or a whole level (or of the host) is shown as
// well, since it says what the change is judged against; one that is an
// error blocks: it fails the run, since what cannot be read may be just
// what the change reaches.
void already(Output& output, const Problem& problem) {
    ++output.counts.already;
    if (matchIgnores(output, problem) || problem.property) {
        return;
    }
    const bool error = Info(problem.rule).severity == Severity::error;
    if (error) {
        ++output.counts.blocking;
    }
    if (!output.request.errorsOnly || error) {
        write(output, problem);
    }
}

void emitAboutRun(Output& output, const Problem& problem) {
    if (output.counts.change) {
        already(output, problem);
    } else {
        emit(output, problem);
    }
}

// A problem found on one side only so far, kept to the end of its level
// with its value, since the other side may find it later (a problem whose
// fix waits for the rules between values comes at the end of the level).
struct Unsettled {
    Problem problem;
    Members involved;
    std::optional<std::string> value;
};

struct Open {
    std::vector<Unsettled> before;
    std::vector<Unsettled> after;
};

Unsettled unsettled(const Found& found) {
    Unsettled kept{found.problem, found.involved, std::nullopt};
    if (found.problem.value) {
        kept.value.emplace(*found.problem.value);
    }
    return kept;
}

// The problems of one judging with the change and without it: those about
// values that the change cannot reach are the same in both; those found on
// one side alone wait for the end of the level.
void settle(Output& output, const Batch& before, const Batch& after, const Members& reach, Open& open) {
    Batch reached;
    for (const Found& found : before) {
        if ((found.involved & reach).none()) {
            already(output, found.problem);
        } else {
            reached.push_back(found);
        }
    }
    const Difference difference = Compare(reached, after);
    for (const Found* found : difference.already) {
        already(output, found->problem);
    }
    for (const Found* found : difference.removed) {
        open.before.push_back(unsettled(*found));
    }
    for (const Found* found : difference.brought) {
        open.after.push_back(unsettled(*found));
    }
}

// The end of a level: what one side found and the other did not, matched
// across the level.
void settleLevel(Output& output, Open& open) {
    const auto batch = [](std::vector<Unsettled>& kept) {
        Batch found;
        for (Unsettled& each : kept) {
            if (each.value) {
                each.problem.value = *each.value;
            }
            found.push_back({each.problem, each.involved});
        }
        return found;
    };
    const Batch before = batch(open.before);
    const Batch after = batch(open.after);
    const Difference difference = Compare(before, after);
    for (const Found* found : difference.brought) {
        emit(output, found->problem, found->involved);
    }
    for (const Found* found : difference.removed) {
        removed(output, found->problem, found->involved);
    }
    for (const Found* found : difference.already) {
        already(output, found->problem);
    }
    open.before.clear();
    open.after.clear();
}

// A platform-level problem kept until the apps show whether one of them
// inherits what it is about (with the change, and without it).
struct Held {
    Problem problem;
    Members involved;
    std::optional<std::string> value;
    bool shown = false;
    bool shownChanged = false;
    std::vector<std::string> apps;         // those that inherit it
    std::vector<std::string> appsChanged;  // the same with the change
};

Held held(const Problem& problem, const Members& involved) {
    Held kept{problem, involved, std::nullopt, false, false, {}, {}};
    if (problem.value && problem.value->size() <= copiedWhenHeld) {
        kept.value.emplace(*problem.value);
    }
    return kept;
}

Problem levelProblem(std::optional<std::string_view> app, Rule rule, std::string message) {
    Problem problem;
    problem.app = app;
    problem.rule = rule;
    problem.message = std::move(message);
    return problem;
}

// The entry of the store when it is not as it should be: not there, empty,
// or out of reach.
std::optional<Problem> storeProblem(const common::StoreState& store) {
    using Kind = common::StoreState::Kind;
    const std::string directory = Shown(store.directory);
    const std::string problem(store.problem);
    switch (store.kind) {
        case Kind::present: break;
        case Kind::noRoot:
            return levelProblem(std::nullopt, Rule::noLibraryRoot,
                                "the library root " + directory + " (ZUVRA_LIB_ROOT) " + problem +
                                    (store.absent ? ": the values checked are the defaults, not a store of the "
                                                    "platform's"
                                                  : ": no value can be read under it, and the render uses the "
                                                    "empty value for each"));
        case Kind::empty:
            return levelProblem(std::nullopt, Rule::nothingStored,
                                directory + " " + problem + ": nothing is stored, and every value is a default");
        case Kind::unreadable:
            return levelProblem(std::nullopt, Rule::storeUnreadable,
                                "no value in " + directory + " can be read (" + problem +
                                    "): the render uses the empty value for each");
        case Kind::unknown:
            return levelProblem(std::nullopt, Rule::storeUnlooked,
                                directory + " could not be looked at (" + problem +
                                    "): each value is read on its own, and one that cannot be read is an error of "
                                    "its own");
    }
    return std::nullopt;
}

bool anySelected(const Members& selected, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&selected](std::string_view name) {
        return selected.test(CatalogueIndex(*nginx_vhosts::FindProperty(name)));
    });
}

// The entries of the host's probes that failed, where the run judges what
// depends on them: one per cause, saying what was assumed in its place.
std::vector<Problem> hostProblems(const nginx_vhosts::Host& host, const Interfaces& interfaces,
                                  const Members& selected) {
    std::vector<Problem> problems;
    if (!host.openRestyUnknown.empty() && anySelected(selected, {"access-log-path", "error-log-path"})) {
        problems.push_back(levelProblem(
            std::nullopt, Rule::openRestyUnknown,
            Join({"the look for OpenResty at \"", nginx_vhosts::openRestyPath, "\" failed (", host.openRestyUnknown,
                  "): the default log paths are judged as on a host without it, under ", Shown(host.logRoot)})));
    }
    if (!interfaces.unavailable.empty() && anySelected(selected, {"bind-address-ipv4", "bind-address-ipv6"})) {
        problems.push_back(
            levelProblem(std::nullopt, Rule::interfacesUnknown,
                         Join({"the list of this host's interfaces could not be had (", interfaces.unavailable,
                               "): no listen address was held against the host's addresses"})));
    }
    return problems;
}

// What a whole level's entry is about: every value of it.
Members wholeLevel() { return ~Members(); }

// The properties that the change can reach where it applies: those changed
// and those read with them for the rules between values.
Members reachOf(std::span<const Change> changes) {
    Members reach{};
    for (const Change& change : changes) {
        reach.set(CatalogueIndex(*change.property));
        for (const std::span<const std::string_view> group : RelationGroups()) {
            if (std::find(group.begin(), group.end(), change.property->name) == group.end()) {
                continue;
            }
            for (const std::string_view name : group) {
                reach.set(CatalogueIndex(*nginx_vhosts::FindProperty(name)));
            }
        }
    }
    return reach;
}

// A file of a level's directory that is no property read but whose name
// plainly means one.
// (cppcheck does not see the members read through a structured binding.)
struct Stray {
    // cppcheck-suppress unusedStructMember
    std::string name;
    // cppcheck-suppress unusedStructMember
    std::string_view meant;
};

// How one level is read: the visitor is called for each property in turn,
// and the level's stray files are kept.
using ReadLevel =
    std::function<nginx_vhosts::LevelDirectory(const nginx_vhosts::OriginVisitor& visit, std::vector<Stray>& strays)>;

// Keeps the other entries of a listing that plainly mean a property.
nginx_vhosts::EntryVisitor keepStrays(std::vector<Stray>& strays) {
    return [&strays](std::string_view name) {
        if (const std::string_view meant = report::PropertyMeant(name); !meant.empty()) {
            strays.push_back({std::string(name), meant});
        }
    };
}

// What one level turned out to hold: its own values, as stored and, where a
// change applies, as they would be with it.
struct Judged {
    Members own;
    Members ownChanged;
    std::size_t checked = 0;  // values judged (with the change)
};

// The entries of a whole level: an app with no directory, and a level
// whose directory is out of reach; neither where the store's own entry
// already says why (one cause, one entry). A change that stores a value at
// an app with no directory would be its first (firstValue): the name may
// be mistyped all the same, so the entry stays, and says so.
void levelEntries(const LevelCheck& level, nginx_vhosts::LevelDirectory directory, bool storeReported, bool firstValue,
                  const Sink& sink) {
    if (storeReported) {
        return;
    }
    const std::optional<std::string_view> app =
        level.platform ? std::nullopt : std::optional<std::string_view>(level.app);
    if (!level.platform && directory == nginx_vhosts::LevelDirectory::missing) {
        const std::string name = report::DisplayForm(level.app);
        sink(levelProblem(app, Rule::noAppDirectory,
                          firstValue ? "no values are stored for " + name +
                                           ": the change would be its first value (is the name right?)"
                                     : "no values are stored for " + name + ": every value is the platform's"),
             wholeLevel());
    }
    if (!level.levelUnreadable.empty()) {
        const std::string directoryName = nginx_vhosts::LevelDirectoryPath(level.platform ? "--global" : level.app);
        sink(levelProblem(app, Rule::levelUnreadable,
                          "the values in " + Shown(directoryName) + " cannot be read (" +
                              std::string(level.levelUnreadable) + "): the render uses " +
                              (level.platform ? "the empty value for each" : "the platform's values in their place")),
             wholeLevel());
    }
}

// The files of the level that nobody reads but whose names plainly mean a
// property that the run selects: one warning each.
std::vector<Problem> strayFiles(const LevelCheck& level, const std::vector<Stray>& strays) {
    std::vector<Problem> problems;
    const std::string_view app = level.platform ? std::string_view("--global") : level.app;
    for (const auto& [name, meant] : strays) {
        if (!level.selected.test(CatalogueIndex(*nginx_vhosts::FindProperty(meant)))) {
            continue;
        }
        problems.push_back(
            levelProblem(level.platform ? std::nullopt : std::optional<std::string_view>(level.app), Rule::strayFile,
                         "the file " + Shown(name) + " in " + Shown(nginx_vhosts::LevelDirectoryPath(app)) +
                             " is read by neither the platform nor nginx: did you mean " + std::string(meant) + "?"));
    }
    return problems;
}

// One level judged as stored; its problems go to the sink.
Judged judgeStored(LevelCheck level, Properties properties, const Context& context, const ReadLevel& read,
                   const Sink& sink, bool storeReported) {
    std::vector<Stray> strays;
    const nginx_vhosts::LevelDirectory directory =
        read([&](std::size_t i,
                 const nginx_vhosts::Origin& origin) { CheckValue(level, *properties[i], origin, context, sink); },
             strays);
    FinishLevel(level, context, sink);
    levelEntries(level, directory, storeReported, false, sink);
    for (const Problem& stray : strayFiles(level, strays)) {
        sink(stray, wholeLevel());
    }
    return {level.own, level.own, Checked(level)};
}

// One level judged as stored and, for what the change reaches, as it would
// be with the change made at this app (atApp) or at the platform level; the
// reads are shared, and only what the change brings or removes is told.
Judged judgeChanged(const LevelCheck& start, Properties properties, const Context& context, const ReadLevel& read,
                    Output& output, bool atApp) {
    const std::span<const Change> changes = output.request.changes;
    const Members& reach = output.reach;
    LevelCheck before = start;
    LevelCheck after = start;
    Batch found;
    Batch foundChanged;
    const Sink toBefore = [&found](const Problem& problem, const Members& involved) {
        found.push_back({problem, involved});
    };
    const Sink toAfter = [&foundChanged](const Problem& problem, const Members& involved) {
        foundChanged.push_back({problem, involved});
    };
    Open open;
    const auto settleFound = [&] {
        settle(output, found, foundChanged, reach, open);
        found.clear();
        foundChanged.clear();
    };
    std::vector<Stray> strays;
    const nginx_vhosts::LevelDirectory directory = read(
        [&](std::size_t i, const nginx_vhosts::Origin& origin) {
            const Property& property = *properties[i];
            CheckValue(before, property, origin, context, toBefore);
            if (reach.test(CatalogueIndex(property))) {
                CheckValue(after, property, ChangedOrigin(origin, property, changes, atApp), context, toAfter);
            }
            settleFound();
        },
        strays);
    FinishLevel(before, context, toBefore);
    FinishLevel(after, context, toAfter);
    levelEntries(before, directory, output.storeReported, false, toBefore);
    // A directory out of reach stays so whatever the change stores in it.
    after.levelUnreadable = before.levelUnreadable;
    levelEntries(after, directory, output.storeReported, atApp && StoresValue(changes), toAfter);
    // What the directory holds besides values, the same with the change.
    for (const Problem& stray : strayFiles(before, strays)) {
        toBefore(stray, wholeLevel());
        toAfter(stray, wholeLevel());
    }
    settleFound();
    settleLevel(output, open);
    after.own = (before.own & ~reach) | (after.own & reach);
    return {before.own, after.own, Checked(after)};
}

}  // namespace

int RunCheck(const report::Request& request) {
    const common::StoreState store = nginx_vhosts::WarnIfNoStore();
    nginx_vhosts::AppList listed;
    if (request.allApps) {
        listed = nginx_vhosts::AppNamesStored();
    } else {
        listed.apps = request.apps;
    }
    const std::vector<const Property*> read = propertiesToRead(request);
    const Properties properties = read;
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
    output.counts.change = !request.changes.empty();
    output.reach = reachOf(request.changes);
    output.colored = request.format == report::Format::text && report::ColorWanted(request.color);
    // A change applies to each app named, else to the platform level.
    const bool platformChanged = output.counts.change && request.apps.empty();
    const bool appsChanged = output.counts.change && !request.apps.empty();
    if (request.format == report::Format::json) {
        common::AppendOutput(output.out, ProblemsOpening());
    } else if (request.format == report::Format::sarif) {
        AppendSarifOpening(output.out, PROPERTY_REPORT_VERSION);
    }
    // What the store is: an entry of its own when it is not there or cannot
    // be read, before every level.
    if (std::optional<Problem> entry = storeProblem(store)) {
        // A look that failed leaves the levels to say what they hold.
        output.storeReported =
            store.kind != common::StoreState::Kind::present && store.kind != common::StoreState::Kind::unknown;
        emitAboutRun(output, *entry);
    }
    for (const Problem& entry : hostProblems(host, interfaces, selected)) {
        emitAboutRun(output, entry);
    }

    // In an --app run the platform level counts only for what the apps
    // named inherit: its problems wait for them.
    const bool holdPlatform = !request.platform() && !request.allApps;
    std::deque<Held> waiting;
    const Sink platformSink = [&](const Problem& problem, const Members& involved) {
        // What is wrong with the whole level concerns every app.
        if (holdPlatform && problem.property) {
            waiting.push_back(held(problem, involved));
        } else {
            emit(output, problem, involved);
        }
    };
    std::vector<Stray> platformStrays;
    const std::vector<nginx_vhosts::StoredValue> globalValues =
        nginx_vhosts::StoredGlobalValues(properties, keepStrays(platformStrays));
    const ReadLevel readPlatform = [&](const nginx_vhosts::OriginVisitor& visit, std::vector<Stray>& strays) {
        nginx_vhosts::VisitPlatformOrigins(properties, host, globalValues, visit);
        strays = platformStrays;
        return nginx_vhosts::LevelDirectory::listed;
    };
    const LevelCheck platform = StartLevel(true, {}, selected);
    output.deferring = request.allApps;
    const Judged platformJudged =
        platformChanged ? judgeChanged(platform, properties, context, readPlatform, output, false)
                        : judgeStored(platform, properties, context, readPlatform, platformSink, output.storeReported);
    output.deferring = false;
    if (!holdPlatform) {
        output.counts.checked += platformJudged.checked;
    }
    if (!listed.unlistable.empty() && !output.storeReported) {
        const Problem unlistable = levelProblem(std::nullopt, Rule::appsUnlistable,
                                                "the apps in " + Shown(listed.directory) + " cannot be listed (" +
                                                    std::string(listed.unlistable) + "): no app is checked");
        emitAboutRun(output, unlistable);
    }

    if (platformChanged && request.allApps && listed.unlistable.empty()) {
        for (const Change& change : request.changes) {
            output.reachByProperty.push_back({change.property, {}, {}});
        }
    }
    Members inherited;
    const Sink appSink = [&](const Problem& problem, const Members&) { emit(output, problem); };
    for (const std::string& app : listed.apps) {
        common::FlushOutput(output.out);
        const LevelCheck level = StartLevel(false, app, selected);
        const ReadLevel readApp = [&](const nginx_vhosts::OriginVisitor& visit, std::vector<Stray>& strays) {
            return nginx_vhosts::VisitAppOrigins(properties, app, host, globalValues, visit, keepStrays(strays));
        };
        const Judged judged = output.counts.change
                                  ? judgeChanged(level, properties, context, readApp, output, appsChanged)
                                  : judgeStored(level, properties, context, readApp, appSink, output.storeReported);
        output.counts.checked += judged.checked;
        inherited |= ~judged.ownChanged;
        for (Held& kept : waiting) {
            if ((kept.involved & judged.own).none()) {
                kept.shown = true;
                kept.apps.push_back(app);
            }
            if ((kept.involved & judged.ownChanged).none()) {
                kept.shownChanged = true;
                kept.appsChanged.push_back(app);
            }
        }
        for (Output::Reach& reach : output.reachByProperty) {
            (judged.ownChanged.test(CatalogueIndex(*reach.property)) ? reach.kept : reach.apps).push_back(app);
        }
        for (Output::Deferred& entry : output.deferred) {
            if (entry.problem.property && (entry.involved & (entry.removed ? judged.own : judged.ownChanged)).none()) {
                entry.apps.push_back(app);
            }
        }
    }
    // The platform's entries, each with the apps that inherit what it is
    // about.
    for (Output::Deferred& entry : output.deferred) {
        if (entry.value) {
            entry.problem.value = *entry.value;
        }
        if (entry.problem.property) {
            entry.problem.inheritedBy = std::move(entry.apps);
        }
        if (entry.removed) {
            AppendProblemJson(output.removedJson, entry.problem, output.firstRemoved);
            output.firstRemoved = false;
        } else {
            write(output, entry.problem);
        }
    }
    output.deferred.clear();
    if (holdPlatform) {
        output.counts.checked += (inherited & selected).count();
        for (Held& kept : waiting) {
            if (kept.value) {
                kept.problem.value = *kept.value;
            }
            const bool removing = output.counts.change && !kept.shownChanged;
            kept.problem.inheritedBy =
                removing || !output.counts.change ? std::move(kept.apps) : std::move(kept.appsChanged);
            if (!output.counts.change) {
                if (kept.shown) {
                    emit(output, kept.problem);
                }
            } else if (kept.shownChanged) {
                if (kept.shown) {
                    already(output, kept.problem);
                } else {
                    emit(output, kept.problem);
                }
            } else if (kept.shown) {
                removed(output, kept.problem);
            }
        }
    }
    for (std::size_t i = 0; i < request.ignored.size(); ++i) {
        if (!output.ignoreUsed[i]) {
            output.counts.unusedIgnores.push_back(request.ignored[i].given);
        }
    }
    if (request.format == report::Format::json) {
        common::OutputBuffer reach{{}, SIZE_MAX};
        if (output.counts.change) {
            writeReach(output, reach);
        }
        AppendProblemsEnd(output.out, output.counts, output.removedJson.bytes, reach.bytes);
    } else {
        // For editors, standard output holds the problems alone.
        common::OutputBuffer summary{{}, SIZE_MAX};
        const bool forTools = request.format == report::Format::gnu || request.format == report::Format::sarif;
        common::OutputBuffer& lines = forTools ? summary : output.out;
        writeReach(output, lines);
        AppendSummaryLine(lines, output.counts);
        if (request.format == report::Format::sarif) {
            common::AppendOutput(output.out, SarifClosing());
        }
        if (forTools) {
            common::FlushOutput(output.out);
            (void)common::WriteAll(STDERR_FILENO, summary.bytes);
        }
    }
    common::FlushOutput(output.out);
    return output.counts.errors > 0 || output.counts.blocking > 0 ? 1 : 0;
}

}  // namespace check
