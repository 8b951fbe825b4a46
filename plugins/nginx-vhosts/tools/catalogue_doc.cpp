// Prints the property catalogue as documentation, so that no hand-written
// list of properties can drift from the code. Usage: catalogue-doc markdown
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Entry {
    std::string_view name;
    std::string_view kind;
    std::string defaultText;  // as the documentation shows it
};

// A %s or %d placeholder shown as the words it stands for.
std::string describe(std::string_view format, std::string_view first, std::string_view second) {
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            out.append(used++ == 0 ? first : second);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

std::string pages(std::string_view format, int factor) {
    const std::string example = describe(format, std::to_string(4 * factor), "");
    const std::string what = factor == 1 ? "the page size in KiB" : "twice the page size in KiB";
    return "`" + example + "` with 4 KiB pages; " + what;
}

// Made on demand rather than as a static table, since its texts are built.
std::vector<Entry> catalogue() {
    return {
#define NGINX_PROPERTY_NONE(name, Suffix) {name, "none", "empty"},
#define NGINX_PROPERTY_LITERAL(name, Suffix, text) {name, "literal", std::string("`") + (text) + "`"},
#define NGINX_PROPERTY_LOG_PATH(name, Suffix, format) \
    {name, "derived", "`" + describe(format, "LOGROOT", "APP") + "`"},
#define NGINX_PROPERTY_PAGES(name, Suffix, format, factor) {name, "derived", pages(format, factor)},
#include "nginx-vhosts/properties.def"
    };
}

// Whole output in one piece; a short write is an error for a build tool.
bool print(const std::string& text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

bool printMarkdown() {
    std::string table = "| Property | Kind | Platform-wide default |\n|---|---|---|\n";
    for (const Entry& entry : catalogue()) {
        table.append("| `").append(entry.name).append("` | ").append(entry.kind).append(" | ");
        table.append(entry.defaultText).append(" |\n");
    }
    return print(table);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "markdown") {
        return printMarkdown() && std::fflush(stdout) == 0 ? 0 : 1;
    }
    (void)std::fputs("usage: catalogue-doc markdown\n", stderr);
    return 2;
}
