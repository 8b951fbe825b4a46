/*
 * Turns a property name into a value by finding the name's catalogue row and calling one of the
 * row's accessors with the app name. The public functions differ only in the member pointer they
 * pass to the shared lookup.
 */
#include "lookup.h"

#include "nginx-vhosts/catalogue.h"

namespace inspector {
namespace {

using nginx_vhosts::Accessor;
using nginx_vhosts::Property;

std::string lookUp(const std::string& app, std::string_view property, Accessor Property::*accessor) {
    const Property* row = nginx_vhosts::FindProperty(property);
    return row == nullptr ? std::string() : (row->*accessor)(app);
}

}  // namespace

std::string appValue(const std::string& app, std::string_view property) {
    return lookUp(app, property, &Property::app);
}

std::string globalValue(const std::string& app, std::string_view property) {
    return lookUp(app, property, &Property::global);
}

std::string computedValue(const std::string& app, std::string_view property) {
    return lookUp(app, property, &Property::computed);
}

}  // namespace inspector
