// What one part of a report holds: the platform level, or one app, with
// one row per property. Each output format renders the same sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nginx-vhosts/origin.h"

namespace report {

struct Row {
    std::string_view property;
    nginx_vhosts::Origin origin;
};

struct Section {
    bool platform = false;
    std::string_view app;  // empty for the platform level
    std::vector<Row> rows;
};

}  // namespace report
