// Prints the property catalogue as documentation, so that no hand-written
// list of properties can drift from the code.
//
//   catalogue-doc markdown   the README's property table
//   catalogue-doc man        the PROPERTIES section of the manual page (roff)
//   catalogue-doc names      the property names, one per line
//   catalogue-doc placement  where each value goes, for the check's section of the manual page
#include <cstdio>
#include <string>
#include <string_view>

#include "nginx-vhosts/host_probes.h"

namespace {

enum class Kind { none, literal, logPath, pages };

struct Entry {
    std::string_view name;
    Kind kind;
    std::string_view text;   // the literal default, or the format of a derived one
    int factor;              // of the page size, for Kind::pages
    std::string_view where;  // where the template puts the value
};

constexpr Entry catalogue[] = {
#define NGINX_PLACED(kind, where) where
#define NGINX_PROPERTY_NONE(name, Suffix, placed) {name, Kind::none, "", 0, placed},
#define NGINX_PROPERTY_LITERAL(name, Suffix, text, placed) {name, Kind::literal, text, 0, placed},
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format, placed) {name, Kind::logPath, format, 0, placed},
#define NGINX_PROPERTY_PAGES(name, Suffix, format, factor, placed) {name, Kind::pages, format, factor, placed},
#include "nginx-vhosts/properties.def"
};

std::string_view kindWord(Kind kind) {
    switch (kind) {
        case Kind::none: return "none";
        case Kind::literal: return "literal";
        case Kind::logPath:
        case Kind::pages: break;
    }
    return "derived";
}

std::string pageExample(const Entry& entry) {
    return nginx_vhosts::expandFormat(entry.text, {std::to_string(4 * entry.factor)});
}

std::string_view pageMeaning(const Entry& entry) {
    return entry.factor == 1 ? "the page size in KiB" : "twice the page size in KiB";
}

std::string markdown() {
    std::string out = "| Property | Kind | Platform-wide default |\n|---|---|---|\n";
    for (const Entry& entry : catalogue) {
        out.append("| `").append(entry.name).append("` | ").append(kindWord(entry.kind)).append(" | ");
        switch (entry.kind) {
            case Kind::none: out.append("empty"); break;
            case Kind::literal: out.append("`").append(entry.text).append("`"); break;
            case Kind::logPath:
                out.append("`").append(nginx_vhosts::expandFormat(entry.text, {"LOGROOT", "APP"})).append("`");
                break;
            case Kind::pages:
                out.append("`").append(pageExample(entry)).append("` with 4 KiB pages; ").append(pageMeaning(entry));
                break;
        }
        out.append(" |\n");
    }
    return out;
}

// Text for roff: a literal hyphen-minus is \-, a backslash \e.
std::string roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-') {
            out.append("\\-");
        } else if (c == '\\') {
            out.append("\\e");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string man() {
    std::string out;
    for (const Entry& entry : catalogue) {
        out.append(".TP\n.B ").append(roff(entry.name)).append("\n");
        switch (entry.kind) {
            case Kind::none: out.append("Default: empty.\n"); break;
            case Kind::literal: out.append("Default: \\fB").append(roff(entry.text)).append("\\fR.\n"); break;
            case Kind::logPath:
                out.append("Default: \\fB")
                    .append(nginx_vhosts::expandFormat(roff(entry.text), {"\\fILOGROOT\\fB", "\\fIAPP\\fB"}));
                out.append("\\fR.\n");
                break;
            case Kind::pages:
                out.append("Default: \\fB").append(roff(pageExample(entry))).append("\\fR with 4 KiB pages: ");
                out.append(pageMeaning(entry)).append(".\n");
                break;
        }
    }
    return out;
}

// The check's placement table: each property and where its value goes.
std::string placement() {
    std::string out;
    for (const Entry& entry : catalogue) {
        out.append(".TP\n.B ").append(roff(entry.name)).append("\n").append(roff(entry.where)).append("\n");
    }
    return out;
}

std::string names() {
    std::string out;
    for (const Entry& entry : catalogue) {
        out.append(entry.name).push_back('\n');
    }
    return out;
}

// Whole output in one piece; a short write is an error for a build tool.
int print(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view format = argc == 2 ? argv[1] : "";
    if (format == "markdown") {
        return print(markdown());
    }
    if (format == "man") {
        return print(man());
    }
    if (format == "names") {
        return print(names());
    }
    if (format == "placement") {
        return print(placement());
    }
    (void)std::fputs("usage: catalogue-doc markdown|man|names|placement\n", stderr);
    return 2;
}
