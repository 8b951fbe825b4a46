// One lookup per mode: the property name chooses the catalogue row, whose
// accessor for the mode gives the value. A name outside the catalogue gives
// the empty value without reading anything.
#pragma once

#include <string>
#include <string_view>

namespace inspector {

std::string appValue(const std::string& app, std::string_view property);
std::string globalValue(const std::string& app, std::string_view property);
std::string computedValue(const std::string& app, std::string_view property);

}  // namespace inspector
