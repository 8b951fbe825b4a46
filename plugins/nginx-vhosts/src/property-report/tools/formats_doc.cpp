// Prints the table of formats as documentation, so that no list of formats
// can drift from the code.
//
//   formats-doc names           every format, one per line, for the completions
//   formats-doc modes           every format and the modes that write it, for the tests
//   formats-doc report-synopsis the report's formats for the manual's synopsis (roff)
//   formats-doc check-synopsis  the check's
//   formats-doc check-option    what the manual's --check says of its formats (roff)
//   formats-doc format-option   the first sentence of the manual's --format (roff)
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats.h"

namespace {

using report::FormatInfo;

std::vector<const FormatInfo*> those(bool (*wanted)(const FormatInfo&)) {
    std::vector<const FormatInfo*> chosen;
    for (const FormatInfo& format : report::Formats()) {
        if (wanted(format)) {
            chosen.push_back(&format);
        }
    }
    return chosen;
}

// The names in bold as a list in words, "a, b or c", then ending; the
// default one says so.
std::string roffList(const std::vector<const FormatInfo*>& formats, std::string_view ending) {
    std::string out;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const bool last = i + 1 == formats.size();
        const bool beforeLast = i + 2 == formats.size();
        const std::string name(formats[i]->name);
        const std::string after = formats[i] == &report::Formats().front() ? " (the default)" : "";
        const std::string punctuation = last ? std::string(ending) : beforeLast ? "" : ",";
        if (after.empty() && punctuation.empty()) {
            out.append(".B ").append(name).append("\n");
        } else {
            out.append(".BR ").append(name).append(" \"").append(after).append(punctuation).append("\"\n");
        }
        if (beforeLast) {
            out += "or\n";
        }
    }
    return out;
}

std::string synopsis(bool check) { return report::FormatNames(check, " | ") + "\n"; }

bool any(const FormatInfo&) { return true; }
bool checkWrites(const FormatInfo& format) { return format.check; }
bool checkWritesNot(const FormatInfo& format) { return !format.check; }
bool reportWrites(const FormatInfo& format) { return format.report; }
bool checkAlone(const FormatInfo& format) { return format.check && !format.report; }

std::string checkOption() {
    std::string out = "With\n.B \\-\\-format\n" + roffList(those(checkWrites), ";");
    const std::vector<const FormatInfo*> not_written = those(checkWritesNot);
    if (not_written.empty()) {
        return out;
    }
    return out + "not with\n" + roffList(not_written, ".");
}

std::string formatOption() {
    const std::vector<const FormatInfo*> alone = those(checkAlone);
    std::string out = "One of\n" + roffList(those(reportWrites), alone.empty() ? "." : ";");
    if (!alone.empty()) {
        out += "with\n.B \\-\\-check\nalso\n" + roffList(alone, "");
        out += "(see\n.BR CHECK ).\n";
    }
    return out;
}

std::string names() {
    std::string out;
    for (const FormatInfo* format : those(any)) {
        out += std::string(format->name) + "\n";
    }
    return out;
}

std::string modes() {
    std::string out;
    for (const FormatInfo* format : those(any)) {
        out += std::string(format->name) + (format->report ? " report" : "") + (format->check ? " check" : "") + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    const std::string text = mode == "names"             ? names()
                             : mode == "modes"           ? modes()
                             : mode == "report-synopsis" ? synopsis(false)
                             : mode == "check-synopsis"  ? synopsis(true)
                             : mode == "check-option"    ? checkOption()
                             : mode == "format-option"   ? formatOption()
                                                         : std::string();
    if (text.empty()) {
        (void)std::fputs("usage: formats-doc names|modes|report-synopsis|check-synopsis|check-option|format-option\n",
                         stderr);
        return 2;
    }
    return std::fputs(text.c_str(), stdout) < 0 ? 1 : 0;
}
