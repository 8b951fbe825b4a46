#include "nginx-vhosts/nginx_vhosts.h"

#include "common/properties.h"
#include "nginx-vhosts/functions.h"

namespace nginx_vhosts {
namespace {

// Literals rather than std::string objects: nothing to construct before main.
constexpr char pluginName[] = "nginx";
constexpr char globalApp[] = "--global";

}  // namespace

#define NGINX_PROPERTY(name, Suffix) \
    std::string App##Suffix(const std::string& app) { return common::PropertyGet(pluginName, app, name); }
#include "nginx-vhosts/properties.def"

#define NGINX_PROPERTY_NONE(name, Suffix) \
    std::string Global##Suffix() { return common::PropertyGet(pluginName, globalApp, name); }
#define NGINX_PROPERTY_LITERAL(name, Suffix, text) \
    std::string Global##Suffix() { return common::PropertyGetDefault(pluginName, globalApp, name, text); }
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format)                                                              \
    std::string Global##Suffix(const std::string& app) {                                                           \
        return common::PropertyGetDefault(pluginName, globalApp, name, logPathDefault(format, getLogRoot(), app)); \
    }
#define NGINX_PROPERTY_PAGES(name, Suffix, format, factor)                                                          \
    std::string Global##Suffix() {                                                                                  \
        return common::PropertyGetDefault(pluginName, globalApp, name, pageDefault(format, factor, getPageSize())); \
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
#define NGINX_PROPERTY(name, Suffix) NGINX_PROPERTY_COMPUTED(Suffix, Global##Suffix())
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format) NGINX_PROPERTY_COMPUTED(Suffix, Global##Suffix(app))
#include "nginx-vhosts/properties.def"
#undef NGINX_PROPERTY_COMPUTED

}  // namespace nginx_vhosts
