/*
 * Defines the accessor functions of the properties by expanding properties.def several times, each
 * pass with other macros. App reads the app's own value, Default forms the built-in one, Global
 * reads the platform-wide value and falls back to the default, and Computed prefers the app's
 * value to the global one. Log-path properties carry the app name through Global as well, since
 * their default is formed from it.
 */
#include "nginx-vhosts/nginx_vhosts.h"

#include "common/properties.h"
#include "nginx-vhosts/host_probes.h"
#include "nginx-vhosts/store_names.h"

namespace nginx_vhosts {

#define NGINX_PROPERTY(name, Suffix) \
    std::string App##Suffix(const std::string& app) { return common::PropertyGet(pluginName, app, name); }
#include "nginx-vhosts/properties.def"

#define NGINX_PROPERTY_NONE(name, Suffix, placed) \
    std::string Default##Suffix(const std::string&) { return std::string(); }
#define NGINX_PROPERTY_LITERAL(name, Suffix, text, placed) \
    std::string Default##Suffix(const std::string&) { return text; }
// The log root is probed during the call, so the path can change while the process runs if
// OpenResty is installed or removed.
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format, placed) \
    std::string Default##Suffix(const std::string& app) { return logPathDefault(format, getLogRoot(), app); }
#define NGINX_PROPERTY_PAGES(name, Suffix, format, factor, placed) \
    std::string Default##Suffix(const std::string&) { return pageDefault(format, factor, getPageSize()); }
#include "nginx-vhosts/properties.def"

// The default is formed before the platform-wide file is read, also when a
// stored value makes it unneeded: the host is probed on every call.
#define NGINX_PROPERTY_NONE(name, Suffix, placed) \
    std::string Global##Suffix() { return common::PropertyGet(pluginName, globalApp, name); }
// The {} is an empty app name, which these defaults ignore. A platform-wide file that is present
// but empty counts as a value, so the result can be empty even where the default is not.
#define NGINX_PROPERTY(name, Suffix)                                                         \
    std::string Global##Suffix() {                                                           \
        return common::PropertyGetDefault(pluginName, globalApp, name, Default##Suffix({})); \
    }
// A stored platform-wide value is the same for each app; only the default is made from the app
// name.
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format, placed)                                 \
    std::string Global##Suffix(const std::string& app) {                                      \
        return common::PropertyGetDefault(pluginName, globalApp, name, Default##Suffix(app)); \
    }
#include "nginx-vhosts/properties.def"

// An app value of any length wins; only an empty one gives way.
#define NGINX_PROPERTY_COMPUTED(Suffix, globalCall)        \
    std::string Computed##Suffix(const std::string& app) { \
        std::string own = App##Suffix(app);                \
        if (!own.empty()) {                                \
            return own;                                    \
        }                                                  \
        return globalCall;                                 \
    }
// The global call is pasted as text into the final return, so it runs only when the app's own
// value is empty; a non-empty one saves both the global read and the forming of the default.
#define NGINX_PROPERTY(name, Suffix) NGINX_PROPERTY_COMPUTED(Suffix, Global##Suffix())
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format, placed) NGINX_PROPERTY_COMPUTED(Suffix, Global##Suffix(app))
#include "nginx-vhosts/properties.def"
#undef NGINX_PROPERTY_COMPUTED

}  // namespace nginx_vhosts
