// The check against nginx itself: each value is put where the template puts
// it, in a small configuration beside the other values at their defaults,
// and "nginx -t" judges it. The check must report an error exactly when
// nginx rejects the configuration, for every property whose place nginx
// judges on its own (listen addresses, log files and variables that a host
// may define are left out). Values that break out of their place are errors
// whether nginx takes them or not; they are tried apart, with nginx's
// verdict shown beside ours, and so are timeouts beyond what nginx holds.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/judges.h"
#include "check/tokens.h"
#include "nginx-vhosts/catalogue.h"
#include "nginx-vhosts/origin.h"
#include "run.h"
#include "temp_tree.h"

namespace {

constexpr char nginxPath[] = "/usr/sbin/nginx";

namespace nv = nginx_vhosts;

// The properties whose values nginx judges alone, in catalogue order.
const std::vector<const nv::Property*>& judged() {
    static const std::vector<const nv::Property*> rows = [] {
        std::vector<const nv::Property*> picked;
        for (const nv::Property& property : nv::Catalogue()) {
            switch (property.placement.kind) {
                case nv::PlaceKind::offset:
                case nv::PlaceKind::size:
                case nv::PlaceKind::buffers:
                case nv::PlaceKind::flag:
                case nv::PlaceKind::time:
                case nv::PlaceKind::header:
                case nv::PlaceKind::optionalHeader: picked.push_back(&property); break;
                default: break;
            }
        }
        return picked;
    }();
    return rows;
}

// The template's directive with the value in its place.
std::string directive(const nv::Property& property, const std::string& value) {
    std::string where(property.placement.where);
    where.resize(where.find(';') + 1);
    const std::size_t at = where.find("VALUE");
    return where.replace(at, 5, value);
}

std::string configuration(const test_support::TempTree& tree, const nv::Property& tested, const std::string& value,
                          const nv::Host& host, int port) {
    std::string server;
    std::string location;
    for (const nv::Property* property : judged()) {
        const std::string own = property == &tested ? value : property->hostDefault("web", host);
        if (property->placement.kind == nv::PlaceKind::optionalHeader && own.empty()) {
            continue;
        }
        std::string& block = property->name == "underscore-in-headers" ? server : location;
        block.append("    ").append(directive(*property, own)).append("\n");
    }
    return "pid " + tree.path("nginx.pid") + ";\nerror_log " + tree.path("error.log") +
           ";\nevents {}\nhttp {\n  access_log off;\n  server {\n    listen 127.0.0.1:" + std::to_string(port) + ";\n" +
           server + "    location / {\n    proxy_pass http://127.0.0.1:1;\n" + location + "    }\n  }\n}\n";
}

struct Verdict {
    bool error = false;
    bool breaksOut = false;  // a breakout, or a time beyond what nginx holds
    bool hostDependent = false;
    std::string message;
};

// What the check says of the platform level with the value stored there.
Verdict ours(const nv::Property& tested, const std::string& value, const nv::Host& host) {
    const std::vector<const nv::Property*>& rows = judged();
    std::vector<std::string> values(rows.size());
    std::transform(rows.begin(), rows.end(), values.begin(), [&](const nv::Property* property) {
        return property == &tested ? value : property->hostDefault("", host);
    });
    check::Context context;
    check::LevelCheck level = check::StartLevel(true, {});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nv::Origin origin = nv::DecideOrigin(
            std::nullopt, rows[i] == &tested ? std::optional<std::string_view>(values[i]) : std::nullopt, values[i]);
        check::CheckValue(level, i, *rows[i], origin, context);
    }
    Verdict verdict;
    check::FinishLevel(level, context, [&](const check::Problem& problem) {
        const std::string& message = problem.message;
        if (problem.severity == check::Severity::warning) {
            verdict.hostDependent = verdict.hostDependent || message.find("variable") != std::string::npos;
            return;
        }
        verdict.error = true;
        verdict.message += message + "; ";
    });
    const check::Arguments words = check::ReadArguments(value);
    const bool beyond = tested.placement.kind == nv::PlaceKind::time && words.words.size() == 1 &&
                        check::ParseTime(words.words[0]).valid &&
                        check::ParseTime(words.words[0]).milliseconds > check::longestTimeout;
    verdict.breaksOut = words.breakout != check::Breakout::none || beyond;
    return verdict;
}

