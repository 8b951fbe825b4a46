// What the seam of the report's formats holds of a format: its writer
// behind one interface, opened by the function that formats.def names for
// it, over the buffer that the seam flushes level by level.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/output.h"
#include "level.h"
#include "nginx-vhosts/origin.h"
#include "options.h"

namespace report {

struct RowWriter {
    common::OutputBuffer out;
    bool platform = false;  // the report is of the platform level

    RowWriter() = default;
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;
    virtual ~RowWriter() = default;
    // A level begins; first says whether it is the report's first.
    virtual void Begin(const Level& level, bool first) = 0;
    // One row; first says whether it is the level's first.
    virtual void Row(const Level& level, std::string_view property, const nginx_vhosts::Origin& origin, bool first) = 0;
    // A level ends; empty says whether it had no rows.
    virtual void End(const Level& level, bool empty) = 0;
    // The closing written and every byte handed on. False when a row was
    // left out, since no line of the format can hold its value: each is
    // then said on standard error, after the output.
    virtual bool Close() = 0;
};

// Opens a format's writer, its opening appended, for the platform level or
// for the apps named.
using OpenRowWriter = std::unique_ptr<RowWriter> (*)(const Request& request, const std::vector<std::string>& apps);

}  // namespace report
