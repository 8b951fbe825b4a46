// The scratch configuration that the host's nginx is asked about: each
// level's values where the platform's template puts them, one server block
// per level, with every file that nginx writes (its pid, temp paths, logs)
// inside the scratch directory, and a map from its lines and files back to
// the level and property that made them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nginx-vhosts/catalogue.h"

namespace check {

// One level's values, as the platform's scripts receive them, in
// catalogue order.
struct LevelValues {
    std::optional<std::string> app;  // nothing for the platform level
    std::array<std::string, nginx_vhosts::catalogueSize> values;
};

// What made a part of the configuration: a level and, within it, one
// property; nothing for the scratch's own lines.
struct Owner {
    std::optional<std::size_t> level;
    std::optional<std::size_t> property;  // its place in the catalogue
};

struct Rendered {
    std::string text;
    std::vector<Owner> lines;                          // per line, the first at 0
    std::vector<std::pair<std::string, Owner>> files;  // the log files it names, as written
};

struct RenderOptions {
    std::string scratch;                  // the directory, no "/" at its end
    std::vector<std::string> modules;     // load_module lines
    std::vector<std::string> logFormats;  // the host's log_format statements
    // Listens as written; else on unix sockets in the scratch (no network
    // namespace could be had).
    bool listensAsWritten = true;
    // Run as root inside a user namespace of its own: the temp paths are
    // its own user's.
    bool userNamespace = false;
};

// Whether nginx reads the listen address as written, with no name to
// resolve: an IPv4 address, or an IPv6 one (inside the brackets), or none.
// A name goes to the loopback in the scratch: it stays the check's.
bool ListensWithoutName(std::string_view address, bool ipv6);

Rendered RenderConfiguration(std::span<const LevelValues> levels, std::span<const std::size_t> active,
                             const RenderOptions& options);

}  // namespace check
