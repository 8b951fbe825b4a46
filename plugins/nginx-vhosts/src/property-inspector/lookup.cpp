#include "lookup.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "nginx-vhosts/nginx_vhosts.h"

namespace inspector {
namespace {

using Accessor = std::string (*)(const std::string& app);

struct Row {
    std::string_view name;
    Accessor app;
    Accessor global;
    Accessor computed;
};

// Global accessors take the app name only where their default is made from
// it; the others ignore it.
#define NGINX_PROPERTY(name, Suffix)                                                                     \
    {name, nginx_vhosts::App##Suffix, [](const std::string&) { return nginx_vhosts::Global##Suffix(); }, \
     nginx_vhosts::Computed##Suffix},
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format) \
    {name, nginx_vhosts::App##Suffix, nginx_vhosts::Global##Suffix, nginx_vhosts::Computed##Suffix},
constexpr Row catalogue[] = {
#include "nginx-vhosts/properties.def"
};

// Whole-string, case-sensitive comparison; nothing is trimmed.
const Row* findRow(std::string_view property) {
    const Row* row = std::find_if(std::begin(catalogue), std::end(catalogue),
                                  [property](const Row& candidate) { return candidate.name == property; });
    return row == std::end(catalogue) ? nullptr : row;
}

std::string lookUp(const std::string& app, std::string_view property, Accessor Row::*accessor) {
    const Row* row = findRow(property);
    return row == nullptr ? std::string() : (row->*accessor)(app);
}

}  // namespace

std::string appValue(const std::string& app, std::string_view property) { return lookUp(app, property, &Row::app); }

std::string globalValue(const std::string& app, std::string_view property) {
    return lookUp(app, property, &Row::global);
}

std::string computedValue(const std::string& app, std::string_view property) {
    return lookUp(app, property, &Row::computed);
}

}  // namespace inspector
