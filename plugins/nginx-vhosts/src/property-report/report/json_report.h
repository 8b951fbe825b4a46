// The report as one JSON document (RFC 8259, UTF-8), written row by row;
// byte strings as json_bytes.h writes them.
#pragma once

#include <string_view>

#include "common/output.h"
#include "level.h"
#include "nginx-vhosts/origin.h"

namespace report {

// The text before the first level: the platform level or the app list.
std::string_view JsonOpening(bool platform);

// A level's opening; first says whether it is the first app.
void AppendJsonLevelStart(common::OutputBuffer& out, const Level& level, bool first);

// One property of the level; first says whether it is the level's first.
void AppendJsonRow(common::OutputBuffer& out, const Level& level, std::string_view property,
                   const nginx_vhosts::Origin& origin, bool first);

// A level's closing; empty says whether it had no rows.
void AppendJsonLevelEnd(common::OutputBuffer& out, const Level& level, bool empty);

// The text after the last level, ending in a line feed.
std::string_view JsonClosing(bool platform);

}  // namespace report
