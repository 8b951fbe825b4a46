#include "nginx-vhosts/origin.h"

#include <algorithm>

#include "common/apps.h"
#include "common/properties.h"
#include "nginx-vhosts/functions.h"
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

Origin DecideOrigin(std::optional<std::string_view> appValue, std::optional<std::string_view> globalValue,
                    std::string_view defaultValue) {
    Origin origin;
    origin.appValue = appValue;
    origin.globalValue = globalValue;
    origin.defaultValue = defaultValue;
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

Host ProbeHost() { return Host{getLogRoot(), getPageSize()}; }

std::vector<std::string_view> PropertyNames(Properties properties) {
    std::vector<std::string_view> names(properties.size());
    std::transform(properties.begin(), properties.end(), names.begin(),
                   [](const Property* property) { return property->name; });
    return names;
}

namespace {

std::optional<std::string_view> view(const std::optional<std::string>& stored) {
    return stored ? std::optional<std::string_view>(*stored) : std::nullopt;
}

}  // namespace

std::vector<std::optional<std::string>> StoredGlobalValues(Properties properties) {
    std::vector<std::optional<std::string>> values(properties.size());
    common::PropertyReadEach(
        pluginName, globalApp, PropertyNames(properties),
        [&values](std::size_t i, std::optional<std::string> stored) { values[i] = std::move(stored); });
    return values;
}

void VisitPlatformOrigins(Properties properties, const Host& host, const OriginVisitor& visit) {
    const std::string noApp;
    common::PropertyReadEach(pluginName, globalApp, PropertyNames(properties),
                             [&](std::size_t i, const std::optional<std::string>& stored) {
                                 const std::string defaultValue = properties[i]->hostDefault(noApp, host);
                                 visit(i, DecideOrigin(std::nullopt, view(stored), defaultValue));
                             });
}

void VisitPlatformOrigins(Properties properties, const Host& host,
                          const std::vector<std::optional<std::string>>& globalValues, const OriginVisitor& visit) {
    const std::string noApp;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const std::string defaultValue = properties[i]->hostDefault(noApp, host);
        visit(i, DecideOrigin(std::nullopt, view(globalValues[i]), defaultValue));
    }
}

void VisitAppOrigins(Properties properties, const std::string& app, const Host& host,
                     const std::vector<std::optional<std::string>>& globalValues, const OriginVisitor& visit) {
    common::PropertyReadEach(pluginName, app, PropertyNames(properties),
                             [&](std::size_t i, const std::optional<std::string>& stored) {
                                 const std::string defaultValue = properties[i]->hostDefault(app, host);
                                 visit(i, DecideOrigin(view(stored), view(globalValues[i]), defaultValue));
                             });
}

void WarnIfNoStore() { common::WarnIfNoStore(pluginName); }

std::vector<std::string> AppNames() {
    std::vector<std::string> apps = common::ListApps(pluginName);
    apps.erase(std::remove(apps.begin(), apps.end(), globalApp), apps.end());
    return apps;
}

}  // namespace nginx_vhosts
