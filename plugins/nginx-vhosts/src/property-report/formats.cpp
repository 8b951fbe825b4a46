/*
 * Turns the lines of formats.def into a constant table, then answers lookups by enum value or by
 * name and builds lists of names from it. The file is expanded twice here, each time with its own
 * REPORT_FORMAT: first to check each line, then to make its FormatInfo. The enum in the header
 * comes from the same lines, so a format's enum value is also its index in the table.
 */
#include "formats.h"

#include <algorithm>
#include <array>

namespace report {
namespace {

// The column's words as flags: a mode writes a format unless its opener is
// none.
constexpr bool writes(std::string_view opener) { return opener != "none"; }
constexpr bool either(std::string_view word, std::string_view one, std::string_view other) {
    return word == one || word == other;
}

// The table compares each word with one spelling only, so a misspelt "yes" would quietly count as
// no; this stops the build instead. A format that the check does not write must still say yes for
// change: a checkOpener of none together with takesChange no fails.
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description)   \
    static_assert(either(#takesChange, "yes", "no") && either(#levels, "any", "one") &&  \
                      (writes(#reportOpener) || writes(#checkOpener)) &&                 \
                      (writes(#checkOpener) || std::string_view(#takesChange) == "yes"), \
                  "formats.def: the line of " #id " needs change yes or no, levels any or one, and a writer");
#include "formats.def"
#undef REPORT_FORMAT

constexpr std::array formats{
#define REPORT_FORMAT(id, reportOpener, checkOpener, takesChange, levels, description) \
    FormatInfo{Format::id,                                                             \
               #id,                                                                    \
               writes(#reportOpener),                                                  \
               writes(#checkOpener),                                                   \
               std::string_view(#takesChange) == "yes",                                \
               std::string_view(#levels) == "one",                                     \
               description},
#include "formats.def"
#undef REPORT_FORMAT
};

}  // namespace

std::span<const FormatInfo> Formats() { return formats; }

// The value is used as an index without a bounds check, so it must be one of the enumerators.
const FormatInfo& FormatOf(Format format) { return formats[static_cast<std::size_t>(format)]; }

// The result points into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const FormatInfo* FindFormat(std::string_view name) {
    const auto* found =
        std::find_if(formats.begin(), formats.end(), [name](const FormatInfo& format) { return format.name == name; });
    return found == formats.end() ? nullptr : found;
}

std::string FormatNames(bool check, std::string_view separator) {
    std::string names;
    for (const FormatInfo& format : formats) {
        if (check ? format.check : format.report) {
            names += names.empty() ? "" : separator;
            names += format.name;
        }
    }
    return names;
}

std::string FormatList(bool (*wanted)(const FormatInfo&), bool described) {
    std::string list;
    // Holds the latest match back until it is known whether another follows, since the last one is
    // joined by " or ". For a, b, c the list grows to "a", then "a, b", and ends as "a, b or c"; a
    // single match leaves the list empty and gets no joiner, and no match gives an empty string.
    std::string pending;
    for (const FormatInfo& format : formats) {
        if (!wanted(format)) {
            continue;
        }
        if (!pending.empty()) {
            list += list.empty() ? "" : ", ";
            list += pending;
        }
        pending = format.name;
        if (described && !format.description.empty()) {
            pending += " (";
            pending += format.description;
            pending += ")";
        }
    }
    if (!list.empty()) {
        list += " or ";
    }
    list += pending;
    return list;
}

}  // namespace report
