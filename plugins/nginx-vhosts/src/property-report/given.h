// A change to the store given on the command line, which the check judges
// before it is stored: values for properties (--with) or removed
// (--without), at the run's level.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "nginx-vhosts/catalogue.h"

namespace check {

struct Change {
    const nginx_vhosts::Property* property = nullptr;
    std::optional<std::string> value;  // nothing: removed
};

using Changes = std::span<const Change>;

}  // namespace check
