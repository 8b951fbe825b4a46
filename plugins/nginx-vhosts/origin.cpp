#include "nginx-vhosts/origin.h"

#include <algorithm>

#include "common/apps.h"
#include "common/properties.h"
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

std::optional<std::string> StoredGlobalValue(const Property& property) {
    return common::PropertyRead(pluginName, globalApp, property.name);
}

Origin PlatformOrigin(const Property& property, std::optional<std::string> globalValue) {
    Origin origin;
    origin.defaultValue = property.platformDefault(std::string());
    origin.globalValue = std::move(globalValue);
    origin.source = origin.globalValue ? Source::global : Source::platformDefault;
    origin.value = origin.globalValue ? *origin.globalValue : origin.defaultValue;
    return origin;
}

Origin AppOrigin(const Property& property, const std::string& app, const std::optional<std::string>& globalValue) {
    Origin origin;
    origin.appValue = common::PropertyRead(pluginName, app, property.name);
    origin.globalValue = globalValue;
    origin.defaultValue = property.platformDefault(app);
    if (origin.appValue && !origin.appValue->empty()) {
        origin.source = Source::app;
        origin.value = *origin.appValue;
    } else if (origin.globalValue) {
        origin.source = Source::global;
        origin.value = *origin.globalValue;
    } else {
        origin.value = origin.defaultValue;
    }
    return origin;
}

std::vector<std::string> AppNames() {
    std::vector<std::string> apps = common::ListApps(pluginName);
    apps.erase(std::remove(apps.begin(), apps.end(), globalApp), apps.end());
    return apps;
}

}  // namespace nginx_vhosts
