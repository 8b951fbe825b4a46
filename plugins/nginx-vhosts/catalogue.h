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
// Where the host is looked at for OpenResty.
inline constexpr char openRestyPath[] = "/usr/bin/openresty";

struct Host {
    std::string logRoot;
    std::size_t pageSize = 0;
    // Why the look for OpenResty failed, when it failed for another reason
    // than that it is not there: logRoot is then the one without it.
    std::string_view openRestyUnknown;
    // OpenResty is installed: the nginx this host runs is it.
    bool openResty = false;
};

// The platform-wide default for an app, made from a host probed before.
using HostDefault = std::string (*)(const std::string& app, const Host& host);

// The kind of value that the platform's nginx template needs where it puts
// a property's value.
enum class PlaceKind {
    offset,           // an nginx offset: digits, then k, m or g
    size,             // an nginx size: digits, then k or m
    buffers,          // a number and a size
    flag,             // on or off
    time,             // an nginx time, held in milliseconds
    header,           // a header value of proxy_set_header
    optionalHeader,   // the same, left out when empty
    listenIPv4,       // the address of a listen directive, or empty for none
    listenIPv6,       // the address of a listen directive, in brackets
    accessLogPath,    // the path of access_log
    accessLogFormat,  // the format name of access_log, or empty for the default
    errorLog,         // the argument of error_log
    hstsMaxAge,       // delta-seconds inside a quoted header value
    boolean,          // true or false, read by the platform itself
    sigilPath,        // a relative path inside the app's repository
};

struct Placement {
    PlaceKind kind;
    std::string_view where;  // the template's text, VALUE standing for the value
};

struct Property {
    std::string_view name;
    Accessor app;
    Accessor global;
    Accessor computed;
    Accessor platformDefault;  // probes the host on every call
    HostDefault hostDefault;
    Placement placement;
};

// The number of rows, for what is sized by it at compile time.
inline constexpr std::size_t catalogueSize = 0
#define NGINX_PROPERTY(name, Suffix) +1  // NOLINT(bugprone-macro-parentheses): a term of the sum
#include "nginx-vhosts/properties.def"
    ;

// The 22 rows in declaration order.
std::span<const Property> Catalogue();

// The row of the name, compared as whole bytes (case-sensitive, nothing
// trimmed); nullptr outside the catalogue.
const Property* FindProperty(std::string_view name);

}  // namespace nginx_vhosts
