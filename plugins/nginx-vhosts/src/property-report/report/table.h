// The report as a table for people: a header, then one row per app and
// property with the app (for apps), the property, the source and the
// value, columns aligned and the value last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/output.h"
#include "level.h"
#include "nginx-vhosts/origin.h"

namespace report {

// The widths of the columns before the value, in terminal columns.
struct Columns {
    std::size_t app = 0;  // 0: no app column (the platform level)
    std::size_t property = 0;
    std::size_t source = 0;
};

// Wide enough for the headers, the apps' and properties' display forms and
// every source.
Columns MeasureColumns(bool platform, const std::vector<std::string>& apps,
                       const std::vector<std::string_view>& properties);

// In bold when coloured.
void AppendTextHeader(common::OutputBuffer& out, const Columns& columns, bool colored = false);

// One row; app is the app's display form (unused at the platform level).
void AppendTextRow(common::OutputBuffer& out, const Columns& columns, std::string_view app, std::string_view property,
                   const nginx_vhosts::Origin& origin);

}  // namespace report
