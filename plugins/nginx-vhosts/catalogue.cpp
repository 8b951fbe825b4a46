#include "nginx-vhosts/catalogue.h"

#include <algorithm>
#include <iterator>

#include "nginx-vhosts/nginx_vhosts.h"

namespace nginx_vhosts {
namespace {

#define NGINX_PROPERTY(name, Suffix) \
    {name, App##Suffix, [](const std::string&) { return Global##Suffix(); }, Computed##Suffix, Default##Suffix},
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format) \
    {name, App##Suffix, Global##Suffix, Computed##Suffix, Default##Suffix},
constexpr Property catalogue[] = {
#include "nginx-vhosts/properties.def"
};

}  // namespace

std::span<const Property> Catalogue() { return catalogue; }

const Property* FindProperty(std::string_view name) {
    const Property* row = std::find_if(std::begin(catalogue), std::end(catalogue),
                                       [name](const Property& candidate) { return candidate.name == name; });
    return row == std::end(catalogue) ? nullptr : row;
}

}  // namespace nginx_vhosts
