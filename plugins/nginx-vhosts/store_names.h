// Where the nginx library keeps its values in the property store, private
// to the library.
#pragma once

namespace nginx_vhosts {

// Literals rather than std::string objects: nothing to construct before main.
inline constexpr char pluginName[] = "nginx";
inline constexpr char globalApp[] = "--global";

}  // namespace nginx_vhosts
