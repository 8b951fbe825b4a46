/*
 * Works out, for each property in a list, which of three levels supplies its value, and hands the
 * outcome to a visitor. Stored values arrive through common::PropertyReadEach, which calls back
 * with an index into the list of names; the default is formed per property from the host's facts.
 * The pass over an app needs the platform-wide values beforehand, indexed by the same list, so
 * StoredGlobalValues runs before VisitAppOrigins. An origin views strings that live no longer than
 * the callback, so a visitor copies what it keeps.
 */
#include "nginx-vhosts/origin.h"

#include <algorithm>

#include "common/apps.h"
#include "common/paths.h"
#include "common/properties.h"
#include "nginx-vhosts/host_probes.h"
#include "nginx-vhosts/store_names.h"

namespace nginx_vhosts {

std::string_view SourceName(Source source) {
    switch (source) {
        case Source::app: return "app";
        case Source::global: return "global";
        case Source::platformDefault: break;
    }
    return "default";
}

std::string_view RenderedValue(std::string_view value) {
    // Inner line feeds stay: "a\nb\n\n" gives "a\nb". A value of line feeds alone has no last
    // other character and gives the empty view.
    const std::size_t end = value.find_last_not_of('\n');
    return end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1);
}

Origin DecideOrigin(std::optional<std::string_view> appValue, std::optional<std::string_view> globalValue,
                    std::string_view defaultValue) {
    Origin origin;
    origin.appValue = appValue;
    origin.globalValue = globalValue;
    origin.defaultValue = defaultValue;
    // Emptiness counts differently at the two levels. An empty app value falls through, so "" over
    // a global "false" gives "false"; an empty global value is taken as it is and hides the
    // default.
    if (appValue && !appValue->empty()) {
        origin.source = Source::app;
        origin.value = *appValue;
    } else if (globalValue) {
        origin.source = Source::global;
        origin.value = *globalValue;
    } else {
        origin.value = defaultValue;
    }
    return origin;
}

Host ProbeHost() {
    // One look serves both the log root and the reported failure, so the two cannot disagree
    // within a Host.
    const OpenRestyLook openResty = lookForOpenResty(openRestyPath);
    return Host{logRootFor(openResty.installed), getPageSize(), openResty.failure, openResty.installed};
}

std::vector<std::string_view> PropertyNames(Properties properties) {
    std::vector<std::string_view> names(properties.size());
    std::transform(properties.begin(), properties.end(), names.begin(),
                   [](const Property* property) { return property->name; });
    return names;
}

namespace {

// The result points into stored, which must outlive it. An absent value stays distinct from an
// empty one, as DecideOrigin treats them differently.
std::optional<std::string_view> view(const std::optional<std::string>& stored) {
    return stored ? std::optional<std::string_view>(*stored) : std::nullopt;
}

Origin platformOrigin(const StoredValue& stored, std::string_view defaultValue) {
    Origin origin = DecideOrigin(std::nullopt, view(stored.bytes), defaultValue);
    origin.globalUnreadable = stored.unreadable;
    origin.globalLevelUnreadable = stored.wholeLevel;
    return origin;
}

}  // namespace

PlatformValues StoredGlobalValues(Properties properties, const EntryVisitor& other) {
    PlatformValues platform;
    // The callback assigns by index, so every slot has to exist before the read starts.
    platform.values.resize(properties.size());
    platform.look = common::PropertyReadEach(
        pluginName, globalApp, PropertyNames(properties),
        [&platform](std::size_t i, StoredValue stored) { platform.values[i] = std::move(stored); }, other);
    return platform;
}

LevelLook VisitPlatformOrigins(Properties properties, const Host& host, const OriginVisitor& visit) {
    const std::string noApp;
    return common::PropertyReadEach(pluginName, globalApp, PropertyNames(properties),
                                    [&](std::size_t i, const StoredValue& stored) {
                                        const std::string defaultValue = properties[i]->hostDefault(noApp, host);
                                        visit(i, platformOrigin(stored, defaultValue));
                                    });
}

void VisitPlatformOrigins(Properties properties, const Host& host, const std::vector<StoredValue>& globalValues,
                          const OriginVisitor& visit) {
    const std::string noApp;
    // globalValues is indexed alongside properties: it needs at least as many entries, in the same
    // order.
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const std::string defaultValue = properties[i]->hostDefault(noApp, host);
        visit(i, platformOrigin(globalValues[i], defaultValue));
    }
}

LevelLook VisitAppOrigins(Properties properties, const std::string& app, const Host& host,
                          const std::vector<StoredValue>& globalValues, const OriginVisitor& visit,
                          const EntryVisitor& other) {
    return common::PropertyReadEach(
        pluginName, app, PropertyNames(properties),
        [&](std::size_t i, const StoredValue& stored) {
            // Held in a named string because origin views it until visit returns; a temporary
            // passed to DecideOrigin would be gone by then.
            const std::string defaultValue = properties[i]->hostDefault(app, host);
            Origin origin = DecideOrigin(view(stored.bytes), view(globalValues[i].bytes), defaultValue);
            origin.appUnreadable = stored.unreadable;
            origin.globalUnreadable = globalValues[i].unreadable;
            origin.appLevelUnreadable = stored.wholeLevel;
            origin.globalLevelUnreadable = globalValues[i].wholeLevel;
            visit(i, origin);
        },
        other);
}

common::StoreState WarnIfNoStore() { return common::WarnIfNoStore(pluginName); }

std::string LevelDirectoryPath(std::string_view app) {
    return common::internal::getPluginAppPropertyPath(pluginName, app);
}

std::string PropertyFilePath(std::string_view app, std::string_view property) {
    return common::internal::getPropertyPath(pluginName, app, property);
}

AppList AppNamesStored() {
    common::AppList listed = common::ListAppsStored(pluginName);
    AppList list{std::move(listed.apps), listed.unlistable, std::move(listed.directory)};
    // The platform's directory sits beside those of the apps, so its name turns up in the listing.
    // Removing it keeps the order of the rest.
    list.apps.erase(std::remove(list.apps.begin(), list.apps.end(), globalApp), list.apps.end());
    return list;
}

std::vector<std::string> AppNames() { return AppNamesStored().apps; }

}  // namespace nginx_vhosts
