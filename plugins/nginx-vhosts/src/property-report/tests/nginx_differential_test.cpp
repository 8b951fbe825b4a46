// The check against nginx itself: each trial stores values at the platform
// level, the template's directives are written with them (every other value
// at its default) into a small configuration, and "nginx -t" judges it. The
// check must give an error exactly when nginx rejects the configuration,
// class by class. What is meant to differ is tried too and shown with
// nginx's verdict beside ours: values that break out of their place or
// outlast nginx's timers are errors that nginx accepts, and what depends on
// the host (a host name, an address, a directory, a variable or log format
// that the host's configuration may define) is a warning that nginx may
// reject. A warning that nginx disproves here (an unknown variable that
// nginx knows, an address it binds, a directory that is there) is a
// disagreement.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "check/grammar/variables.h"
#include "check/judges/judges.h"
#include "check/rules/rules.h"
#include "check/run/check.h"
#include "nginx-vhosts/catalogue.h"
#include "nginx-vhosts/origin.h"
#include "run.h"
#include "temp_tree.h"

namespace {

constexpr char nginxPath[] = "/usr/sbin/nginx";

namespace nv = nginx_vhosts;
using check::Rule;
using Values = std::map<std::string, std::string>;

// "@" in a value of a log path stands for the trial's scratch directory.
std::string placed(const std::string& value, const std::string& scratch) {
    std::string out;
    for (const char c : value) {
        if (c == '@') {
            out += scratch;
        } else {
            out += c;
        }
    }
    return out;
}

// The values of a trial: the defaults for this host, the log paths in the
// scratch directory, and the trial's own.
Values valuesOf(const Values& trial, const nv::Host& host, const std::string& scratch) {
    Values values;
    for (const nv::Property& property : nv::Catalogue()) {
        values[std::string(property.name)] = property.hostDefault("web", host);
    }
    values["access-log-path"] = scratch + "/web-access.log";
    values["error-log-path"] = scratch + "/web-error.log";
    for (const auto& [name, value] : trial) {
        const bool path = name == "access-log-path" || name == "error-log-path";
        values[name] = path ? placed(value, scratch) : value;
    }
    return values;
}

// The configuration that the template makes of the values, as the scripts
// give them to it.
std::string configuration(const Values& stored, const std::string& scratch, int port, bool ipv6) {
    Values v;
    for (const auto& [name, value] : stored) {
        v[name] = std::string(nv::RenderedValue(value));
    }
    std::string server;
    server += v["bind-address-ipv4"].empty()
                  ? "    listen " + std::to_string(port) + ";\n"
                  : "    listen " + v["bind-address-ipv4"] + ":" + std::to_string(port) + ";\n";
    if (ipv6) {
        server += "    listen [" + v["bind-address-ipv6"] + "]:" + std::to_string(port) + ";\n";
    }
    server += "    client_max_body_size " + v["client-max-body-size"] + ";\n";
    server += "    underscores_in_headers " + v["underscore-in-headers"] + ";\n";
    server += "    error_log " + v["error-log-path"] + ";\n";
    const bool formatLeftOut = v["access-log-format"].empty() || v["access-log-path"] == "off";
    server += "    access_log " + v["access-log-path"] + (formatLeftOut ? "" : " " + v["access-log-format"]) + ";\n";
    if (v["hsts"] == "true") {
        server += "    add_header Strict-Transport-Security \"max-age=" + v["hsts-max-age"] +
                  (v["hsts-include-subdomains"] == "true" ? "; includeSubDomains" : "") +
                  (v["hsts-preload"] == "true" ? "; preload" : "") + "\";\n";
    }
    std::string location = "      proxy_pass http://127.0.0.1:1;\n";
    location += "      proxy_buffer_size " + v["proxy-buffer-size"] + ";\n";
    location += "      proxy_buffering " + v["proxy-buffering"] + ";\n";
    location += "      proxy_buffers " + v["proxy-buffers"] + ";\n";
    location += "      proxy_busy_buffers_size " + v["proxy-busy-buffers-size"] + ";\n";
    location += "      proxy_read_timeout " + v["proxy-read-timeout"] + ";\n";
    location += "      proxy_set_header X-Forwarded-For " + v["x-forwarded-for-value"] + ";\n";
    location += "      proxy_set_header X-Forwarded-Port " + v["x-forwarded-port-value"] + ";\n";
    location += "      proxy_set_header X-Forwarded-Proto " + v["x-forwarded-proto-value"] + ";\n";
    if (!v["x-forwarded-ssl"].empty()) {
        location += "      proxy_set_header X-Forwarded-Ssl " + v["x-forwarded-ssl"] + ";\n";
    }
    return "pid " + scratch + "/nginx.pid;\nerror_log " + scratch +
           "/error.log;\nevents {}\nhttp {\n  access_log off;\n" + "  server {\n" + server + "    location / {\n" +
           location + "    }\n  }\n}\n";
}

struct NginxVerdict {
    bool rejects = false;
    std::string says;
};

NginxVerdict nginxTest(const test_support::TempTree& tree, const Values& values, int port, bool ipv6) {
    tree.file("nginx.conf", configuration(values, tree.root(), port, ipv6));
    test_support::Invocation call;
    call.argv = {
        nginxPath, "-t", "-q", "-p", tree.root() + "/", "-c", tree.path("nginx.conf"), "-e", tree.path("error.log")};
    call.env = {"PATH=/usr/sbin:/usr/bin:/bin"};
    const test_support::Outcome outcome = test_support::run(call);
    NginxVerdict verdict;
    verdict.rejects = !outcome.exited(0);
    verdict.says = outcome.err.substr(0, outcome.err.find('\n'));
    const std::size_t in = verdict.says.find(" in " + tree.root());
    if (in != std::string::npos) {
        verdict.says.resize(in);
    }
    return verdict;
}

// What the check says, as one of: an error, one that is meant to be an
// error whatever nginx says, a warning that depends on the host, or a pass
// (warnings that nginx's acceptance does not contradict included).
enum class Ours { pass, hostDependent, error, errorOnPurpose };

// Errors whatever nginx says: what breaks out of its place, a timeout that
// nginx's timers do not hold, a max-age that browsers ignore or that
// switches HSTS off (nginx only sends the header), a unix socket for the
// IPv4 address, and what the platform alone reads.
bool onPurpose(Rule rule) {
    // The platform's own kinds and what its scripts cannot receive are no
    // nginx syntax at all.
    if (rule == Rule::nulByte || rule == Rule::notABoolean || rule == Rule::sigilEmpty || rule == Rule::sigilAbsolute ||
        rule == Rule::sigilDotDot) {
        return true;
    }
    return rule == Rule::breakout || rule == Rule::headerLineEnd || rule == Rule::timeBeyondTimer ||
           rule == Rule::unixSocketListen || rule == Rule::notDeltaSeconds || rule == Rule::zeroMaxAge;
}

bool dependsOnHost(Rule rule) {
    switch (rule) {
        case Rule::listenHostName:
        case Rule::addressNotHeld:
        case Rule::syslogHostName:
        case Rule::logPathOnHost:
        case Rule::errorLogVariables:  // the file of that very name, opened on the host
        case Rule::unknownVariable:
        case Rule::unknownLogFormat:
        case Rule::smallMemoryLog:
        case Rule::largeLogBuffer: return true;
        default: return false;
    }
}

// What nginx says when it refuses what the host decides.
bool dependsOnHost(const std::string& says) {
    for (const char* cause : {"unknown \"", "host not found", "bind() to", "open() \"", "unknown log format", "malloc(",
                              "invalid buffer size"}) {
        if (says.find(cause) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct OurVerdict {
    Ours ours = Ours::pass;
    std::string codes;
    std::vector<std::pair<std::string, std::string>> fixes;  // property, fix
    std::vector<Values> companions;                          // each set offered with the values it names
    // A host-dependent warning that nginx's acceptance disproves.
    bool disprovable = false;
    // What the messages of errors say that nginx says: "(nginx: REASON)".
    std::vector<std::string> reasons;
};

OurVerdict ours(const Values& values, const check::Interfaces& interfaces, const nv::Host& host) {
    check::Context context;
    context.interfaces = &interfaces;
    context.lookAtDirectories = true;
    check::Members all;
    all.set();
    check::LevelCheck level = check::StartLevel(true, {}, all);
    OurVerdict verdict;
    const check::Sink sink = [&](const check::Problem& problem, const check::Members&) {
        const Rule rule = problem.rule;
        verdict.codes += std::string(check::Info(rule).code) + " " + problem.message + "; ";
        if (problem.fix && problem.property) {
            verdict.fixes.emplace_back(*problem.property, *problem.fix);
        }
        if (!problem.companions.empty()) {
            Values set;
            for (const auto& [property, value] : problem.companions) {
                set[std::string(property)] = value;
            }
            verdict.companions.push_back(std::move(set));
        }
        const bool error = check::Info(rule).severity == check::Severity::error;
        // What the error says, not the warnings that its fix draws.
        const std::string said = problem.message.substr(0, problem.message.find("; the fix draws a warning"));
        for (std::size_t at = said.find("(nginx: "); error && at != std::string::npos;
             at = said.find("(nginx: ", at + 1)) {
            const std::size_t end = said.find(')', at);
            std::string reason = said.substr(at + 8, end - at - 8);
            if (reason.size() > 1 && reason.front() == '"' && reason.back() == '"') {
                reason = reason.substr(1, reason.size() - 2);
            }
            verdict.reasons.push_back(reason);
        }
        Ours kind = Ours::pass;
        if (error) {
            kind = onPurpose(rule) ? Ours::errorOnPurpose : Ours::error;
        } else if (dependsOnHost(rule)) {
            kind = Ours::hostDependent;
            // A relative log path depends on the prefix, which nginx -t here
            // sets; the rest of them nginx's acceptance disproves.
            verdict.disprovable =
                verdict.disprovable || rule == Rule::unknownVariable || rule == Rule::addressNotHeld ||
                (rule == Rule::logPathOnHost && problem.message.find("relative") == std::string::npos);
        }
        verdict.ours = std::max(verdict.ours, kind);
    };
    for (const nv::Property& property : nv::Catalogue()) {
        const std::string& value = values.at(std::string(property.name));
        const std::string defaultValue = property.hostDefault("", host);
        const nv::Origin origin = nv::DecideOrigin(std::nullopt, value, defaultValue);
        check::CheckValue(level, property, origin, context, sink);
    }
    check::FinishLevel(level, context, sink);
    return verdict;
}

struct Trial {
    std::string klass;
    Values values;
};

// One value of one property per trial.
void add(std::vector<Trial>& trials, const std::string& klass, const std::string& property,
         const std::vector<std::string>& values) {
    std::transform(values.begin(), values.end(), std::back_inserter(trials), [&](const std::string& value) {
        return Trial{klass, {{property, value}}};
    });
}

std::vector<Trial> tableTrials() {
    const std::string a4095(4095, 'a');
    std::vector<Trial> t;
    for (const char* property : {"client-max-body-size", "proxy-buffer-size", "proxy-busy-buffers-size"}) {
        add(t, "sizes", property,
            {"1m",
             "10MB",
             "1g",
             "1G",
             "4k",
             "4K",
             "0",
             "0k",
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
             "99999999999999999999",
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
             "1025m"});
    }
    add(t, "buffers", "proxy-buffers",
        {"8 4k",
         "8 16k",
         "2 4k",
         "1 4k",
         "0 4k",
         "8",
         "8 4k 3",
         "08 4k",
         "-8 4k",
         "8 0",
         "8 0k",
         "8 0m",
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
         "4 4k",
         "8 4kb"});
    // The buffer rules at their edges, each size beside the others.
    const std::vector<std::vector<std::string>> buffers = {
        {"4k", "8 4k", "8k"},       {"4k", "8 4k", "28k"},         {"4k", "8 4k", "29k"},
        {"8k", "2 8k", "8k"},       {"8k", "2 4k", "8k"},          {"8k", "1 4k", "4k"},
        {"4k", "2 4k", "4k"},       {"4k", "2 4k", "3k"},          {"16k", "8 4k", "16k"},
        {"16k", "8 4k", "15k"},     {"16k", "2 4k", "8k"},         {"0", "8 4k", "4k"},
        {"0", "8 4k", "0"},         {"1024m", "8 1024m", "1024m"}, {"1025m", "8 1025m", "1025m"},
        {"1025m", "8 4k", "1025m"}, {"4k", "8 1023m", "1023m"},    {"8k", "8 8k", "16k"},
        {"12k", "8 4k", "12k"},     {"4k", "3 4k", "8k"},          {"4k", "3 4k", "9k"},
        {"1m", "2 1m", "1m"},       {"1m", "2 512k", "1m"}};
    for (const auto& trio : buffers) {
        // cppcheck-suppress useStlAlgorithm ; a table of trials, not a transformation
        t.push_back(
            {"buffer rules",
             {{"proxy-buffer-size", trio[0]}, {"proxy-buffers", trio[1]}, {"proxy-busy-buffers-size", trio[2]}}});
    }
    for (const char* property : {"proxy-buffering", "underscore-in-headers"}) {
        add(t, "flags", property,
            {"on", "off", "ON", "Off", "yes", "no", "true", "1", "", "\"on\"", "'off'", "o n", "on off", "onn", "o\\n",
             "\\on"});
    }
    add(t, "times", "proxy-read-timeout",
        {"60s",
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
         "9223372036854775808ms",
         "9223372036854775s",
         "9223372036854776s",
         "99999999999999999999",
         "1000000000d",
         "10000000000000w",
         "24d20h31m23s647ms",
         "24d20h31m23s648ms",
         "3w3d",
         "3w4d"});
    add(t, "word length", "x-forwarded-ssl",
        {a4095, a4095 + "a", "\"" + a4095.substr(1) + "\"", "\"" + a4095 + "\"", "'" + a4095.substr(1) + "'",
         "'" + a4095 + "'", a4095.substr(2) + "\\t", a4095.substr(1) + "\\t"});
    add(t, "word length", "proxy-read-timeout", {std::string(4094, '0') + "1", std::string(4095, '0') + "1"});
    add(t, "word length", "hsts-max-age", {std::string(4067, '1'), std::string(4068, '1')});
    t.push_back({"word length", {{"hsts-max-age", std::string(4058, '1')}, {"hsts-preload", "true"}}});
    t.push_back({"word length", {{"hsts-max-age", std::string(4059, '1')}, {"hsts-preload", "true"}}});
    for (const char* property : {"x-forwarded-for-value", "x-forwarded-proto-value", "x-forwarded-ssl"}) {
        add(t, "headers", property,
            {"$remote_addr",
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
             "\"open",
             "\"a$\"",
             "\"\\$\""});
    }
    add(t, "escapes", "x-forwarded-for-value",
        {"\\${x}", "a\\${remote_addr}", "\\$x", "\\$remote_addr", "$remote_addr\\;", "\\{", "a\\}b", "\\#a",
         "\"a\\\\\"", "a\\\\", "'a\\'b'", "\"a\\tb\""});
    add(t, "captures and names", "x-forwarded-for-value",
        {"$0",
         "${1}",
         "${10}",
         "$10",
         "$9",
         "$1a",
         "$HOST",
         "$Remote_Addr",
         "$ARG_x",
         "$Http_X_Real_IP",
         "$msie",
         "$connections_active",
         "$connections_reading",
         "$upstream_cache_last_modified",
         "$upstream_cache_etag",
         "$proxy_internal_body_length",
         "$proxy_internal_chunked",
         "$proxy_internal_body_chunked",
         "${remote-addr}",
         "${remote_addr}x",
         "$remote_addr${scheme}",
         "$_",
         "$sent_http_x",
         "$upstream_trailer_x",
         "$nosuch",
         "${nosuch}",
         "$0abc"});
    add(t, "line ends", "x-forwarded-proto-value",
        {"\"https\r\nX-Evil: 1\"", "\"https\\r\\nX-Evil: 1\"", "a\\nb", "a\\rb", "\"a\nb\"", "'a\rb'", "https\n",
         "https\n\n"});
    add(t, "line ends", "hsts-max-age", {"1\r\nX: y", "1\\r\\nX: y", "31536000\n"});
    add(t, "listen IPv4", "bind-address-ipv4",
        {"",          "127.0.0.1",  "127.0.0.2",  "127.255.255.254", "0.0.0.0",    "*",         "127.1",
         "0",         "2130706433", "1.2.3",      "127.000.000.001", "0127.0.0.1", "01.2.3.4",  "0x7f.1",
         "999.1.1.1", "256.1.1.1",  "1.2.3.4.5",  "1.2.3.",          ".1.2.3",     "localhost", "10.9.9.9",
         "a b",       "127.0.0.1;", "127.0.0.1 ", "[::1]",           "::1",        "*:*",       "127.0.0.1:1"});
    add(t, "listen IPv6", "bind-address-ipv6",
        {"::", "::1", "0:0:0:0:0:0:0:1", "::ffff:127.0.0.1", "::ffff:10.0.0.1", "fe80::1", "febf::1", "ff02::1",
         "ff00::", "2001:db8::5", "zz", "::1 ", "fe80::1%lo", "", "::1]:1;[::2", "[::1]", "::127.0.0.1"});
    // As nginx's own readers read addresses, not as inet_pton does.
    add(t, "addresses as nginx reads them", "bind-address-ipv4",
        {"127.0.0.", "...", "0.0.0.", "127..0.1", "127.0.0.0001", "127.0.0.1.", "1..2.3", "unix:/tmp/a.sock",
         "UNIX:/tmp/a.sock", "Unix:", "127.0.0.1:8080", "*:8080", "localhost:80", "127.0.0.1:", "::1", "a:b"});
    add(t, "brackets in IPv4", "bind-address-ipv4",
        {"[::1]", "[::]", "[127.0.0.1]", "[::1", "[]", "[::1]:80", "[::1]:", "[::1]x", "[::1]]", "[::ffff:127.0.0.1]",
         "[2001:db8::1]", "[:1::1]", "[zz]", "[fe80::1]"});
    add(t, "addresses as nginx reads them", "bind-address-ipv6",
        {":::1",
         "::1:",
         "1::",
         ":1::2",
         ":::",
         ":",
         "::1.2.3.",
         "::.1.2.3",
         "::1.2.3",
         "::1.2.3.4.5",
         "1:2:3:4:5:6:7:",
         "1:2:3:4:5:6:7:8:",
         ":1:2:3:4:5:6:7:8",
         "1:2:3:4:5:6:7::",
         "::1:2:3:4:5:6:7",
         "::1:2:3:4:5:6:7:8",
         "::0fff",
         "::12345",
         "1:::2",
         "1:2:3:4:5:6:1.2.3.4",
         "1:2:3:4:5:6:7:1.2.3.4",
         "::ffff:1.2.3.",
         "::ffff:127.0.0.1",
         "::0.0.0.1",
         "::1.2.3.256",
         "::FFFF:7f00:1",
         ":1",
         "1:",
         "::1%lo"});
    add(t, "error_log", "error-log-path",
        {"@/e.log",
         "@/e.log warn",
         "@/e.log warn extra",
         "@/e.log debug_http",
         "@/e.log debug_http debug_event",
         "@/e.log warn debug_http",
         "@/e.log debug_http warn",
         "@/e.log debug_core debug_core",
         "@/e.log debug_foo",
         "@/e.log WARN",
         "@/e.log warn warn",
         "@/e.log debug debug_http",
         "@/e.log emerg",
         "@/e.log info crit",
         "stderr",
         "stderr warn",
         "off",
         "off warn",
         "@/",
         "@/" + std::string(256, 'e'),
         "@/" + std::string(255, 'e'),
         "relative.log",
         "@/nodir/e.log",
         "\"@/e f.log\"",
         ""});
    add(t, "syslog", "error-log-path",
        {"syslog:server=127.0.0.1",
         "syslog:server=127.0.0.1:514",
         "syslog:server=127.0.0.1:0",
         "syslog:server=127.0.0.1:65535",
         "syslog:server=127.0.0.1:65536",
         "syslog:server=127.0.0.1:x",
         "syslog:server=127.0.0.1:01",
         "syslog:server=[::1]:514",
         "syslog:server=[::1]",
         "syslog:server=::1",
         "syslog:server=unix:/dev/log",
         "syslog:server=unix:",
         "syslog:server=localhost",
         "syslog:",
         "syslog:facility=local7",
         "syslog:server=127.0.0.1,facility=local7",
         "syslog:server=127.0.0.1,facility=kern",
         "syslog:server=127.0.0.1,facility=ntp",
         "syslog:server=127.0.0.1,facility=audit",
         "syslog:server=127.0.0.1,facility=alert",
         "syslog:server=127.0.0.1,facility=clock",
         "syslog:server=127.0.0.1,facility=cron",
         "syslog:server=127.0.0.1,facility=intern",
         "syslog:server=127.0.0.1,facility=local8",
         "syslog:server=127.0.0.1,facility=bogus",
         "syslog:server=127.0.0.1,facility=LOCAL7",
         "syslog:server=127.0.0.1,severity=info",
         "syslog:server=127.0.0.1,severity=err",
         "syslog:server=127.0.0.1,severity=warning",
         "syslog:server=127.0.0.1,severity=emerg",
         "syslog:server=127.0.0.1,tag=abc_1",
         "syslog:server=127.0.0.1,tag=a-b",
         "syslog:server=127.0.0.1,tag=",
         "syslog:server=127.0.0.1,tag=" + std::string(32, 't'),
         "syslog:server=127.0.0.1,tag=" + std::string(33, 't'),
         "syslog:server=127.0.0.1,nohostname",
         "syslog:server=127.0.0.1,nohostname,nohostname",
         "syslog:server=127.0.0.1,nohostname=1",
         "syslog:server=127.0.0.1,bogus=1",
         "syslog:server=127.0.0.1,",
         "syslog:server=127.0.0.1 warn",
         "syslog:server=127.0.0.1,server=127.0.0.2",
         "syslog:server=",
         "syslog:server=999.1.1.1",
         "syslog:server=127.1",
         "syslog:server=127.0.0.1,tag=a,tag=b",
         "syslog:SERVER=127.0.0.1",
         "syslog:server=127.0.0.1:514:1",
         "syslog:server=http://127.0.0.1",
         "syslog:server=[::1",
         "syslog:server=[zz]:514",
         "syslog:server=127.0.0.1,facility=local7,facility=local6"});
    add(t, "memory", "error-log-path",
        {"memory:1m", "memory:32k", "memory:1M", "memory:2117", "memory:2116", "memory:2100", "memory:2099",
         "memory:6194", "memory:6195", "memory:3k", "memory:2k", "memory:0", "memory:", "memory:1g", "memory:1K",
         "memory:x", "memory:1m debug", "memory:1m warn"});
    add(t, "access_log path", "access-log-path",
        {"@/a.log", "@/$host.log", "@/${host}.log", "@/$nosuch.log", "@/$HOST.log", "@/", "off", "OFF",
         "syslog:server=127.0.0.1", "syslog:server=127.0.0.1,bogus=1", "syslog:facility=local7",
         "@/" + std::string(256, 'a'), "relative.log", "@/nodir/a.log", "@/a b.log", "@/$.log"});
    // syslog targets as nginx reads them: unix: in any case, a socket path
    // that a socket address holds or not, addresses read by nginx's readers.
    add(t, "syslog targets", "error-log-path",
        {"syslog:server=UNIX:/tmp/s", "syslog:server=Unix:", "syslog:server=unix:/tmp/" + std::string(102, 'a'),
         "syslog:server=unix:/tmp/" + std::string(103, 'a'), "syslog:server=unix:/" + std::string(200, 'a'),
         "syslog:server=[::1:]", "syslog:server=[:1::1]", "syslog:server=[1.2.3.4]", "syslog:server=127.0.0.",
         "syslog:server=...", "syslog:server=[::1.2.3.]:514"});
    // Log paths that name a directory: on every host, or on this one.
    add(t, "log paths naming a directory", "access-log-path", {"@/.", "@/..", "@/a/..", "@", "/tmp", "@/./a.log"});
    add(t, "log paths naming a directory", "error-log-path", {"@/.", "@/..", "/tmp", "@/e.log/."});
    // A descriptor's directory holds its numbers and nothing else.
    for (const char* property : {"access-log-path", "error-log-path"}) {
        add(t, "descriptor paths", property,
            {"/dev/fd/2", "/proc/self/fd/2", "/dev/fd/2x", "/dev/fd/x", "/proc/self/fd/1\xef\xbc\x9b",
             "/proc/self/fd/1/x", "/dev/fd/1 ", "/dev/fd/01"});
    }
    // What people paste around a value: each error's fix is held by both.
    add(t, "pasted forms", "proxy-read-timeout",
        {"90s # read", "proxy_read_timeout 90s;", "proxy-read-timeout=90s", "proxy-read-timeout: \"90s\"",
         "90s\xef\xbc\x9b", "\u00a090s", "90s\xc2\xa0", "\u201c90s\u201d", "90s\xe2\x80\x8b", "\ufeff90s", "90s;;",
         "\"90s;\"", "\\\"90s\\\"", "90 sec", "90 seconds", "500MS", "proxy_read_timeout 90 sec; # read"});
    add(t, "pasted forms", "client-max-body-size",
        {"10 kilobytes", "10 megabytes", "10KiB", "10MiB", "1GiB", "client_max_body_size 10m;", "10m # up"});
    add(t, "pasted forms", "hsts-max-age",
        {"180d", "180 days", "31,536,000", "31 536 000", "max-age=31536000; includeSubDomains",
         "max-age=31536000; preload", "Strict-Transport-Security: max-age=31536000", "max-age=\"31536000\""});
    add(t, "pasted forms", "hsts", {"true;", "\"true\"", "true # on"});
    add(t, "pasted forms", "proxy-buffering", {"proxy_buffering on;", "on;", "\xe2\x80\x9con\xe2\x80\x9d"});
    add(t, "pasted forms", "access-log-format", {"combined buffer=64KB", "combined buffer=64KB flush=5S"});
    add(t, "pasted forms", "bind-address-ipv4", {"[127.0.0.1]", "127.0.0.1 default_server", "127.0.0.1;"});
    add(t, "pasted forms", "bind-address-ipv6", {"::1 ipv6only=on", "[::1] ipv6only=on"});
    add(t, "pasted forms", "error-log-path",
        {"syslog:127.0.0.1", "syslog: server=127.0.0.1", "syslog:server=127.0.0.1, facility=local7",
         "syslog:server=127.0.0.1, facility=local7 warn"});
    // Pasted from other places: settings files, env files, web pages,
    // terminals and word processors of other languages.
    add(t, "pasted from elsewhere", "proxy-read-timeout",
        {"proxy-read-timeout = 60s", "NGINX_PROXY_READ_TIMEOUT=60s", "export NGINX_PROXY_READ_TIMEOUT=\"60s\"",
         "ENV NGINX_PROXY_READ_TIMEOUT 60s", "\"60s\",", "proxyReadTimeout: 60s", "- proxy_read_timeout: 60s", "`60s`",
         "60s.", "12  proxy_read_timeout 60s;", "\u201e60s\u201c", "\u00ab60s\u00bb", "\uff0260s\uff02", "60\u2009s",
         "6\u00ad0s", "\uff16\uff10s", "\x1b[32m60s\x1b[0m", "\22360s\224", "PT60S", "PT1H30M", "1.5m", "60 sec.",
         "1 hour 30 minutes", "1h30m0s", "\t60s;", "60s\u201d",
         "UPDATE settings SET value = '60s' WHERE name = 'proxy-read-timeout';",
         "<setting name=\"proxy-read-timeout\" value=\"60s\"/>", "{{ proxy_read_timeout | default('60s') }}",
         "`json:\"proxy_read_timeout\"` 60s", "NGINX_PROXY_READ_TIMEOUT ?= 60s", "\\`60s\\`", "-proxy-read-timeout=60s",
         "|60s|", "- **proxy_read_timeout**: 60s", "proxy-read-timeout: &timeout 60s", "echo 60s",
         "60s\n-- \nsent from my phone", "Out[3]: '60s'", "docker run -e NGINX_PROXY_READ_TIMEOUT=60s web",
         "60s \u2705", "\u23f1\ufe0f 60s", "6\b60\b0s\bs", "'60s", "<tr><td>proxy-read-timeout</td><td>60s</td></tr>",
         "proxy-read-timeout\n: 60s", "proxy_read_timeout=60s&app=web", "=E2=80=9C60s=E2=80=9D",
         "proxy-read-timeout;60s", "${NGINX_PROXY_READ_TIMEOUT:-60s}", "# proxy-read-timeout\n60s", "try 60s", "b'60s'",
         "r#\"60s\"#", "``60s''", "60s<br />", "=?utf-8?B?NjBz?=", "=?UTF-8?Q?60s?=", "b'60sec'", "-60s",
         // A record's fields, a schema's default, a table, a diff, a store's
         // base64, a dump, rows of an INSERT, a prompt's output, a change,
         // prose, nginx's map, a variable's default.
         "Name  : proxy-read-timeout\nValue : 60s", "proxyReadTimeout:\n  type: string\n  default: 60s",
         "[{\"name\": \"a\", \"value\": \"1s\"}, {\"name\": \"proxy-read-timeout\", \"value\": \"60s\"}]",
         "| Setting | Value | Notes |\n|---|---|---|\n| proxy-read-timeout | 60s | per app |",
         "@@ -1 +1 @@\n-proxy_read_timeout 30s;\n+proxy_read_timeout 60s;",
         "{\"key\": \"nginx/proxy-read-timeout\", \"value\": \"NjBz\"}", "string(3) \"60s\"",
         "INSERT INTO s (name, value) VALUES ('a', '4'), ('proxy-read-timeout', '60s');",
         "$ launchctl getenv NGINX_PROXY_READ_TIMEOUT\n60s", "Change proxy-read-timeout from 30s to 60s.",
         "Set `proxy_read_timeout` to **60s** in your server block.",
         "map $host $proxy_read_timeout {\n    default 60s;\n}", "NGINX_PROXY_READ_TIMEOUT: ${UPSTREAM:-60s}",
         "keep proxy-read-timeout below 60s"});
    add(t, "pasted from elsewhere", "client-max-body-size",
        {"{\"client-max-body-size\": \"8m\"}", "nginx.ingress.kubernetes.io/client-max-body-size: \"8m\"",
         "&quot;15m&quot;", "```nginx\nclient_max_body_size 10m;\n```", "10Mi", "10 megs", "1.5m", "8%20m",
         "'10m'::text", "N'10m'"});
    add(t, "pasted from elsewhere", "x-forwarded-for-value", {"$remote_addr&nbsp;", "&#36;remote_addr"});
    add(t, "pasted from elsewhere", "hsts",
        {"y", "n", "\u201ctrue\u201d", "``true''", "N'yes'", "<key>Hsts</key>\n<true/>", "NO_HSTS=yes", "read: yes"});
    add(t, "pasted from elsewhere", "hsts-max-age",
        {"int64 hsts_max_age = 3 [default = 31536000];", "NginxConfig(hstsMaxAge=31536000, retries=3)",
         "{'key': {0: 'hsts-max-age'}, 'value': {0: '31536000'}}"});
    add(t, "pasted from elsewhere", "proxy-buffering", {"y", "n", "PROXY_BUFFERING=on", "N'on'", "on|off", "not(on)"});
    add(t, "pasted from elsewhere", "error-log-path", {"@/e.log WARNING", "@/e.log CRITICAL"});
    add(t, "syslog paths", "error-log-path",
        {"syslog:server=127.0.0.1/x", "syslog:server=127.0.0.1:514/x", "syslog:server=h/x:1",
         "syslog:server=http://127.0.0.1", "syslog:server=unix:/dev/log"});
    // nginx counts the blank that ends a word: in the value, and where the
    // template puts one after it (the access log's path before its format).
    {
        std::string longPath;
        while (longPath.size() < 4095 - 201) {
            longPath += "/" + std::string(200, 'd');
        }
        longPath += "/" + std::string(4095 - longPath.size() - 1, 'f');
        t.push_back({"word length with its blank", {{"access-log-path", longPath}, {"access-log-format", "combined"}}});
        t.push_back({"word length with its blank", {{"access-log-path", longPath}}});
        t.push_back({"word length with its blank", {{"access-log-path", longPath}, {"access-log-format", "   "}}});
        t.push_back({"word length with its blank",
                     {{"access-log-path", longPath.substr(1)}, {"access-log-format", "combined"}}});
    }
    add(t, "word length with its blank", "x-forwarded-ssl",
        {a4095 + " ", a4095.substr(1) + " ", "\"" + a4095.substr(1) + "\" ", "\"" + a4095.substr(2) + "\" ",
         a4095 + "\t"});
    add(t, "word length with its blank", "error-log-path",
        {"/" + a4095.substr(1) + " warn", "/" + a4095.substr(2) + " warn"});
    // A format of blanks only leaves nginx no format: it logs as with none.
    for (const char* format : {"   ", "\r", "\t", " \r"}) {
        // cppcheck-suppress useStlAlgorithm ; a table of trials, not a transformation
        t.push_back({"access_log format blanks", {{"access-log-path", "@/a.log"}, {"access-log-format", format}}});
    }
    add(t, "access_log format", "access-log-format",
        {"",
         "combined",
         "COMBINED",
         "Combined",
         "main",
         "\"\"",
         "combined gzip",
         "combined gzip=1",
         "combined gzip=9",
         "combined gzip=0",
         "combined gzip=10",
         "combined gzip=",
         "combined gzip=x",
         "combined buffer=32k",
         "combined buffer=0",
         "combined buffer=",
         "combined buffer=1g",
         "combined buffer=1m",
         "combined buffer=1",
         "combined buffer=32K",
         "combined BUFFER=32k",
         "combined flush=5s",
         "combined buffer=32k flush=5s",
         "combined buffer=32k flush=0",
         "combined buffer=32k flush=x",
         "combined buffer=32k flush=",
         "combined gzip flush=5s",
         "combined if=$host",
         "combined if=$nosuch",
         "combined if=",
         "combined if=host",
         "combined if=$",
         "combined if=$1",
         "combined if=${host}",
         "combined if=$HOST",
         "combined nope",
         "combined buffer=32k buffer=64k",
         "combined gzip gzip=2",
         "combined gzip=1 buffer=32k",
         "combined flush=1y buffer=1k",
         "combined flush=25d buffer=1k",
         "combined;"});
    // The access log's path beside its format.
    for (const char* path : {"@/a.log", "@/$host.log", "syslog:server=127.0.0.1", "off"}) {
        for (const char* format :
             {"combined", "combined buffer=32k", "combined gzip", "combined flush=1s", "combined if=$host"}) {
            // cppcheck-suppress useStlAlgorithm ; a table of trials, not a transformation
            t.push_back({"access_log relations", {{"access-log-path", path}, {"access-log-format", format}}});
        }
    }
    add(t, "hsts max-age", "hsts-max-age",
        {"31536000", "0", "abc", "1\"; x", "1\\", "1\\\"", "", "1 2", "$x", "-1", "1;", "{"});
    for (const char* value : {"1\\", "1\\\"", "1\""}) {
        // cppcheck-suppress useStlAlgorithm ; a table of trials, not a transformation
        t.push_back({"hsts max-age",
                     {{"hsts-max-age", value}, {"hsts-include-subdomains", "false"}, {"hsts-preload", "false"}}});
    }
    // The rule catalogue's examples, each value where it is stored; their
    // fixes are tried with every other fix.
    for (const check::RuleInfo& rule : check::Rules()) {
        if (rule.exampleKind == check::ExampleKind::value) {
            t.push_back({"catalogue examples", {{std::string(rule.property), std::string(rule.bad)}}});
        }
    }
    // Fixes where one reading is plain.
    add(t, "fixes", "client-max-body-size", {"10 MB", "10 m", "1 g", "10MB", "1G", "5KB"});
    add(t, "fixes", "proxy-read-timeout", {"60 s", "60sec", "5 min", "2 hours", "1H", "1 week", "10 msec", "90 S"});
    add(t, "fixes", "proxy-buffers", {"8x4k", "8*4k", "8,4k", "2x4k", "8X4K", "8 4KB"});
    add(t, "fixes", "proxy-buffer-size", {"4g", "16KB", "1kb", "65535KB", "4KB", "8 k"});
    add(t, "fixes", "proxy-busy-buffers-size", {"1kb", "16KB", "8 k", "64KB"});
    add(t, "fixes", "x-forwarded-ssl", {"a b", "on ", "a  b"});
    add(t, "fixes", "x-forwarded-proto-value", {"$remote-addr", "$shceme", "$schme", "$remote_adr", "https-$shceme"});
    // What blog posts advise for the proxy buffers, one value at a time
    // beside the defaults, and sizes each of which needs others to hold.
    for (const auto& [property, value] :
         std::vector<std::pair<std::string, std::string>>{{"proxy-buffer-size", "128k"},
                                                          {"proxy-buffers", "4 256k"},
                                                          {"proxy-busy-buffers-size", "256k"},
                                                          {"proxy-buffer-size", "64k"},
                                                          {"proxy-buffers", "16 16k"},
                                                          {"proxy-busy-buffers-size", "64k"},
                                                          {"proxy-buffer-size", "1m"},
                                                          {"proxy-buffers", "2 4k"},
                                                          {"proxy-busy-buffers-size", "1k"},
                                                          {"proxy-buffer-size", "1024m"},
                                                          {"proxy-buffers", "3 12k"},
                                                          {"proxy-busy-buffers-size", "24k"}}) {
        t.push_back({"companions", {{property, value}}});
    }
    t.push_back({"companions", {{"proxy-buffer-size", "128k"}, {"proxy-buffers", "4 256k"}}});
    t.push_back({"companions", {{"proxy-buffers", "4 256k"}, {"proxy-busy-buffers-size", "256k"}}});
    // A "$" in the error log's path is a byte of the file's name: the file
    // is opened as written, its directory looked at as written.
    add(t, "error_log $ as text", "error-log-path",
        {"@/$host.error.log", "@/$host.error.log warn", "@/${host}-e.log", "@/e$.log", "@/$nodir/e.log",
         "@/$host/e.log", "$host.log"});
    // One value with the dressing that the template supplies around it.
    add(t, "dressing: the directive's ;", "proxy-read-timeout", {"90;", "90 ;", "90; ", "1h;", "1H;", "90;;", "9x;"});
    add(t, "dressing: the directive's ;", "client-max-body-size", {"20m;", "20m ;", "20MB;", "0;"});
    add(t, "dressing: the directive's ;", "proxy-buffering", {"off;", "on ;", "yes;"});
    add(t, "dressing: the directive's ;", "underscore-in-headers", {"on;", "off;"});
    add(t, "dressing: the directive's ;", "proxy-buffers", {"8 4k;", "8 4k ;"});
    add(t, "dressing: the directive's ;", "proxy-buffer-size", {"4k;"});
    add(t, "dressing: the directive's ;", "x-forwarded-for-value", {"$remote_addr;", "\"$remote_addr\";"});
    add(t, "dressing: the directive's ;", "x-forwarded-ssl", {"on;", "; "});
    add(t, "dressing: the directive's ;", "bind-address-ipv4", {"127.0.0.1;", "*;"});
    add(t, "dressing: the directive's ;", "bind-address-ipv6", {"::1;", "::;"});
    add(t, "dressing: the directive's ;", "error-log-path", {"@/e.log;", "@/e.log warn;", "stderr;"});
    add(t, "dressing: the directive's ;", "access-log-path", {"@/a.log;", "off;"});
    add(t, "dressing: the directive's ;", "access-log-format", {"combined ;", "combined buffer=32k;"});
    add(t, "dressing: the directive's ;", "hsts-max-age", {"31536000;", "max-age=31536000", "max-age=31536000;"});
    add(t, "dressing: brackets", "bind-address-ipv6",
        {"[::]", "[::1]", "[2001:db8::5]", "[::1]:80", "[::]:443", "[zz]", "[::1", "[]", "[::1]:", "[::1]x"});
    add(t, "dressing: a parameter first", "access-log-format",
        {"buffer=512k flush=1m", "buffer=32k", "gzip", "gzip=5 buffer=64k", "flush=5s", "if=$host", "buffer=0",
         "buffer=32k nope", "\"gzip\""});
    for (const char* path : {"@/$host.log", "syslog:server=127.0.0.1"}) {
        for (const char* format : {"buffer=32k", "if=$host"}) {
            // cppcheck-suppress useStlAlgorithm ; a table of trials, not a transformation
            t.push_back({"dressing: a parameter first", {{"access-log-path", path}, {"access-log-format", format}}});
        }
    }
    // Values meant for another property, or for another form.
    add(t, "the property meant", "bind-address-ipv4",
        {"2001:db8::5", "::", "::1", "[2001:db8::5]", "[::]:80", "[::1]:443"});
    add(t, "the property meant", "hsts",
        {"max-age=31536000", "max-age=63072000; includeSubDomains; preload", "\"max-age=31536000\"",
         "Strict-Transport-Security: max-age=31536000; includeSubDomains", "max-age=x"});
    add(t, "the property meant", "error-log-path", {"syslog", "syslog warn", "Syslog"});
    add(t, "the property meant", "access-log-path", {"syslog"});
    // The fixes of each kind of value, in every property of the kind.
    for (const char* property : {"proxy-buffering", "underscore-in-headers"}) {
        add(t, "switch fixes", property, {"true", "yes", "1", "enabled", "Enable", "FALSE", "no", "0", "disabled"});
    }
    for (const char* property : {"hsts", "hsts-preload", "disable-custom-config"}) {
        add(t, "boolean fixes", property, {"yes", "on", "1", "TRUE", "off", "No"});
    }
    add(t, "level fixes", "error-log-path",
        {"@/e.log warning", "@/e.log err", "@/e.log critical", "@/e.log WARN", "@/e.log Error", "@/e.log emergency",
         "@/e.log informational", "@/e.log panic", "@/e.log debugging", "@/e.log warning warn", "stderr warning",
         "syslog:server=127.0.0.1 warning"});
    add(t, "level fixes", "error-log-path",
        {"syslog:server=127.0.0.1,severity=warning", "syslog:server=127.0.0.1,severity=err",
         "syslog:server=127.0.0.1,severity=WARN,tag=a", "syslog:server=127.0.0.1,severity=critical warn"});
    add(t, "level fixes", "access-log-path", {"syslog:server=127.0.0.1,severity=warning"});
    add(t, "size and time fixes", "client-max-body-size", {"10 MB", "10 20", "10 mb", "1 GB"});
    add(t, "size and time fixes", "proxy-read-timeout", {"90 sec", "2 Minutes", "10 20"});
    return t;
}

// Random near misses of the simpler kinds, made from pieces.
std::vector<Trial> randomTrials() {
    std::mt19937 random(20261216);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    const std::vector<std::pair<const char*, std::vector<std::string>>> kinds = {
        {"client-max-body-size",
         {"0",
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
          "'"}},
        {"proxy-buffers",
         {"0", "1", "2", "3", "8", "16", "4k", "8k", "16k", "1m", "1g", " ", " ", "k", "m", "-", ".",
          "9223372036854775807"}},
        {"proxy-buffering", {"o", "n", "f", "O", "N", "F", " ", "\""}},
        {"proxy-read-timeout",
         {"0", "1", "5", "30", "60", "2147483647", "9223372036854775808", "ms", "s", "m", "h", "d", "w", "y", "M", "S",
          " ", ".", "-"}},
        {"x-forwarded-for-value", {"$", "remote_addr", "scheme", "{", "}", "\"", "'", " ", "a", "-", "1", "\\"}},
        {"bind-address-ipv4", {"1", "127", "0", ".", ".", "255", "256", "x", "*", " "}},
    };
    std::vector<Trial> trials;
    for (const auto& [property, pieces] : kinds) {
        for (int i = 0; i < 40; ++i) {
            std::string made;
            const unsigned count = 1 + random() % 4;
            for (unsigned j = 0; j < count; ++j) {
                made += pieces[random() % pieces.size()];
            }
            trials.push_back({"near misses", {{property, made}}});
        }
    }
    return trials;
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

// Whether this host can bind ::1: without IPv6, nginx refuses every IPv6
// listen address, and those trials say nothing of the check.
bool hostHasIPv6() {
    const int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

std::string shown(const std::string& value) {
    std::string out;
    for (const char c : value.size() > 80 ? value.substr(0, 40) + "..." : value) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\0') {
            out += "\\0";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return value.size() > 80 ? out + "(" + std::to_string(value.size()) + " bytes)" : out;
}

struct Tally {
    int tried = 0;
    int agreed = 0;
    int hostDependent = 0;
    int onPurpose = 0;
};

TEST(NginxDifferential, ErrorsExactlyWhenNginxRejects) {
    if (access(nginxPath, X_OK) != 0) {
        GTEST_SKIP() << "nginx is not installed: apt-get install nginx-light (the differential test needs it)";
    }
    const nv::Host host = nv::ProbeHost();
    const check::Interfaces interfaces = check::ProbeInterfaces();
    const int port = freePort();
    const bool ipv6 = hostHasIPv6();
    std::vector<Trial> trials = tableTrials();
    const std::vector<Trial> random = randomTrials();
    trials.insert(trials.end(), random.begin(), random.end());
    std::map<std::string, Tally> tallies;
    std::vector<std::string> classes;
    std::string disagreements;
    std::string apart;
    int fixesTried = 0;
    std::string brokenFixes;
    int companionsTried = 0;
    std::string brokenCompanions;
    int reasonsTried = 0;
    std::string wrongReasons;
    for (const Trial& trial : trials) {
        const bool listen6 = trial.values.count("bind-address-ipv6") > 0;
        if (listen6 && !ipv6) {
            continue;
        }
        const test_support::TempTree tree;
        const Values values = valuesOf(trial.values, host, tree.root());
        const OurVerdict check = ours(values, interfaces, host);
        const NginxVerdict nginx = nginxTest(tree, values, port, listen6);
        if (tallies.count(trial.klass) == 0) {
            classes.push_back(trial.klass);
        }
        Tally& tally = tallies[trial.klass];
        ++tally.tried;
        std::string tried;
        for (const auto& [name, value] : trial.values) {
            tried += name + " [" + shown(value) + "] ";
        }
        const std::string row = trial.klass + ": " + tried + "-> nginx " +
                                (nginx.rejects ? "rejects (" + nginx.says + ")" : "accepts") +
                                "; check: " + (check.codes.empty() ? std::string("passes") : check.codes) + "\n";
        const bool agrees = [&] {
            switch (check.ours) {
                case Ours::pass: return !nginx.rejects;
                case Ours::error: return nginx.rejects;
                case Ours::errorOnPurpose:
                    if (!nginx.rejects) {
                        ++tally.onPurpose;
                        apart += row;
                    }
                    return true;
                case Ours::hostDependent:
                    ++tally.hostDependent;
                    // nginx may refuse it for what depends on the host, not
                    // for its syntax.
                    return nginx.rejects ? dependsOnHost(nginx.says) : !check.disprovable;
            }
            return false;
        }();
        if (agrees) {
            ++tally.agreed;
        } else {
            disagreements += row;
        }
        // Where one error says what nginx says, nginx says it.
        ++reasonsTried;
        if (check.ours == Ours::error && nginx.rejects && check.reasons.size() == 1 &&
            nginx.says.find(check.reasons[0]) == std::string::npos) {
            wrongReasons += row + "  says (nginx: " + check.reasons[0] + ")\n";
        }
        // The trial's values with some of them changed, judged by both.
        const auto judgedWith = [&](const Values& changed) {
            Values stored = trial.values;
            for (const auto& [property, value] : changed) {
                stored[property] = value;
            }
            const test_support::TempTree changedTree;
            const Values values = valuesOf(stored, host, changedTree.root());
            return std::pair{ours(values, interfaces, host), nginxTest(changedTree, values, port, listen6)};
        };
        // Each set of companions, stored beside the value it holds with,
        // passes the check and nginx.
        for (const Values& set : check.companions) {
            const auto [again, nginxAgain] = judgedWith(set);
            ++companionsTried;
            if (again.ours == Ours::error || again.ours == Ours::errorOnPurpose || nginxAgain.rejects) {
                brokenCompanions.append(row).append("  with");
                for (const auto& [property, value] : set) {
                    brokenCompanions.append(" ").append(property).append("=[").append(value).append("]");
                }
                brokenCompanions.append(" -> nginx ").append(nginxAgain.rejects ? nginxAgain.says : "accepts");
                brokenCompanions.append("; check: ").append(again.codes).append("\n");
            }
        }
        // Each fix, stored in place of the value beside the others, passes
        // the check and nginx.
        for (const auto& [property, fix] : check.fixes) {
            const auto [again, nginxAgain] = judgedWith({{property, fix}});
            ++fixesTried;
            // A fix may draw a warning where the message says so.
            const bool announced = check.codes.find("the fix draws a warning") != std::string::npos;
            // nginx here may refuse what the warning says depends on the
            // host (an address it does not hold), as it does the value.
            const bool onHost = announced && again.ours == Ours::hostDependent && dependsOnHost(nginxAgain.says);
            if (again.ours == Ours::error || again.ours == Ours::errorOnPurpose || (nginxAgain.rejects && !onHost) ||
                (again.codes.find(property) != std::string::npos && !announced)) {
                brokenFixes.append(row).append("  fix ").append(property).append(" [").append(shown(fix));
                brokenFixes.append("] -> nginx ").append(nginxAgain.rejects ? "rejects (" : "accepts");
                if (nginxAgain.rejects) {
                    brokenFixes.append(nginxAgain.says).append(")");
                }
                brokenFixes.append("; check: ").append(again.codes.empty() ? std::string("passes") : again.codes);
                brokenFixes.append("\n");
            }
        }
    }
    std::printf(
        "differential, per class: values tried, agreements (of which host-dependent warnings), errors on "
        "purpose that nginx accepts\n");
    int tried = 0;
    int agreed = 0;
    for (const std::string& klass : classes) {
        const Tally& tally = tallies[klass];
        std::printf("  %-22s %4d tried, %4d agree (%d host-dependent), %d on purpose\n", klass.c_str(), tally.tried,
                    tally.agreed, tally.hostDependent, tally.onPurpose);
        tried += tally.tried;
        agreed += tally.agreed;
    }
    std::printf("  %-22s %4d tried, %4d agree\n", "all", tried, agreed);
    std::printf("errors on purpose, with nginx's verdict beside ours:\n%s", apart.c_str());
    std::printf("fixes offered, each stored in place and judged by both: %d\n", fixesTried);
    std::printf("sets of companions offered, each stored with the value they hold with: %d\n", companionsTried);
    EXPECT_EQ(brokenCompanions, "");
    EXPECT_GT(companionsTried, 20);
    EXPECT_EQ(wrongReasons, "");
    EXPECT_GT(reasonsTried, 500);
    EXPECT_EQ(disagreements, "");
    EXPECT_EQ(brokenFixes, "");
    EXPECT_GT(fixesTried, 50);
    EXPECT_GT(agreed, 850);
}

// The list of nginx's own variables is nginx's: every name of it, and every
// family with a name made up, is taken; names outside it are not.
TEST(NginxDifferential, TheVariablesOfTheListAreNginxsOwn) {
    if (access(nginxPath, X_OK) != 0) {
        GTEST_SKIP() << "nginx is not installed: apt-get install nginx-light (the differential test needs it)";
    }
    const nv::Host host = nv::ProbeHost();
    const int port = freePort();
    std::string all;
    for (const std::string_view name : check::OwnVariables()) {
        all.append("$").append(name);
    }
    for (const std::string_view family : check::VariableFamilies()) {
        all.append("$").append(family).append("made_up");
    }
    const test_support::TempTree tree;
    const NginxVerdict taken =
        nginxTest(tree, valuesOf({{"x-forwarded-for-value", all}}, host, tree.root()), port, false);
    EXPECT_FALSE(taken.rejects) << taken.says;
    for (const char* name : {"nosuch", "proxy_internal_body_chunked", "http", "sent_trailer", "0"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(check::KnownVariable(name));
        const test_support::TempTree scratch;
        const NginxVerdict refused = nginxTest(
            scratch, valuesOf({{"x-forwarded-for-value", std::string("$") + name}}, host, scratch.root()), port, false);
        EXPECT_TRUE(refused.rejects);
        EXPECT_NE(refused.says.find("unknown \"" + std::string(name) + "\" variable"), std::string::npos)
            << refused.says;
    }
}

// A socket on the loopback address, listening, and its port.
struct Listener {
    int fd = -1;
    int port = 0;
};

Listener listenOnLoopback() {
    Listener listener;
    listener.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener.fd >= 0 && bind(listener.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener.fd, 8) == 0 && getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        listener.port = ntohs(address.sin_port);
    }
    return listener;
}

void setTimeout(int fd) {
    const timeval limit{5, 0};
    (void)setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

// Sends the request to the port and reads the answer to its end, from a
// source address on the loopback network whose bytes hold a line feed and a
// carriage return (127.10.13.1).
std::string exchange(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(0x7F0A0D01U);
    if (fd >= 0) {
        (void)bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string answer;
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        setTimeout(fd);
        (void)send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::array<char, 4096> buffer{};
        for (ssize_t got = 0; (got = recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
            answer.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    if (fd >= 0) {
        close(fd);
    }
    return answer;
}

// One variable in a header that nginx sends to the upstream, and whether
// what a client can put in the request (a %0D%0A in the path, a line end in
// the body or in the user name of its authorization, line-end bytes in its
// address) splits the header there.
TEST(NginxDifferential, DecodedVariablesSplitAHeaderOnTheWire) {
    if (access(nginxPath, X_OK) != 0) {
        GTEST_SKIP() << "nginx is not installed: apt-get install nginx-light (the differential test needs it)";
    }
    const std::vector<std::string> variables = {"uri",
                                                "document_uri",
                                                "request_filename",
                                                "fastcgi_script_name",
                                                "1",
                                                "request_uri",
                                                "args",
                                                "arg_a",
                                                "query_string",
                                                "cookie_a",
                                                "http_x_a",
                                                "host",
                                                "request_body",
                                                "remote_user",
                                                "binary_remote_addr",
                                                "remote_addr",
                                                "content_length"};
    const Listener upstream = listenOnLoopback();
    ASSERT_GT(upstream.port, 0);
    // The upstream keeps what nginx sends it, one request per connection.
    std::vector<std::string> received;
    std::thread serve([&] {
        setTimeout(upstream.fd);
        while (true) {
            const int client = accept4(upstream.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                return;
            }
            setTimeout(client);
            std::string request;
            std::array<char, 4096> buffer{};
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = recv(client, buffer.data(), buffer.size(), 0);
                if (got <= 0) {
                    break;
                }
                request.append(buffer.data(), static_cast<std::size_t>(got));
            }
            received.push_back(request);
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
            if (received.size() == 1) {
                return;
            }
        }
    });
    const test_support::TempTree tree;
    const int port = freePort();
    std::string headers;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        headers += "      proxy_set_header X-V" + std::to_string(i) + " \"$" + variables[i] + "\";\n";
    }
    tree.file("nginx.conf",
              "pid " + tree.path("nginx.pid") + ";\nerror_log " + tree.path("error.log") +
                  ";\nevents {}\nhttp {\n  access_log off;\n  server {\n    listen 127.0.0.1:" + std::to_string(port) +
                  ";\n    location ~ ^/([^/]*) {\n      proxy_pass http://127.0.0.1:" + std::to_string(upstream.port) +
                  ";\n" + headers + "    }\n  }\n}\n");
    const std::string prefix = tree.root() + "/";
    const std::string conf = tree.path("nginx.conf");
    const std::string log = tree.path("error.log");
    std::vector<std::string> args = {
        nginxPath, "-p", prefix, "-c", conf, "-e", log, "-g", "daemon off; master_process off;"};
    std::vector<char*> argv(args.size() + 1, nullptr);
    std::transform(args.begin(), args.end(), argv.begin(), [](std::string& arg) { return arg.data(); });
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t server = 0;
    char* noEnvironment[] = {nullptr};
    ASSERT_EQ(posix_spawn(&server, nginxPath, &actions, nullptr, argv.data(), noEnvironment), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::string answer;
    // The user name "u\r\nX-Evil: 1" in base64, with the password "p".
    const std::string body = "b\r\nX-Evil: 1";
    const std::string request =
        "POST /x%0d%0aX-Evil:%201?a=b%0d%0aX-Arg-Evil:%202 HTTP/1.1\r\nHost: x\r\nCookie: "
        "a=c%0d%0aX-Cookie-Evil:%203\r\n"
        "Authorization: Basic dQ0KWC1FdmlsOiAxOnA=\r\n"
        "X-A: q\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    for (int tries = 0; tries < 50 && answer.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answer = exchange(port, request);
    }
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    shutdown(upstream.fd, SHUT_RDWR);
    serve.join();
    close(upstream.fd);
    ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    ASSERT_EQ(received.size(), 1U);
    const std::string& sent = received[0];
    for (std::size_t i = 0; i < variables.size(); ++i) {
        SCOPED_TRACE(variables[i]);
        // The header's line, and whether the next one is the client's.
        const std::string name = "\r\nX-V" + std::to_string(i) + ": ";
        const std::size_t at = sent.find(name);
        ASSERT_NE(at, std::string::npos) << sent;
        const std::size_t end = sent.find("\r\n", at + name.size());
        const std::string_view line = std::string_view(sent).substr(at + name.size(), end - at - name.size());
        const bool split =
            sent.compare(end, 8, "\r\nX-Evil") == 0 || line.find_first_of("\r\n") != std::string_view::npos;
        check::Context context;
        const check::Findings findings =
            check::Judge(*nv::FindProperty("x-forwarded-proto-value"), "$" + variables[i], context);
        const bool flagged = std::any_of(findings.begin(), findings.end(), [](const check::Finding& finding) {
            return finding.rule == check::Rule::splittableHeader;
        });
        EXPECT_EQ(flagged, split) << sent;
    }
}

}  // namespace
