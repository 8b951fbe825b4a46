// The check of one level (the platform, or one app): each value judged
// where the template puts it, once, at the level where it is stored, and
// the rules between the proxy buffer values.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "judges.h"
#include "nginx-vhosts/origin.h"

namespace check {

struct Problem {
    std::optional<std::string_view> app;  // nothing at the platform level
    std::string_view property;
    nginx_vhosts::Source source;
    std::string value;
    Severity severity;
    std::string message;
};

// What one level holds while its values come in one by one: the values
// that other judgements need, and the problems found, in property order.
struct LevelCheck {
    bool platform = false;
    std::string_view app;
    std::size_t checked = 0;  // values judged
    std::vector<std::pair<std::size_t, Problem>> problems;
    // Kept for the judgements that need more than one value.
    struct Kept {
        std::size_t index = 0;
        std::string value;
        nginx_vhosts::Source source = nginx_vhosts::Source::platformDefault;
        bool seen = false;
    };
    Kept accessLogPath, accessLogFormat, bufferSize, buffers, busyBuffersSize;
};

LevelCheck StartLevel(bool platform, std::string_view app);

// Judges the property's value at this level, when it belongs to it: at the
// platform level every value; at an app's, the app's own values and the
// defaults made from its name.
void CheckValue(LevelCheck& level, std::size_t index, const nginx_vhosts::Property& property,
                const nginx_vhosts::Origin& origin, const Context& context);

// Judges what needed the whole level, and hands over its problems in the
// order of the properties.
void FinishLevel(LevelCheck& level, const Context& context, const std::function<void(const Problem&)>& report);

}  // namespace check
