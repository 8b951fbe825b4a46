// Lookups in all three modes over a small property store made from the
// input (files, empty files, directories, links, FIFOs, devices), checked
// against the rules of the store: an absent property gives the default, a
// present one its bytes, an unreadable one (anything but a regular file
// among them) the empty value. The one-pass read of a level must agree
// with reading each property on its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <optional>
#include <vector>

#include "common/properties.h"
#include "fuzz_support.h"
#include "lookup.h"

namespace {

using fuzz_support::check;

// Reads the input from the front; zeros once it runs out.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t next() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
    std::string bytes(std::size_t count) {
        std::string out;
        // Unlike next, this adds no zeros: the result is shorter than asked for when the input
        // runs out.
        while (count-- > 0 && size > 0) {
            out.push_back(static_cast<char>(next()));
        }
        return out;
    }
};

// The last enumerator is the number of kinds and serves as the modulus when one is drawn, so new
// kinds go before it. Absent is 0, which is what an exhausted input gives.
enum class Kind { absent, file, empty, directory, dangling, link, loop, fifo, device, count };
enum class Outcome { absent, bytes, unreadable };

struct Level {
    Kind kind;
    std::string content;
    // The outcome is that of following the links: a dangling one leads nowhere and counts as
    // absent, while a loop cannot be resolved and falls under the default with directories, FIFOs
    // and devices.
    Outcome outcome() const {
        switch (kind) {
            case Kind::absent:
            case Kind::dangling: return Outcome::absent;
            case Kind::file:
            case Kind::empty:
            case Kind::link: return Outcome::bytes;
            default: return Outcome::unreadable;
        }
    }
};

void writeFile(const std::filesystem::path& path, const std::string& content) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0);
    check(write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()));
    close(fd);
}

void make(const std::filesystem::path& dir, const std::string& property, const Level& level) {
    const std::filesystem::path path = dir / property;
    switch (level.kind) {
        case Kind::file: writeFile(path, level.content); break;
        case Kind::empty: writeFile(path, ""); break;
        case Kind::directory: std::filesystem::create_directory(path); break;
        case Kind::dangling: std::filesystem::create_symlink(dir / "nothing-here", path); break;
        // The target lies beside the link under a longer name, so it does not clash with a
        // property.
        case Kind::link:
            writeFile(dir / (property + ".target"), level.content);
            std::filesystem::create_symlink(dir / (property + ".target"), path);
            break;
        // Two links that point at each other, so resolving either fails with ELOOP, not with
        // ENOENT.
        case Kind::loop:
            std::filesystem::create_symlink(dir / (property + ".loop"), path);
            std::filesystem::create_symlink(path, dir / (property + ".loop"));
            break;
        // No writer ever opens this FIFO: a lookup that opened it in blocking mode would hang
        // here.
        case Kind::fifo: check(mkfifo(path.c_str(), 0644) == 0); break;
        case Kind::device: std::filesystem::create_symlink("/dev/null", path); break;
        default: break;
    }
}

std::string expected(const Level& level, const std::string& fallback) {
    switch (level.outcome()) {
        case Outcome::absent: return fallback;
        // An empty file may still have content drawn for it, which make does not write, so the
        // content is ignored here.
        case Outcome::bytes: return level.kind == Kind::empty ? std::string() : level.content;
        case Outcome::unreadable: break;
    }
    // Unreadable gives the empty value, not the fallback: the fallback is for absent properties
    // alone.
    return {};
}

