// The check of a change on any small store: the input fills the platform
// level and two apps with values (from a pool of good and bad ones, or its
// own bytes) and picks the run's level and a change. What --with and
// --without bring is what the check finds with the change stored, minus
// what it finds without it, counted by app, property and code; what they
// remove is the other difference; the status is 1 exactly when an error is
// brought. The three runs read three real stores in a scratch directory.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "check/run/run.h"
#include "fuzz_support.h"
#include "options.h"

namespace {

// The members of every rule between values, and two values judged alone.
const std::vector<std::pair<std::string, std::vector<std::string>>>& pools() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> values = {
        {"proxy-buffer-size", {"4k", "16k", "1g", "", "\n"}},
        {"proxy-buffers", {"8 4k", "4 8k", "1 4k", "8 0k"}},
        {"proxy-busy-buffers-size", {"8k", "16k", "32k", "abc"}},
        {"access-log-path", {"off", "/var/log/nginx/x.log", "syslog:server=127.0.0.1", "/var/log/nginx/$host.log"}},
        {"access-log-format", {"combined", "combined buffer=32k", "", "combined nope"}},
        {"hsts", {"true", "false", "yes"}},
        {"hsts-max-age", {"31536000", "0", "abc"}},
        {"hsts-preload", {"true", "false"}},
        {"proxy-buffering", {"on", "yes"}},
        {"x-forwarded-for-value", {"$remote_addr", "$http_x_forwarded_for", "a;b"}},
    };
    return values;
}

constexpr std::array<std::string_view, 3> levels{"--global", "web", "api"};

// Takes bytes from the front of the input; zeros once it is used up.
struct Input {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t byte() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
    std::string value() {
        const std::size_t length = std::min<std::size_t>(byte() % 16, size);
        std::string bytes(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
        return bytes;
    }
};

using Store = std::map<std::pair<std::string, std::string>, std::string>;

std::string scratch() {
    static const std::string root = [] {
        char pattern[] = "/tmp/fuzz-change-XXXXXX";
        fuzz_support::check(mkdtemp(pattern) != nullptr);
        return std::string(pattern);
    }();
    return root;
}

void writeStore(const std::string& root, const Store& store) {
    std::filesystem::remove_all(root);
    for (const std::string_view level : levels) {
        std::filesystem::create_directories(std::string(root).append("/config/nginx/").append(level));
    }
    for (const auto& [place, value] : store) {
        const std::string path =
            std::string(root).append("/config/nginx/").append(place.first).append("/").append(place.second);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        fuzz_support::check(fd >= 0);
        fuzz_support::check(::write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size()));
        close(fd);
    }
}

struct Run {
    int status;
    std::string out;
};

// The check run in this process against the store at root, its standard
// output caught in memory.
Run checkAt(const std::string& root, std::vector<std::string> args) {
    args.insert(args.begin(), "--check");
    std::vector<const char*> argv(args.size());
    std::transform(args.begin(), args.end(), argv.begin(), [](const std::string& arg) { return arg.c_str(); });
    const report::ParseResult parsed = report::parseArguments(static_cast<int>(argv.size()), argv.data());
    fuzz_support::check(parsed.status == report::ParseStatus::ok);
    setenv("ZUVRA_LIB_ROOT", root.c_str(), 1);
    const int memory = memfd_create("check", MFD_CLOEXEC);
    fuzz_support::check(memory >= 0);
    const int saved = dup(1);
    dup2(memory, 1);
    const int status = check::RunCheck(parsed.request);
    dup2(saved, 1);
    close(saved);
    Run run{status, {}};
    char buffer[4096];
    lseek(memory, 0, SEEK_SET);
    for (ssize_t got = read(memory, buffer, sizeof buffer); got > 0; got = read(memory, buffer, sizeof buffer)) {
        run.out.append(buffer, static_cast<std::size_t>(got));
    }
    close(memory);
    return run;
}

using Key = std::tuple<std::string, std::string, std::string>;

// A problem line, read.
struct Line {
    Key key;
    std::string source;
    bool error = false;
    std::string message;
};

