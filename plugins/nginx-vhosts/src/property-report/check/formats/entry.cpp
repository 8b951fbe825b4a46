/*
 * Derives from one Problem the pieces that the output formats share: its file or place, the line
 * and the text before it, and strings fit to print. File and place follow the same order, an
 * explicit file first and then the property's own file, but ProblemFile gives nothing where
 * ProblemPlace still names a path. Line and preceding text both rest on the byte offset in the
 * stored value, and both fall back to the whole value when that offset is absent or out of range.
 */
#include "check/formats/entry.h"

#include <algorithm>
#include <string_view>

#include "common/quote.h"
#include "display.h"

namespace check {

std::string NamesShown(std::span<const std::string> names, std::size_t shown) {
    // The count is of all names, not of those shown: five names with shown at 3 give "5 apps: a,
    // b, c, ...".
    std::string out = std::to_string(names.size()) + (names.size() == 1 ? " app: " : " apps: ");
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += report::DisplayForm(names[i]);
    }
    if (names.size() > shown) {
        out += ", ...";
    }
    return out;
}

bool Blocking(const Problem& problem) { return !problem.property && Info(problem.rule).severity == Severity::error; }

namespace {

// The file of the entry's property at the level whose value it is.
std::string valueFile(const Problem& problem) {
    // An entry without an app belongs to the platform, so it gets the global file whatever its
    // source says. The property must be set, as it is dereferenced here.
    const bool global = (problem.source && *problem.source == nginx_vhosts::Source::global) || !problem.app;
    return nginx_vhosts::PropertyFilePath(global ? "--global" : *problem.app, *problem.property);
}

}  // namespace

std::optional<std::string> ProblemFile(const Problem& problem) {
    if (problem.file) {
        return problem.file;
    }
    // A file holds the value only if it was read from an app or global level. A given value or a
    // platform default names a property too, but lies in no file.
    const bool stored = problem.property && problem.source && !problem.given &&
                        *problem.source != nginx_vhosts::Source::platformDefault;
    if (!stored) {
        return std::nullopt;
    }
    return valueFile(problem);
}

std::string ProblemPlace(const Problem& problem) {
    if (problem.file) {
        return *problem.file;
    }
    // Unlike in ProblemFile, the source is not asked about, so a default also gets the path where
    // it would be stored.
    if (problem.property) {
        return valueFile(problem);
    }
    return problem.place.value_or(std::string());
}

std::string_view TextBeforeProblem(const Problem& problem) {
    // An offset equal to the size is out of range as well, as no byte lies there.
    if (!problem.at || !problem.value || *problem.at >= problem.value->size()) {
        return {};
    }
    const std::string_view before = problem.value->substr(0, *problem.at);
    const std::size_t lineStart = before.rfind('\n');
    // For "ab\ncd" with the problem at byte 4, before is "ab\nc" and the result "c"; ProblemLine
    // counts one newline there and gives 2.
    return lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
}

std::size_t ProblemLine(const Problem& problem) {
    if (!problem.at || !problem.value || *problem.at >= problem.value->size()) {
        return 1;
    }
    const std::string_view before = problem.value->substr(0, *problem.at);
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

std::string ValidUtf8(std::string_view bytes) {
    if (common::IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    while (!bytes.empty()) {
        const std::size_t length = common::FirstCharacterLength(bytes);
        // One-byte characters in UTF-8 end at 0x7F, so a single byte of 0x80 or more is no
        // character. Each such byte is replaced on its own: "a", 0xFF, "b" becomes "a", U+FFFD,
        // "b".
        const bool stray = length == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80U;
        out.append(stray ? std::string_view("\xEF\xBF\xBD") : bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return out;
}

}  // namespace check
