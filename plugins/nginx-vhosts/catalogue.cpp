/*
 * Builds the constant table of nginx properties and looks rows up by name. The entries of
 * properties.def are expanded through the macros here: each kind of default supplies its own
 * hostDefault function, while the accessors are found by pasting the suffix onto App, Global,
 * Computed and Default. Catalogue and FindProperty give access to the same rows.
 */
#include "nginx-vhosts/catalogue.h"

#include <algorithm>
#include <iterator>

#include "nginx-vhosts/host_probes.h"
#include "nginx-vhosts/nginx_vhosts.h"

namespace nginx_vhosts {
namespace {

// The outer parentheses keep the comma between the braces from splitting the argument when it is
// passed on to NGINX_ROW.
#define NGINX_PLACED(kind, where) (Placement{PlaceKind::kind, where})
#define NGINX_ROW(name, Suffix, global, hostDefault, placed) \
    {name, App##Suffix, global, Computed##Suffix, Default##Suffix, hostDefault, placed},
// These Global functions take no argument; a lambda without captures adapts them and still
// converts to the Accessor pointer that the row needs.
#define NGINX_GLOBAL_IGNORING_APP(Suffix) [](const std::string&) { return Global##Suffix(); }
#define NGINX_PROPERTY_NONE(name, Suffix, placed)        \
    NGINX_ROW(                                           \
        name, Suffix, NGINX_GLOBAL_IGNORING_APP(Suffix), \
        [](const std::string&, const Host&) { return std::string(); }, placed)
#define NGINX_PROPERTY_LITERAL(name, Suffix, text, placed) \
    NGINX_ROW(                                             \
        name, Suffix, NGINX_GLOBAL_IGNORING_APP(Suffix),   \
        [](const std::string&, const Host&) { return std::string(text); }, placed)
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format, placed) \
    NGINX_ROW(                                                \
        name, Suffix, Global##Suffix,                         \
        [](const std::string& app, const Host& host) { return logPathDefault(format, host.logRoot, app); }, placed)
#define NGINX_PROPERTY_PAGES(name, Suffix, format, factor, placed) \
    NGINX_ROW(                                                     \
        name, Suffix, NGINX_GLOBAL_IGNORING_APP(Suffix),           \
        [](const std::string&, const Host& host) { return pageDefault(format, factor, host.pageSize); }, placed)
constexpr Property catalogue[] = {
#include "nginx-vhosts/properties.def"
};
#undef NGINX_ROW
#undef NGINX_GLOBAL_IGNORING_APP

}  // namespace

std::span<const Property> Catalogue() { return catalogue; }

const Property* FindProperty(std::string_view name) {
    // A linear search that ends at the first equal name; the pointer found leads into the static
    // table and stays valid.
    const Property* row = std::find_if(std::begin(catalogue), std::end(catalogue),
                                       [name](const Property& candidate) { return candidate.name == name; });
    return row == std::end(catalogue) ? nullptr : row;
}

}  // namespace nginx_vhosts