struct Text {
    std::multiset<Key> problems;
    std::vector<Line> lines;
    bool error = false;
    std::string summary;
};

// Problem lines end in "[ZNnnn]"; the one other line is the summary. In a
// change's run, the entries of a whole level are shown as what the change
// is judged against, not as brought, and lines say how far a platform-wide
// change reaches.
Text readText(const std::string& out, bool change = false) {
    Text text;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        fuzz_support::check(end != std::string::npos);
        const std::string_view line(out.data() + start, end - start);
        start = end + 1;
        if (change && line.find(": taken by ") != std::string_view::npos &&
            line.find("; kept by ") != std::string_view::npos) {
            continue;
        }
        if (line.size() > 8 && line.substr(line.size() - 8, 3) == " [Z" && line.back() == ']') {
            const std::size_t first = line.find(' ');
            const std::size_t second = line.find(' ', first + 1);
            if (change && line.substr(first + 1, second - first - 1) == "-") {
                continue;
            }
            const Key key{std::string(line.substr(0, first)), std::string(line.substr(first + 1, second - first - 1)),
                          std::string(line.substr(line.size() - 6, 5))};
            text.problems.insert(key);
            const std::size_t colon = line.find(": ", second);
            const std::size_t said = line.find(": ", colon + 2);
            const bool error = line.substr(colon + 2, 5) == "error";
            text.lines.push_back({key, std::string(line.substr(second + 1, colon - second - 1)), error,
                                  std::string(line.substr(said + 2, line.size() - 8 - said - 2))});
            text.error = text.error || line.find(": error: ") != std::string_view::npos;
        } else {
            fuzz_support::check(text.summary.empty());
            text.summary = line;
        }
    }
    return text;
}

// The sources of the values that a rule between values names ("with
// NAME \"VALUE\" (SOURCE), ..."), for the property given.
std::vector<std::string> namedSources(const std::string& message, const std::string& name) {
    std::vector<std::string> sources;
    const std::string opening = name + " \"";
    for (std::size_t at = message.find(opening); at != std::string::npos; at = message.find(opening, at + 1)) {
        if (at > 0 && message[at - 1] != ' ') {
            continue;
        }
        std::size_t end = at + opening.size();
        while (end < message.size() && message[end] != '"') {
            end += message[end] == '\\' ? 2 : 1;
        }
        const std::size_t close = message.find(')', end);
        if (end < message.size() && message.compare(end + 1, 2, " (") == 0 && close != std::string::npos) {
            sources.push_back(message.substr(end + 3, close - end - 3));
        }
    }
    return sources;
}

