#include "check/run/run.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/judges/relations.h"
#include "check/run/change.h"
#include "check/run/check.h"
#include "check/run/confirmed.h"
#include "check/run/entries.h"
#include "check/run/inheritance.h"
#include "check/run/level_entries.h"
#include "check/run/settling.h"
#include "nginx-vhosts/origin.h"

namespace check {
namespace {

using nginx_vhosts::Properties;
using nginx_vhosts::Property;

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

Members membersOf(std::span<const Property* const> properties) {
    Members members;
    for (const Property* property : properties) {
        members.set(CatalogueIndex(*property));
    }
    return members;
}

// How one level is read: the visitor is called for each property in turn,
// and the level's stray files are kept.
using ReadLevel =
    std::function<nginx_vhosts::LevelLook(const nginx_vhosts::OriginVisitor& visit, std::vector<Stray>& strays)>;

// What one level turned out to hold: its own values, as stored and, where a
// change applies, as they would be with it.
struct Judged {
    Members own;
    Members ownChanged;
    std::size_t checked = 0;  // values judged (with the change)
};

// What the walk over the levels shares.
struct Walk {
    const report::Request& request;
    Properties properties;
    Members selected;
    Context context;
    Members reach;  // what the change can reach where it applies
    bool storeReported = false;
    Entries entries;
    Inheritance inheritance{};
};

// One level judged as stored; its problems go to the sink.
Judged judgeStored(const Walk& walk, LevelCheck level, const ReadLevel& read, const Sink& sink) {
    std::vector<Stray> strays;
    const nginx_vhosts::LevelLook look = read(
        [&](std::size_t i, const nginx_vhosts::Origin& origin) {
            CheckValue(level, *walk.properties[i], origin, walk.context, sink);
        },
        strays);
    FinishLevel(level, walk.context, sink);
    LevelEntries(level, look, walk.storeReported, false, sink);
    for (const Problem& stray : StrayFiles(level, strays)) {
        sink(stray, WholeLevel());
    }
    return {level.own, level.own, Checked(level)};
}

// One level judged as stored and, for what the change reaches, as it would
// be with the change made at this app (atApp) or at the platform level; the
// reads are shared, and only what the change brings or removes is told.
Judged judgeChanged(Walk& walk, const LevelCheck& start, const ReadLevel& read, bool atApp) {
    const Changes changes = walk.request.changes;
    const Members& reach = walk.reach;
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
    Unsettled open;
    Members given;  // the properties whose value here is one given to the run
    const auto settleFound = [&] {
        Settle(walk.entries, found, foundChanged, reach, given, open);
        found.clear();
        foundChanged.clear();
    };
    std::vector<Stray> strays;
    const nginx_vhosts::LevelLook look = read(
        [&](std::size_t i, const nginx_vhosts::Origin& origin) {
            const Property& property = *walk.properties[i];
            CheckValue(before, property, origin, walk.context, toBefore);
            if (reach.test(CatalogueIndex(property))) {
                const nginx_vhosts::Origin changed = ChangedOrigin(origin, property, changes, atApp);
                given.set(CatalogueIndex(property), changed.given);
                CheckValue(after, property, changed, walk.context, toAfter);
            }
            settleFound();
        },
        strays);
    FinishLevel(before, walk.context, toBefore);
    FinishLevel(after, walk.context, toAfter);
    LevelEntries(before, look, walk.storeReported, false, toBefore);
    // A directory out of reach stays so whatever the change stores in it.
    after.levelUnreadable = before.levelUnreadable;
    LevelEntries(after, look, walk.storeReported, atApp && StoresValue(changes), toAfter);
    // What the directory holds besides values, the same with the change.
    for (const Problem& stray : StrayFiles(before, strays)) {
        toBefore(stray, WholeLevel());
        toAfter(stray, WholeLevel());
    }
    settleFound();
    SettleLevel(walk.entries, open);
    after.own = (before.own & ~reach) | (after.own & reach);
    return {before.own, after.own, Checked(after)};
}

nginx_vhosts::AppList appsOf(const report::Request& request) {
    if (request.allApps) {
        return nginx_vhosts::AppNamesStored();
    }
    nginx_vhosts::AppList listed;
    listed.apps = request.apps;
    return listed;
}

// What every level reads: the host, and the platform level's values.
struct Shared {
    const nginx_vhosts::Host& host;
    nginx_vhosts::PlatformValues global;
    std::vector<Stray> platformStrays;
};

// The platform level. In an --app run it counts only for what the apps
// named inherit (hold): its problems about values wait for them. In a run
// over every app, all its entries wait, to name the apps that inherit each.
Judged judgePlatform(Walk& walk, const Shared& shared, bool changed, bool hold) {
    const Sink sink = [&walk, hold](const Problem& problem, const Members& involved) {
        if (hold && problem.property) {
            Hold(walk.inheritance, problem, involved);
        } else {
            Emit(walk.entries, problem, involved);
        }
    };
    const ReadLevel read = [&](const nginx_vhosts::OriginVisitor& visit, std::vector<Stray>& strays) {
        nginx_vhosts::VisitPlatformOrigins(walk.properties, shared.host, shared.global.values, visit);
        strays = shared.platformStrays;
        return shared.global.look;
    };
    const LevelCheck platform = StartLevel(true, {}, walk.selected);
    walk.entries.deferring = walk.request.allApps;
    const Judged judged = changed ? judgeChanged(walk, platform, read, false) : judgeStored(walk, platform, read, sink);
    walk.entries.deferring = false;
    return judged;
}

// The apps, one after another; returns the properties that one of them
// inherits from the platform level.
Members judgeApps(Walk& walk, const Shared& shared, const std::vector<std::string>& apps, bool atApp) {
    Members inherited;
    const Sink sink = [&walk](const Problem& problem, const Members&) { Emit(walk.entries, problem); };
    for (const std::string& app : apps) {
        FlushWriter(walk.entries.writer);
        const LevelCheck level = StartLevel(false, app, walk.selected);
        const ReadLevel read = [&](const nginx_vhosts::OriginVisitor& visit, std::vector<Stray>& strays) {
            return nginx_vhosts::VisitAppOrigins(walk.properties, app, shared.host, shared.global.values, visit,
                                                 KeepStrays(strays));
        };
        const Judged judged =
            walk.entries.counts.change ? judgeChanged(walk, level, read, atApp) : judgeStored(walk, level, read, sink);
        walk.entries.counts.checked += judged.checked;
        inherited |= ~judged.ownChanged;
        Inherit(walk.inheritance, walk.entries, app, judged.own, judged.ownChanged);
    }
    return inherited;
}

}  // namespace

int RunCheck(const report::Request& request) {
    const common::StoreState store = nginx_vhosts::WarnIfNoStore();
    const nginx_vhosts::AppList listed = appsOf(request);
    const std::vector<const Property*> read = propertiesToRead(request);
    const nginx_vhosts::Host host = nginx_vhosts::ProbeHost();
    const Interfaces interfaces = ProbeInterfaces();
    Walk walk{request,
              read,
              membersOf(request.properties),
              {&interfaces, true, {}},
              reachOf(request.changes),
              StoreReported(store),
              OpenEntries(request)};
    Entries& entries = walk.entries;
    const bool change = entries.counts.change;
    // The host's nginx judges first, so that each entry can say what it said.
    std::optional<Confirmed> confirmed;
    if (request.confirm) {
        confirmed = ConfirmLevels(request, listed.apps, host, interfaces);
        entries.confirmed = &*confirmed;
    }
    // A change applies to each app named, else to the platform level.
    const bool platformChanged = change && request.apps.empty();

    // What the store and the host are: entries of their own, before every
    // level.
    if (const std::optional<Problem> entry = StoreProblem(store)) {
        AboutRun(entries, *entry);
    }
    for (const Problem& entry : HostProblems(host, interfaces, walk.selected)) {
        AboutRun(entries, entry);
    }

    Shared shared{host, {}, {}};
    shared.global = nginx_vhosts::StoredGlobalValues(walk.properties, KeepStrays(shared.platformStrays));
    const bool holdPlatform = !request.platform() && !request.allApps;
    const Judged platform = judgePlatform(walk, shared, platformChanged, holdPlatform);
    if (!holdPlatform) {
        entries.counts.checked += platform.checked;
    }
    if (!listed.unlistable.empty() && !walk.storeReported) {
        AboutRun(entries, AppsUnlistable(listed));
    }
    if (platformChanged && request.allApps && listed.unlistable.empty()) {
        FollowReach(walk.inheritance, request.changes);
    }
    const Members inherited = judgeApps(walk, shared, listed.apps, !platformChanged);

    ReleaseWaiting(entries);
    if (holdPlatform) {
        entries.counts.checked += (inherited & walk.selected).count();
        ReleaseHeld(walk.inheritance, entries);
    }
    if (change) {
        WriteReach(entries.writer, walk.inheritance.reach);
    }
    return CloseEntries(entries);
}

}  // namespace check
