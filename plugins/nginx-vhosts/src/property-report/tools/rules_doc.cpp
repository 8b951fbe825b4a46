// Prints the check's rule catalogue as documentation, so that no list of
// rules can drift from the code.
//
//   rules-doc man     the RULES section of property-report(1) (roff)
//   rules-doc codes   the codes, one per line, for the completions
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "check/rules/rules.h"
#include "common/quote.h"

namespace {

// Text for roff: backslashes doubled, a leading dot or quote kept from
// being read as a request, hyphens as hyphens.
std::string roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// The pieces joined (operator+ on a literal trips a false warning of g++ 12).
std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (const std::string_view piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

std::string man() {
    std::string out;
    for (const check::RuleInfo& rule : check::Rules()) {
        out += cat({".TP\n.B ", rule.code, "\n(", check::StatusName(rule), ") ", roff(rule.title), ".\n",
                    roff(rule.explanation), "\n"});
        switch (rule.exampleKind) {
            case check::ExampleKind::value:
                out += cat({".br\nExample: ", roff(rule.property), " ", roff(common::QuoteText(rule.bad))});
                out +=
                    rule.fix.empty() ? std::string(".\n") : cat({"; fix: ", roff(common::QuoteText(rule.fix)), ".\n"});
                break;
            case check::ExampleKind::values: {
                std::string lines(rule.bad);
                std::replace(lines.begin(), lines.end(), '\n', ',');
                std::string shown;
                for (std::size_t start = 0; start <= lines.size();) {
                    const std::size_t comma = std::min(lines.find(',', start), lines.size());
                    const std::string_view item = std::string_view(lines).substr(start, comma - start);
                    const std::size_t equals = item.find('=');
                    shown += cat({shown.empty() ? "" : ", ", roff(item.substr(0, equals)), " ",
                                  roff(common::QuoteText(item.substr(equals + 1)))});
                    start = comma + 1;
                }
                out += cat({".br\nExample, read together: ", shown, ".\n"});
                break;
            }
            case check::ExampleKind::described:
                out += cat({".br\nExample: ", roff(rule.property), " holding ", roff(rule.bad), ".\n"});
                break;
            case check::ExampleKind::store:
            case check::ExampleKind::confirm: out += cat({".br\nExample: ", roff(rule.bad), ".\n"}); break;
            case check::ExampleKind::retired: out += cat({".br\nRetired: ", roff(rule.bad), ".\n"}); break;
        }
    }
    return out;
}

std::string codes() {
    std::string out;
    for (const check::RuleInfo& rule : check::Rules()) {
        out += cat({rule.code, "\n"});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    const std::string text = mode == "man" ? man() : mode == "codes" ? codes() : std::string();
    if (text.empty()) {
        (void)std::fputs("usage: rules-doc man|codes\n", stderr);
        return 2;
    }
    return std::fputs(text.c_str(), stdout) < 0 ? 1 : 0;
}
