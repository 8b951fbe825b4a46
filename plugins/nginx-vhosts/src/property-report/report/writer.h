// The seam between the report's walk over the levels and its formats: the
// writer of the format asked for, chosen here alone, takes the rows of each
// level as they are read, one level after another. The output leaves level
// by level (and sooner when a level is large), so that memory holds one
// value at a time, not the report.
//
// A new format: a file in this folder with its writer and the function
// that opens it (see row_writer.h), and its line in formats.def.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level.h"
#include "nginx-vhosts/origin.h"
#include "options.h"
#include "report/row_writer.h"

namespace report {

struct Writer {
    std::unique_ptr<RowWriter> format;
    bool firstLevel = true;
    bool firstRow = true;
};

// The writer of the format that the request asks for, its opening written:
// for the platform level, or for the apps named.
Writer OpenWriter(const Request& request, const std::vector<std::string>& apps);

void BeginLevel(Writer& writer, const Level& level);
void WriteRow(Writer& writer, const Level& level, std::string_view property, const nginx_vhosts::Origin& origin);
void EndLevel(Writer& writer, const Level& level);

// The closing written and every byte handed on. Returns false when a row
// was left out, since no line of the format can hold its value: each is
// then said on standard error.
bool CloseWriter(Writer& writer);

}  // namespace report
