// The output formats, from formats.def: their names, and which mode writes
// which.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace report {

enum class Format {
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description) id,
#include "formats.def"
#undef REPORT_FORMAT
};

inline constexpr std::array everyFormat{
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description) Format::id,
#include "formats.def"
#undef REPORT_FORMAT
};

inline constexpr std::size_t formatCount = everyFormat.size();

struct FormatInfo {
    Format format;
    std::string_view name;
    bool report;                   // the report writes it
    bool check;                    // the check writes it
    bool change;                   // a check in it takes --with and --without
    bool oneLevel;                 // it holds the platform or one app alone
    std::string_view description;  // what the help says after the name; may be empty
};

// Every format, in the order of formats.def.
std::span<const FormatInfo> Formats();

const FormatInfo& FormatOf(Format format);

// The format of that name, or nothing.
const FormatInfo* FindFormat(std::string_view name);

// The names of the formats that the report (check false) or the check
// writes, joined by separator.
std::string FormatNames(bool check, std::string_view separator);

// The names of the formats that pass the test, as a list in words: "a",
// "a or b", "a, b or c"; described, each followed by its description in
// parentheses when it has one.
std::string FormatList(bool (*wanted)(const FormatInfo&), bool described = false);

}  // namespace report
