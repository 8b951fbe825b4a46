// The nginx properties of the platform: for each property of the catalogue
// an app accessor (the app's stored value), a global accessor (the
// platform-wide value or its default) and a computed accessor (the app's
// value when it is non-empty, else the global one); and the default that
// the global accessor falls back to, as this host derives it.
#pragma once

#include <string>

namespace nginx_vhosts {

#define NGINX_PROPERTY(name, Suffix)                      \
    std::string App##Suffix(const std::string& app);      \
    std::string Computed##Suffix(const std::string& app); \
    std::string Default##Suffix(const std::string& app);
#include "nginx-vhosts/properties.def"

// Log-path defaults are formed from the app name; the others take none (the
// default accessors take it alike, and only those of log paths use it).
#define NGINX_PROPERTY(name, Suffix) std::string Global##Suffix();
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format, placed) std::string Global##Suffix(const std::string& app);
#include "nginx-vhosts/properties.def"

}  // namespace nginx_vhosts
