// Where a value comes from: for one property, the app's stored value, the
// platform-wide stored value and the default, and which of them applies.
// The value is the one that the accessors give: the computed one for an
// app, the global one for the platform.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/properties.h"
#include "nginx-vhosts/catalogue.h"

namespace nginx_vhosts {

enum class Source {
    app,              // the app's own value, being non-empty
    global,           // a platform-wide file exists (even empty or unreadable)
    platformDefault,  // neither: the default
};

// The value as the platform's scripts receive it through $(...), which
// drops every trailing line feed.
std::string_view RenderedValue(std::string_view value);

// "app", "global" or "default".
std::string_view SourceName(Source source);

// The levels of one property as views of values that the caller holds.
struct Origin {
    std::string_view value;  // the one that applies
    Source source = Source::platformDefault;
    std::optional<std::string_view> appValue;     // nothing when absent (and for the platform)
    std::optional<std::string_view> globalValue;  // nothing when absent
    std::string_view defaultValue;
    // Why a stored value that is present could not be read (it then reads
    // as the empty value); empty when it was read or is absent.
    std::string_view appUnreadable;
    std::string_view globalUnreadable;
    // Unreadable because the level's whole directory cannot be searched.
    bool appLevelUnreadable = false;
    bool globalLevelUnreadable = false;
    // The value that applies is one given in place of the stored one (a
    // change that the check judges before it is stored).
    bool given = false;
};

// Which level applies, as the computed accessor decides: the app's value
// when it is non-empty, else a stored platform-wide value (even an empty or
// unreadable one), else the default. The platform level has no app value.
Origin DecideOrigin(std::optional<std::string_view> appValue, std::optional<std::string_view> globalValue,
                    std::string_view defaultValue);

// The log root and page size, probed now; a report probes once per run.
Host ProbeHost();

using Properties = std::span<const Property* const>;

// The properties' names, in their order.
std::vector<std::string_view> PropertyNames(Properties properties);

// Called with a property's index and its origin, whose views last as long
// as the call.
using OriginVisitor = std::function<void(std::size_t index, const Origin& origin)>;

using StoredValue = common::StoredValue;
using EntryVisitor = common::EntryVisitor;
using LevelDirectory = common::LevelDirectory;
using LevelLook = common::LevelLook;

// The stored platform-wide values of the properties (nothing when absent,
// the empty value after a warning when unreadable), one per property, and
// how the look at their directory went.
struct PlatformValues {
    std::vector<StoredValue> values;
    LevelLook look;
};

// The platform-wide values, read in one pass. The names of the other
// entries of the directory go to other, when given.
PlatformValues StoredGlobalValues(Properties properties, const EntryVisitor& other = {});

// The platform level, read in one pass and handed over one property at a
// time; the defaults are formed as for an empty app name.
LevelLook VisitPlatformOrigins(Properties properties, const Host& host, const OriginVisitor& visit);

// The same, from platform-wide values read before (by StoredGlobalValues),
// so that a run that also reads apps reads each platform-wide file once.
void VisitPlatformOrigins(Properties properties, const Host& host, const std::vector<StoredValue>& globalValues,
                          const OriginVisitor& visit);

// One app, from the stored platform-wide values (one per property): its own
// values are read in one pass and handed over one at a time, with the
// defaults formed for the app. Says whether the app has a directory, and
// whether it could be listed.
LevelLook VisitAppOrigins(Properties properties, const std::string& app, const Host& host,
                          const std::vector<StoredValue>& globalValues, const OriginVisitor& visit,
                          const EntryVisitor& other = {});

// Warns when the library root, or the nginx directory under it, does not
// exist or is not a directory: then nothing is stored, and every value
// shown is a default. Says what the store is.
common::StoreState WarnIfNoStore();

// The directory of a level's values (the platform's: "--global").
std::string LevelDirectoryPath(std::string_view app);

// The file of a property's value at a level.
std::string PropertyFilePath(std::string_view app, std::string_view property);

// Every app that has a directory in the store, the platform's own
// ("--global") left out, in byte order.
std::vector<std::string> AppNames();

// AppNames, and why the store's directory could not be listed (empty when
// it was, or is absent), with the directory's path.
struct AppList {
    std::vector<std::string> apps;
    std::string_view unlistable;
    std::string directory;
};
AppList AppNamesStored();

}  // namespace nginx_vhosts
