// The names of the formats of the table that pass a test, as the usage
// errors list them ("a, b or c"), written out here so that the options'
// own list is checked against the table.
#pragma once

#include <string>
#include <vector>

#include "formats.h"

namespace report_test {

template <typename Wanted>
std::string formatsInWords(Wanted wanted) {
    std::vector<std::string> names;
    for (const report::FormatInfo& format : report::Formats()) {
        if (wanted(format)) {
            names.emplace_back(format.name);
        }
    }
    std::string words;
    for (std::size_t i = 0; i < names.size(); ++i) {
        words += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return words;
}

inline std::string everyFormatInWords() {
    return formatsInWords([](const report::FormatInfo&) { return true; });
}

}  // namespace report_test