std::string pageDefault() {
    // With pages of 4096 bytes this is "8 4k".
    return "8 " + std::to_string(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024) + "k";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input{data, size};
    const struct {
        const char* name;
        std::string platformDefault;
    } properties[] = {{"hsts", "true"}, {"x-forwarded-ssl", ""}, {"proxy-buffers", pageDefault()}};
    // "web" stands twice to be drawn more often. "--global" names the platform's own level, and
    // the last four are not plain directory names.
    const std::string apps[] = {"web", "web", "--global", ".", "..", "../web", "web/x"};
    const std::string app = apps[input.next() % std::size(apps)];
    const bool appDirIsAFile = input.next() % 5 == 0;

    char pattern[] = "/tmp/fuzz-store-XXXXXX";
    // mkdtemp writes the chosen name into the pattern, which is why that is an array and not a
    // literal. Each run gets a fresh root.
    check(mkdtemp(pattern) != nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path plugin = root / "config" / "nginx";
    std::filesystem::create_directories(plugin / "--global");
    if (appDirIsAFile) {
        writeFile(plugin / "web", "not a directory");
    } else {
        std::filesystem::create_directories(plugin / "web");
    }
    check(setenv("ZUVRA_LIB_ROOT", root.c_str(), 1) == 0);

    // Warnings go to a sink while the lookups run.
    const int savedErr = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (const auto& property : properties) {
        // Braced initialisers are evaluated left to right, so the input is used in a fixed order:
        // a byte for the kind, one for the length, then up to 7 bytes of content.
        Level own{static_cast<Kind>(input.next() % static_cast<int>(Kind::count)), input.bytes(input.next() % 8)};
        const Level platform{static_cast<Kind>(input.next() % static_cast<int>(Kind::count)),
                             input.bytes(input.next() % 8)};
        if (!appDirIsAFile) {
            make(plugin / "web", property.name, own);
        } else {
            own = Level{Kind::directory, ""};  // unreadable: a file is on the way
        }
        make(plugin / "--global", property.name, platform);

        // Such a name must give the empty value whatever the tree holds, even if joining it to the
        // path would reach a real directory.
        const bool outsideContract = app == "." || app == ".." || app.find('/') != std::string::npos;
        std::string appExpected;
        if (outsideContract) {
            appExpected = "";
        } else if (app == "--global") {
            appExpected = expected(platform, "");
        } else {
            // The fallback is empty because the app's own value does not include the platform
            // default; absent and unreadable therefore look the same here.
            appExpected = expected(own, "");
        }
        const std::string globalExpected = expected(platform, property.platformDefault);
        // An empty app value, whether stored, absent or unreadable, gives way to the global one.
        const std::string computedExpected = appExpected.empty() ? globalExpected : appExpected;

        // The results are gathered first and compared only after standard error is back, so a
        // failed comparison is not reported into the sink.
        dup2(sink, STDERR_FILENO);
        const std::string appGot = inspector::appValue(app, property.name);
        const std::string globalGot = inspector::globalValue(app, property.name);
        const std::string computedGot = inspector::computedValue(app, property.name);
        dup2(savedErr, STDERR_FILENO);
        check(appGot == appExpected);
        check(globalGot == globalExpected);
        check(computedGot == computedExpected);
    }
    // The one-pass read of the app's level gives what separate reads give.
    {
        std::vector<std::string_view> names(std::size(properties));
        std::transform(std::begin(properties), std::end(properties), names.begin(),
                       [](const auto& property) { return std::string_view(property.name); });
        std::vector<std::optional<std::string>> separate(names.size());
        std::vector<std::optional<std::string>> together(names.size());
        dup2(sink, STDERR_FILENO);
        std::transform(names.begin(), names.end(), separate.begin(),
                       [&](std::string_view name) { return common::PropertyRead("nginx", app, name); });
        common::PropertyReadEach("nginx", app, names, [&](std::size_t i, common::StoredValue stored) {
            check((stored.bytes && stored.bytes->empty()) || stored.unreadable.empty());  // a reason only for a failure
            // Stored by index, so the comparison does not depend on the order in which the values
            // are handed over.
            together[i] = std::move(stored.bytes);
        });
        dup2(savedErr, STDERR_FILENO);
        // Comparing optionals keeps an absent property apart from one with an empty value, which
        // the plain strings above cannot do.
        check(separate == together);
    }
    close(sink);
    close(savedErr);
    std::error_code ignored;
    // The overload with an error code does not throw if removing the tree fails.
    std::filesystem::remove_all(root, ignored);
    return 0;
}