std::size_t countBefore(const std::string& summary, std::string_view words) {
    const std::size_t at = summary.find(words);
    fuzz_support::check(at != std::string::npos);
    const std::size_t begin = summary.rfind(' ', at - 1) + 1;
    return std::strtoul(summary.c_str() + begin, nullptr, 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input{data, size};
    Store store;
    for (const std::string_view level : levels) {
        for (const auto& [property, values] : pools()) {
            const unsigned roll = input.byte();
            if (roll % 3 == 0) {
                continue;
            }
            store[{std::string(level), property}] = roll % 3 == 1 ? values[(roll / 3) % values.size()] : input.value();
        }
    }
    const unsigned mode = input.byte() % 4;  // the platform, every app, one app, both apps
    std::vector<std::string> args;
    std::vector<std::string> changedLevels = {"--global"};
    if (mode == 1) {
        args = {"--all-apps"};
    } else if (mode >= 2) {
        changedLevels = mode == 2 ? std::vector<std::string>{"web"} : std::vector<std::string>{"web", "api"};
        for (const std::string& app : changedLevels) {
            args.insert(args.end(), {"--app", app});
        }
    }
    const std::vector<std::string> level = args;
    Store changed = store;
    std::set<std::string> names;
    // The properties whose value the change sets where it applies: at an
    // app only a value that is not empty, which gives way to the platform's.
    std::set<std::string> setNames;
    const bool atApps = mode >= 2;
    for (unsigned count = 1 + input.byte() % 2; count > 0; --count) {
        const unsigned roll = input.byte();
        const auto& [property, values] = pools()[roll % pools().size()];
        if (!names.insert(property).second) {
            continue;
        }
        const unsigned how = input.byte() % 4;
        if (how == 0) {
            args.push_back("--without=" + property);
            for (const std::string& at : changedLevels) {
                changed.erase({at, property});
            }
            continue;
        }
        std::string value = how == 1 ? input.value() : values[input.byte() % values.size()];
        value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());  // no argument holds one
        args.push_back(std::string("--with=").append(property).append("=").append(value));
        if (!atApps || !value.empty()) {
            setNames.insert(property);
        }
        for (const std::string& at : changedLevels) {
            changed[{at, property}] = value;
        }
    }
    const std::string root = scratch();
    writeStore(root + "/stored", store);
    writeStore(root + "/changed", changed);
    const Text without = readText(checkAt(root + "/stored", level).out);
    const Text with = readText(checkAt(root + "/changed", level).out);
    const Run judged = checkAt(root + "/stored", args);
    const Text brought = readText(judged.out, true);

    // An error about a value that the change sets is the change's, brought
    // with it or removed by it, whatever the other side holds: one of that
    // value itself, or of a rule between values ("with A ..., B ...") that
    // names it as it applies there.
    const auto aboutSet = [&](const Line& line, bool changedStore) {
        const std::string& app = std::get<0>(line.key);
        const std::string& property = std::get<1>(line.key);
        if (!line.error || property == "-") {
            return false;
        }
        if (atApps && std::find(changedLevels.begin(), changedLevels.end(), app) == changedLevels.end()) {
            return false;
        }
        const auto givenHere = [&](const std::string& source) {
            if (app == "-" || (atApps && !changedStore)) {
                return true;
            }
            return atApps ? source == "app" : source != "app";
        };
        if (setNames.count(property) > 0 && givenHere(line.source)) {
            return true;
        }
        if (!line.message.starts_with("with ")) {
            return false;
        }
        for (const std::string& name : setNames) {
            for (const std::string& source : namedSources(line.message, name)) {
                if ((source == "app" || source == "global" || source == "default") && givenHere(source)) {
                    return true;
                }
            }
        }
        return false;
    };
    const auto split = [&](const Text& text, bool changedStore) {
        std::pair<std::multiset<Key>, std::multiset<Key>> setAndRest;
        for (const Line& line : text.lines) {
            (aboutSet(line, changedStore) ? setAndRest.first : setAndRest.second).insert(line.key);
        }
        return setAndRest;
    };
    const auto minus = [](std::multiset<Key> from, const std::multiset<Key>& taken) {
        for (const Key& key : taken) {
            if (const auto found = from.find(key); found != from.end()) {
                from.erase(found);
            }
        }
        return from;
    };
    const auto [setWith, restWith] = split(with, true);
    const auto [setWithout, restWithout] = split(without, false);
    std::multiset<Key> expected = minus(restWith, restWithout);
    const std::size_t alreadyThere = restWith.size() - expected.size();
    expected.insert(setWith.begin(), setWith.end());
    std::multiset<Key> removed = minus(restWithout, restWith);
    removed.insert(setWithout.begin(), setWithout.end());
    // An app with no directory keeps its entry when the change would store
    // its first value: the name may be mistyped.
    const bool storesValue =
        std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg.starts_with("--with="); });
    std::size_t kept = 0;
    for (const std::string& app : changedLevels) {
        const Key entry{app, "-", "ZN003"};
        if (app != "--global" && storesValue && removed.count(entry) > 0) {
            removed.erase(removed.find(entry));
            ++kept;
        }
    }
    fuzz_support::check(brought.problems == expected);
    fuzz_support::check(countBefore(brought.summary, " removed, ") == removed.size());
    fuzz_support::check(countBefore(brought.summary, " already there") == alreadyThere + kept);
    fuzz_support::check(judged.status == (brought.error ? 1 : 0));
    return 0;
}