struct NginxVerdict {
    bool rejects = false;
    std::string says;
};

NginxVerdict nginxTest(const nv::Property& tested, const std::string& value, const nv::Host& host, int port) {
    test_support::TempTree tree;
    tree.file("nginx.conf", configuration(tree, tested, value, host, port));
    test_support::Invocation call;
    call.argv = {
        nginxPath, "-t", "-q", "-p", tree.root() + "/", "-c", tree.path("nginx.conf"), "-e", tree.path("error.log")};
    call.env = {"PATH=/usr/sbin:/usr/bin:/bin"};
    const test_support::Outcome outcome = test_support::run(call);
    NginxVerdict verdict;
    verdict.rejects = !outcome.exited(0);
    verdict.says = outcome.err.substr(0, outcome.err.find('\n'));
    return verdict;
}

// Values a user might store, per kind, and near misses made from pieces.
// cppcheck-suppress constParameter ; drawing a number changes the generator
std::vector<std::string> valuesFor(const nv::Property& property, std::mt19937& random) {
    std::vector<std::string> values;
    std::vector<std::string> pieces;
    switch (property.placement.kind) {
        case nv::PlaceKind::offset:
        case nv::PlaceKind::size:
            values = {"1m",
                      "10MB",
                      "1g",
                      "1G",
                      "4k",
                      "4K",
                      "0",
                      "",
                      "1.5m",
                      "-1m",
                      "+1m",
                      "\"1m\"",
                      "1 m",
                      "01m",
                      "1mb",
                      "m",
                      "9223372036854775807",
                      "9223372036854775808",
                      "8796093022207m",
                      "8796093022208m",
                      "9007199254740991k",
                      "9007199254740992k",
                      "1073741824k",
                      "2g",
                      "1t",
                      "16k",
                      "64k",
                      "1024m",
                      "1025m"};
            pieces = {"0",
                      "1",
                      "4",
                      "8",
                      "16",
                      "64",
                      "1024",
                      "9223372036854775807",
                      "99999999999999999999",
                      "k",
                      "K",
                      "m",
                      "M",
                      "g",
                      "G",
                      "b",
                      "B",
                      " ",
                      ".",
                      "-",
                      "+",
                      "\"",
                      "'"};
            break;
        case nv::PlaceKind::buffers:
            values = {"8 4k",
                      "8 16k",
                      "2 4k",
                      "1 4k",
                      "0 4k",
                      "8",
                      "8 4k 3",
                      "08 4k",
                      "-8 4k",
                      "8 0",
                      "8 4K",
                      "8 4g",
                      "\"8 4k\"",
                      "8  4k",
                      "8\t4k",
                      "9223372036854775807 4k",
                      "9223372036854775808 4k",
                      "4503599627370497 4k",
                      "4 1024m",
                      "2 1025m",
                      "3 8k",
                      "4 4k"};
            pieces = {"0",  "1",  "2", "3", "8", "16", "4k", "8k", "16k",
                      "1m", "1g", " ", " ", "k", "m",  "-",  ".",  "9223372036854775807"};
            break;
        case nv::PlaceKind::flag:
            values = {"on", "off",    "ON",    "Off", "yes",    "no",  "true", "1",
                      "",   "\"on\"", "'off'", "o n", "on off", "onn", "o\\n", "\\on"};
            pieces = {"o", "n", "f", "O", "N", "F", " ", "\""};
            break;
        case nv::PlaceKind::time:
            values = {"60s",
                      "60",
                      "1h 30m",
                      "\"1h 30m\"",
                      "1h30m",
                      "30m1h",
                      "1d",
                      "24d",
                      "25d",
                      "1y",
                      "1M",
                      "1w",
                      "10ms",
                      "1s500ms",
                      "0",
                      "1.5s",
                      "-1s",
                      "1S",
                      "1H",
                      "\" 1h\"",
                      "\"1h \"",
                      "\"5 6\"",
                      "\"5 6 7\"",
                      "\"1h 30 5\"",
                      "\"1s 5 6\"",
                      "\"1 2s\"",
                      "\"1 ms\"",
                      "ms",
                      "s",
                      "",
                      "2147483647ms",
                      "2147483648ms",
                      "2147483s",
                      "2147484s",
                      "9223372036854775807ms",
                      "24d20h31m23s647ms",
                      "24d20h31m23s648ms",
                      "3w3d",
                      "3w4d"};
            pieces = {"0", "1", "5", "30", "60", "2147483647", "9223372036854775808", "ms", "s", "m", "h", "d", "w",
                      "y", "M", "S", " ",  ".",  "-"};
            break;
        default:
            values = {"$remote_addr",
                      "$server_port",
                      "$scheme",
                      "",
                      "\"\"",
                      "''",
                      "https",
                      "on",
                      "$http_x_real_ip",
                      "$1",
                      "$",
                      "${remote_addr}",
                      "${remote_addr",
                      "a\"b",
                      "\"a\"b",
                      "\"a\" b",
                      "a\\\"b",
                      "\"a;b\"",
                      "a#b",
                      "a}b",
                      "a b",
                      "\"a b\"",
                      "$remote_addr,$server_port",
                      "$proxy_add_x_forwarded_for",
                      "$arg_x",
                      "$cookie_x",
                      "$remote_addr-x",
                      "a\\ b",
                      "${}",
                      "$remote_addr; return 200 hi",
                      "$remote_addr; add_header X-Injected 1",
                      "a;b",
                      "x # note",
                      "#x",
                      "a{b",
                      "}a",
                      "a\\",
                      "\"open"};
            pieces = {"$", "remote_addr", "scheme", "{", "}", "\"", "'", " ", "a", "-", "1", "\\"};
            break;
    }
    for (int i = 0; i < 40; ++i) {
        std::string made;
        const unsigned count = 1 + random() % 4;
        for (unsigned j = 0; j < count; ++j) {
            made += pieces[random() % pieces.size()];
        }
        values.push_back(made);
    }
    return values;
}

