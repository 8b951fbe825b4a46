#include "nginx-vhosts/catalogue.h"

#include <algorithm>
#include <iterator>

#include "nginx-vhosts/functions.h"
#include "nginx-vhosts/nginx_vhosts.h"

namespace nginx_vhosts {
namespace {

#define NGINX_ROW(name, Suffix, global, hostDefault) \
    {name, App##Suffix, global, Computed##Suffix, Default##Suffix, hostDefault},
#define NGINX_GLOBAL_IGNORING_APP(Suffix) [](const std::string&) { return Global##Suffix(); }
#define NGINX_PROPERTY_NONE(name, Suffix)                      \
    NGINX_ROW(name, Suffix, NGINX_GLOBAL_IGNORING_APP(Suffix), \
              [](const std::string&, const Host&) { return std::string(); })
#define NGINX_PROPERTY_LITERAL(name, Suffix, text)             \
    NGINX_ROW(name, Suffix, NGINX_GLOBAL_IGNORING_APP(Suffix), \
              [](const std::string&, const Host&) { return std::string(text); })
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format) \
    NGINX_ROW(name, Suffix, Global##Suffix,           \
              [](const std::string& app, const Host& host) { return logPathDefault(format, host.logRoot, app); })
#define NGINX_PROPERTY_PAGES(name, Suffix, format, factor)     \
    NGINX_ROW(name, Suffix, NGINX_GLOBAL_IGNORING_APP(Suffix), \
              [](const std::string&, const Host& host) { return pageDefault(format, factor, host.pageSize); })
constexpr Property catalogue[] = {
#include "nginx-vhosts/properties.def"
};
#undef NGINX_ROW
#undef NGINX_GLOBAL_IGNORING_APP

}  // namespace

std::span<const Property> Catalogue() { return catalogue; }

const Property* FindProperty(std::string_view name) {
    const Property* row = std::find_if(std::begin(catalogue), std::end(catalogue),
                                       [name](const Property& candidate) { return candidate.name == name; });
    return row == std::end(catalogue) ? nullptr : row;
}

}  // namespace nginx_vhosts
