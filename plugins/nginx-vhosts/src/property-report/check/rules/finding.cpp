/*
 * Builds findings and the pieces of their messages: quoted values of bounded length, joined text
 * and the name of a value's source.
 */
#include "check/rules/finding.h"

#include <numeric>

#include "common/quote.h"

namespace check {
namespace {

// Messages stay one short line however long the value.
constexpr std::size_t shownWhole = 200;
constexpr std::size_t shownPrefix = 64;

}  // namespace

void Add(Findings& findings, Rule rule, std::string message, std::optional<std::string> fix) {
    findings.push_back({rule, std::move(message), std::move(fix)});
}

std::string Shown(std::string_view text) {
    if (text.size() <= shownWhole) {
        return common::QuoteText(text);
    }
    // Whole characters are taken until at least 64 bytes are covered, so none is split: a
    // three-byte character starting at byte 63 moves the cut to 66. The loop needs every length to
    // be at least 1, and the size shown is that of the whole text.
    std::size_t cut = 0;
    while (cut < shownPrefix) {
        cut += common::FirstCharacterLength(text.substr(cut));
    }
    return common::QuoteText(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    joined.reserve(std::accumulate(pieces.begin(), pieces.end(), std::size_t{0},
                                   [](std::size_t size, std::string_view piece) { return size + piece.size(); }));
    for (const std::string_view piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

std::string_view SourceShown(nginx_vhosts::Source source, bool given) {
    return given ? "given" : nginx_vhosts::SourceName(source);
}

}  // namespace check
