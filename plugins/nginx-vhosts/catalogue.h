// The property catalogue as rows: each property's name with its accessors,
// for commands that choose a property by name.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace nginx_vhosts {

// Every accessor of a row takes the app name. Global accessors whose
// default is not made from it ignore it.
using Accessor = std::string (*)(const std::string& app);

// What the derived defaults are made from: the log root (from the OpenResty
// probe) and the memory page size.
struct Host {
    std::string logRoot;
    std::size_t pageSize = 0;
};

// The platform-wide default for an app, made from a host probed before.
using HostDefault = std::string (*)(const std::string& app, const Host& host);

struct Property {
    std::string_view name;
    Accessor app;
    Accessor global;
    Accessor computed;
    Accessor platformDefault;  // probes the host on every call
    HostDefault hostDefault;
};

// The 22 rows in declaration order.
std::span<const Property> Catalogue();

// The row of the name, compared as whole bytes (case-sensitive, nothing
// trimmed); nullptr outside the catalogue.
const Property* FindProperty(std::string_view name);

}  // namespace nginx_vhosts
