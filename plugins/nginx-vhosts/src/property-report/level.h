// One part of a report: the platform level, or one app.
#pragma once

#include <string_view>

namespace report {

struct Level {
    bool platform = false;
    std::string_view app;  // empty for the platform level
};

}  // namespace report