// A port on the loopback address that nothing listens on now: nginx -t
// binds the listen address.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        close(fd);
    }
    return port > 0 ? port : 20000 + static_cast<int>(getpid() % 20000);
}

TEST(NginxDifferential, ErrorsExactlyWhenNginxRejects) {
    if (access(nginxPath, X_OK) != 0) {
        GTEST_SKIP() << "nginx is not installed: apt-get install nginx-light (the differential test needs it)";
    }
    const nv::Host host = nv::ProbeHost();
    const int port = freePort();
    std::mt19937 random(20261216);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    int tried = 0;
    int agreed = 0;
    int apart = 0;
    int hostDependent = 0;
    std::string disagreements;
    std::string breakouts;
    for (const nv::Property* property : judged()) {
        for (const std::string& value : valuesFor(*property, random)) {
            if (value.find('\n') != std::string::npos) {
                continue;
            }
            const Verdict check = ours(*property, value, host);
            const NginxVerdict nginx = nginxTest(*property, value, host, port);
            ++tried;
            const std::string row = std::string(property->name) + " [" + value + "]: check " +
                                    (check.error ? "error" : "passes") + ", nginx " +
                                    (nginx.rejects ? "rejects (" + nginx.says + ")" : "accepts") + "\n";
            if (check.breaksOut) {
                ++apart;
                breakouts += row;
                EXPECT_TRUE(check.error);
                continue;
            }
            if (check.hostDependent) {
                ++hostDependent;
                continue;
            }
            if (check.error == nginx.rejects) {
                ++agreed;
            } else {
                disagreements += row + "    (" + check.message + ")\n";
            }
        }
    }
    std::printf(
        "differential: %d values tried, %d judged by nginx alone: %d agreements; %d that break out or exceed a "
        "timeout, tried apart; %d with variables a host may define\n",
        tried, tried - apart - hostDependent, agreed, apart, hostDependent);
    std::printf("apart, with nginx's verdict beside ours:\n%s", breakouts.c_str());
    EXPECT_EQ(disagreements, "");
    EXPECT_GT(agreed, 300);
}

}  // namespace
