// Where a value comes from: for one property, the app's stored value, the
// platform-wide stored value and the default, and which of them applies.
// The value is the one that the accessors give: the computed one for an
// app, the global one for the platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nginx-vhosts/catalogue.h"

namespace nginx_vhosts {

enum class Source {
    app,              // the app's own value, being non-empty
    global,           // a platform-wide file exists (even empty or unreadable)
    platformDefault,  // neither: the default
};

// "app", "global" or "default".
std::string_view SourceName(Source source);

struct Origin {
    std::string value;
    Source source = Source::platformDefault;
    std::optional<std::string> appValue;     // nothing when absent (and for the platform)
    std::optional<std::string> globalValue;  // nothing when absent
    std::string defaultValue;
};

// The platform-wide stored value: nothing when absent, the empty value after
// a warning when unreadable.
std::optional<std::string> StoredGlobalValue(const Property& property);

// The platform level, from the stored platform-wide value; the default is
// formed as for an empty app name, as the global accessor does without one.
Origin PlatformOrigin(const Property& property, std::optional<std::string> globalValue);

// One app, from the stored platform-wide value: reads the app's own value
// and forms the default for the app.
Origin AppOrigin(const Property& property, const std::string& app, const std::optional<std::string>& globalValue);

// Every app that has a directory in the store, the platform's own
// ("--global") left out, in byte order.
std::vector<std::string> AppNames();

}  // namespace nginx_vhosts
