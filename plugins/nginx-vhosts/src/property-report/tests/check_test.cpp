// The check's pieces by table: the tokenizer, the numbers, each family of
// judges, the rules between values, the level that decides where a problem
// belongs, and the rule catalogue with its examples and fixes. nginx's own
// verdicts on such values are in nginx_differential_test.cpp.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "check/grammar/addresses.h"
#include "check/grammar/numbers.h"
#include "check/grammar/slips.h"
#include "check/grammar/tokens.h"
#include "check/grammar/variables.h"
#include "check/judges/judges.h"
#include "check/judges/relations.h"
#include "check/rules/rules.h"
#include "check/run/check.h"
#include "nginx-vhosts/catalogue.h"
#include "nginx-vhosts/origin.h"

namespace {

namespace nv = nginx_vhosts;
using check::Breakout;
using check::Rule;

TEST(ReadArguments, WordsAndBreakouts) {
    const struct {
        std::string text;
        std::vector<std::string> words;
        Breakout breakout;
    } cases[] = {
        {"", {}, Breakout::none},
        {"1m", {"1m"}, Breakout::none},
        {"1h 30m", {"1h", "30m"}, Breakout::none},
        {"\"1h 30m\"", {"1h 30m"}, Breakout::none},
        {"'a b'", {"a b"}, Breakout::none},
        {" a\tb\nc\r", {"a", "b", "c"}, Breakout::none},
        {"a\\ b", {"a\\ b"}, Breakout::none},  // an unknown escape keeps its backslash
        {"\"a\\\"b\"", {"a\"b"}, Breakout::none},
        {"o\\n", {"o\n"}, Breakout::none},
        {"\"a\r\nb\"", {"a\r\nb"}, Breakout::none},  // a raw line end inside quotes is the word's
        {"a\"b", {"a\"b"}, Breakout::none},          // a quote inside a word is a character
        {"a#b", {"a#b"}, Breakout::none},
        {"a}b", {"a}b"}, Breakout::none},
        {"${remote_addr}", {"${remote_addr}"}, Breakout::none},
        {"a${remote_addr}", {"a${remote_addr}"}, Breakout::none},
        {"\\${x}", {"\\$"}, Breakout::opensBlock},  // an escaped "$" starts no variable
        {"a\\${remote_addr}", {"a\\$"}, Breakout::opensBlock},
        {"$remote_addr; return 200 hi", {"$remote_addr"}, Breakout::endsDirective},
        {"\"a\";", {"a"}, Breakout::endsDirective},
        {"a{b", {"a"}, Breakout::opensBlock},
        {"\"a\"{", {"a"}, Breakout::opensBlock},
        {"}a", {}, Breakout::closesBlock},
        {"x #note", {"x"}, Breakout::startsComment},
        {"\"open", {}, Breakout::openQuote},
        {"\"on\\\"", {}, Breakout::openQuote},
        {"on\\", {"on"}, Breakout::escapesEnd},
        {"\"on\"x", {"on"}, Breakout::afterQuote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const check::Arguments arguments = check::ReadArguments(c.text);
        EXPECT_EQ(arguments.words, c.words);
        EXPECT_EQ(arguments.breakout, c.breakout);
        EXPECT_FALSE(arguments.tooLong);
    }
}

TEST(ReadArguments, WordLengthAsWrittenAndWordsCounted) {
    const std::string a4095(4095, 'a');
    // Appended, not added (operator+ on a literal trips a false warning of g++ 12).
    const auto quoted = [](char quote, const std::string& text) { return std::string(1, quote).append(text) + quote; };
    const struct {
        std::string text;
        bool tooLong;
    } cases[] = {
        {a4095, false},
        {a4095 + "a", true},
        {quoted('"', a4095.substr(1)), false},  // 4094 inside quotes
        {quoted('"', a4095), true},
        {quoted('\'', a4095), true},
        {a4095.substr(2) + "\\t", false},  // an escape counts as written: 4093 + 2 bytes
        {a4095.substr(1) + "\\t", true},
        {a4095.substr(2) + "\\", false},  // ends in a backslash: the escape is what breaks
        {"x " + a4095, false},
        {a4095 + "a;", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(check::ReadArguments(c.text).tooLong, c.tooLong);
    }
    std::string many;
    for (int i = 0; i < 100; ++i) {
        many += "w ";
    }
    const check::Arguments counted = check::ReadArguments(many);
    EXPECT_EQ(counted.count, 100U);
    EXPECT_EQ(counted.words.size(), check::wordsKept);
}

TEST(ParseTime, NginxsGrammarInMilliseconds) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> milliseconds;  // nothing: not a time
    } cases[] = {
        {"60s", 60000},
        {"60", 60000},  // a number alone is seconds
        {"1h30m", 5400000},
        {"1h 30m", 5400000},
        {"1h  30m", 5400000},
        {"1w1d1h1m1s1ms", 694861001},
        {"10ms", 10},
        {"1s500ms", 1500},
        {"1h ", 3600000},
        {"5 6", 11000},
        {"1h 30 5", 3635000},
        {"0", 0},
        {"25d", 2160000000},
        {"9223372036854775807ms", 9223372036854775807ULL},
        {"9223372036854775s", 9223372036854775000ULL},
        {"1000000000d", 86400000000000000ULL},
        {"9223372036854775808ms", std::nullopt},  // beyond what nginx holds
        {"9223372036854776s", std::nullopt},
        {"10000000000000w", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"9223372036854775807ms1", std::nullopt},  // the sum overflows
        {"30m1h", std::nullopt},
        {"1s1s", std::nullopt},
        {"1y", std::nullopt},
        {"1M", std::nullopt},
        {"1.5s", std::nullopt},
        {"-1s", std::nullopt},
        {"1S", std::nullopt},
        {" 1h", std::nullopt},
        {"1 h", std::nullopt},
        {"5 6 7", std::nullopt},
        {"1s 5 6", std::nullopt},
        {"1 ms", std::nullopt},
        {"1h\t30m", std::nullopt},
        {"ms", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check::ParseTime(c.text), c.milliseconds);
    }
}

check::Interfaces testInterfaces() {
    check::Interfaces interfaces;
    interfaces.ipv4.push_back({127, 0, 0, 1});
    interfaces.ipv4.push_back({10, 0, 0, 5});
    interfaces.ipv6.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    return interfaces;
}

// Every finding of the property's value, "CODE message", one per line; ""
// when it passes.
std::string verdict(const char* property, const std::string& value, std::string_view accessLogPath = "") {
    static const check::Interfaces interfaces = testInterfaces();
    check::Context context;
    context.interfaces = &interfaces;
    context.accessLogPath = accessLogPath;
    std::string all;
    for (const check::Finding& finding : check::Judge(*nv::FindProperty(property), value, context)) {
        all += std::string(check::Info(finding.rule).code) + " " + finding.message + "\n";
    }
    return all;
}

struct Case {
    const char* property;
    std::string value;
    std::string starts;  // of the verdict: "CODE message..."; "" for a value that passes
};

void expectVerdicts(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " [" + c.value + "]");
        const std::string got = verdict(c.property, c.value);
        if (c.starts.empty()) {
            EXPECT_EQ(got, "");
        } else {
            EXPECT_TRUE(got.starts_with(c.starts)) << got;
        }
    }
}

TEST(Judge, SizesTimesAndFlags) {
    expectVerdicts({
        {"client-max-body-size", "1g", ""},
        {"client-max-body-size", "1M", ""},
        {"client-max-body-size", "10MB", "ZN201 \"10MB\" is not a size nginx can hold: digits, then k or m (or g"},
        {"client-max-body-size", "", "ZN104 the empty value gives client_max_body_size no value"},
        {"client-max-body-size", "  ", "ZN104 \"  \", blanks only, gives client_max_body_size no value"},
        {"client-max-body-size", "9223372036854775807", ""},
        {"client-max-body-size", "9223372036854775808", "ZN201 \"9223372036854775808\" is beyond the largest size"},
        {"client-max-body-size", "8796093022208m", "ZN201 \"8796093022208m\" is beyond the largest size"},
        {"client-max-body-size", "0", "ZN707 \"0\" turns client_max_body_size off"},
        {"proxy-buffer-size", "1g", "ZN201 \"1g\" is not a size nginx can hold: digits, then k or m (this directive"},
        {"proxy-buffer-size", "\"16k\"", ""},
        {"proxy-buffer-size", "0", ""},  // nginx takes it; the buffer rules judge it
        {"proxy-buffers", "8 4k", ""},
        {"proxy-buffers", "8", "ZN102 \"8\" is 1 argument to nginx, and proxy_buffers takes 2 arguments"},
        {"proxy-buffers", "0 4k", "ZN203 \"0\" is not a number of buffers"},
        {"proxy-buffers", "99999999999999999999 4k", "ZN203"},
        {"proxy-buffers", "8 0", "ZN202 \"8 0\" gives each proxy buffer the size zero"},
        {"proxy-buffers", "8 0k", "ZN202"},
        {"proxy-buffers", "8 4kb", "ZN201 \"4kb\" is not a size"},
        {"proxy-buffering", "ON", ""},
        {"proxy-buffering", "yes", "ZN204 invalid value \"yes\" in proxy_buffering: it must be \"on\" or \"off\""},
        {"underscore-in-headers", "true", "ZN204 invalid value \"true\" in underscores_in_headers"},
        {"underscore-in-headers", "off", ""},
        {"underscore-in-headers", "On", "ZN708 underscores_in_headers on passes header names"},
        {"proxy-read-timeout", "1h 30m", "ZN102 \"1h 30m\" is 2 arguments to nginx, and proxy_read_timeout takes 1"},
        {"proxy-read-timeout", "\"1h 30m\"", ""},
        {"proxy-read-timeout", "24d", ""},
        {"proxy-read-timeout", "2147483647ms", ""},
        {"proxy-read-timeout", "2147483648ms", "ZN206 \"2147483648ms\" is beyond the 2147483647 ms"},
        {"proxy-read-timeout", "25d", "ZN206"},
        {"proxy-read-timeout", "9223372036854775808ms", "ZN205 \"9223372036854775808ms\" is not a time"},
        {"proxy-read-timeout", "99999999999999999999", "ZN205"},
        {"proxy-read-timeout", "1.5s", "ZN205 \"1.5s\" is not a time"},
        {"proxy-read-timeout", std::string(4096, '1'), "ZN103 "},
    });
}

TEST(Judge, ListenAddresses) {
    expectVerdicts({
        {"bind-address-ipv4", "", ""},
        {"bind-address-ipv4", "127.0.0.1", ""},
        {"bind-address-ipv4", "127.0.0.2", ""},  // Linux binds all of 127/8
        {"bind-address-ipv4", "127.255.255.254", ""},
        {"bind-address-ipv4", "0.0.0.0", ""},
        {"bind-address-ipv4", "*", ""},
        {"bind-address-ipv4", "10.0.0.5", ""},
        {"bind-address-ipv4", "010.000.000.005", ""},  // decimal, as nginx reads it
        {"bind-address-ipv4", "10.9.9.9", "ZN305 \"10.9.9.9\" is held by no interface of this host"},
        {"bind-address-ipv4", "localhost", "ZN303 \"localhost\" is not an IPv4 address: nginx resolves it"},
        {"bind-address-ipv4", "127.1",
         "ZN304 \"127.1\" is not a dotted quad: the resolver reads it as the number "
         "127.0.0.1"},
        {"bind-address-ipv4", "0", "ZN304 \"0\" is not a dotted quad: the resolver reads it as the number 0.0.0.0"},
        {"bind-address-ipv4", "2130706433", "ZN304"},
        {"bind-address-ipv4", "0x7f.1", "ZN304"},
        {"bind-address-ipv4", "1.2.3",
         "ZN304 \"1.2.3\" is not a dotted quad: the resolver reads it as the number "
         "1.2.0.3, which nginx binds\nZN305"},
        {"bind-address-ipv4", "256.1.1.1", "ZN302 \"256.1.1.1\" is digits and dots but no IPv4 address"},
        {"bind-address-ipv4", "999.1.1.1", "ZN302"},
        {"bind-address-ipv4", "1.2.3.4.5", "ZN302"},
        {"bind-address-ipv4", "1.2.3.4 5", "ZN301 \"1.2.3.4 5\" is not one address"},
        {"bind-address-ipv4", "a:b[", "ZN302 \"a:b[\" has a port"},
        {"bind-address-ipv4", "10.0.0.5;", "ZN101"},
        {"bind-address-ipv4", "[::1]", "ZN308 \"[::1]\" is an IPv6 address in brackets"},
        {"bind-address-ipv6", "::", ""},
        {"bind-address-ipv6", "::1", ""},
        {"bind-address-ipv6", "2001:db8::5", "ZN305 \"2001:db8::5\" is held by no interface of this host"},
        {"bind-address-ipv6", "::ffff:127.0.0.1", "ZN307 \"::ffff:127.0.0.1\" is an IPv4-mapped address"},
        {"bind-address-ipv6", "fe80::1", "ZN307 \"fe80::1\" is a link-local address"},
        {"bind-address-ipv6", "febf::1", "ZN307"},
        {"bind-address-ipv6", "fec0::1", "ZN305"},
        {"bind-address-ipv6", "ff02::1", "ZN307 \"ff02::1\" is a multicast address"},
        {"bind-address-ipv6", "fe80::1%lo", "ZN306"},
        {"bind-address-ipv6", "zz", "ZN306 \"zz\" is not an IPv6 address"},
        {"bind-address-ipv6", "::1 ::2", "ZN301 \"::1 ::2\" is not one address"},
        {"bind-address-ipv6", "", "ZN104 the empty value leaves listen without an address"},
    });
}

TEST(Judge, ErrorLog) {
    expectVerdicts({
        {"error-log-path", "/var/log/e.log", ""},
        {"error-log-path", "stderr", ""},
        {"error-log-path", "/var/log/e.log debug_http debug_event", ""},
        {"error-log-path", "/var/log/e.log debug_core debug_core", ""},
        {"error-log-path", "/var/log/e.log warn extra",
         "ZN401 \"/var/log/e.log warn extra\": nginx reads \"extra\" "
         "as a log level and refuses it (nginx: \"invalid log level\")"},
        {"error-log-path", "/var/log/e.log warn warn",
         "ZN401 \"/var/log/e.log warn warn\": nginx reads \"warn\" as a "
         "log level and refuses it (nginx: \"duplicate log level\")"},
        {"error-log-path", "/var/log/e.log debug debug_http", "ZN401"},
        {"error-log-path", "/var/log/e.log debug_http warn", "ZN401"},
        {"error-log-path", "/var/log/e.log debug_foo", "ZN401"},
        {"error-log-path", "/var/log/e.log WARN", "ZN401"},
        {"error-log-path", "off", "ZN402 error_log off does not turn the error log off"},
        {"error-log-path", "", "ZN104 the empty value gives error_log no value"},
        {"error-log-path", "/var/log/", "ZN406 \"/var/log/\" ends in \"/\""},
        {"error-log-path", "/var/log/" + std::string(256, 'e'), "ZN407"},
        {"error-log-path", "/var/log/" + std::string(255, 'e'), ""},
        {"error-log-path", "syslog:server=127.0.0.1", ""},
        {"error-log-path", "syslog:server=127.0.0.1:514,facility=local7,severity=info,tag=web_1,nohostname", ""},
        {"error-log-path", "syslog:server=[::1]:514", ""},
        {"error-log-path", "syslog:server=unix:/dev/log", ""},
        {"error-log-path", "syslog:server=127.0.0.1,tag=", ""},
        {"error-log-path", "syslog:server=127.0.0.1,tag=" + std::string(32, 't'), ""},
        {"error-log-path", "syslog:server=127.0.0.1,nohostname,nohostname", ""},
        {"error-log-path", "syslog:server=logs.example",
         "ZN404 \"syslog:server=logs.example\": server= is a host "
         "name"},
        {"error-log-path", "syslog:", "ZN403 \"syslog:\": nginx knows no syslog parameter \"\""},
        {"error-log-path", "syslog:facility=local7", "ZN403 \"syslog:facility=local7\": no server= is given"},
        {"error-log-path", "syslog:server=127.0.0.1,facility=bogus", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1,facility=LOCAL7", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1,severity=warning", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1:0", "ZN403 \"syslog:server=127.0.0.1:0\": the port of server="},
        {"error-log-path", "syslog:server=127.0.0.1:65536", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1:x", "ZN403"},
        {"error-log-path", "syslog:server=::1", "ZN403"},
        {"error-log-path", "syslog:server=", "ZN403 \"syslog:server=\": server= names no host"},
        {"error-log-path", "syslog:server=unix:", "ZN403"},
        {"error-log-path", "syslog:server=999.1.1.1", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1,tag=a-b", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1,tag=" + std::string(33, 't'), "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1,nohostname=1", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1,", "ZN403"},
        {"error-log-path", "syslog:server=127.0.0.1,server=127.0.0.2",
         "ZN403 \"syslog:server=127.0.0.1,server="
         "127.0.0.2\": \"server\" is given twice"},
        {"error-log-path", "memory:32k", ""},
        {"error-log-path", "memory:6195", ""},
        {"error-log-path", "memory:2100",
         "ZN417 \"memory:2100\": nginx takes a memory buffer of 2099 bytes and the "
         "length of the configuration file's path"},
        {"error-log-path", "memory:6194", "ZN417"},
        {"error-log-path", "memory:1M debug", ""},
        {"error-log-path", "memory:2099", "ZN405 \"memory:2099\": the memory buffer must be a size of at least 2100"},
        {"error-log-path", "memory:0", "ZN405"},
        {"error-log-path", "memory:1g", "ZN405"},
        {"error-log-path", "memory:", "ZN405"},
        {"error-log-path", "memory:2048m", "ZN416"},
    });
}

TEST(Judge, EveryLevelAndFamily) {
    for (const char* level :
         {"debug", "info", "notice", "warn", "error", "crit", "alert", "emerg", "debug_core", "debug_alloc",
          "debug_mutex", "debug_event", "debug_http", "debug_mail", "debug_stream"}) {
        SCOPED_TRACE(level);
        const std::string value = std::string("/var/log/e.log ").append(level);
        EXPECT_EQ(verdict("error-log-path", value), "");
        EXPECT_TRUE(verdict("error-log-path", std::string(value).append(" bogus")).starts_with("ZN401"));
    }
    for (const std::string_view family : check::VariableFamilies()) {
        SCOPED_TRACE(family);
        // The client's headers alone are forgeable; the other families pass.
        const std::string got = verdict("x-forwarded-port-value", std::string("$").append(family).append("x_1"));
        EXPECT_TRUE(family == "http_" ? got.starts_with("ZN701") : got.empty()) << got;
        EXPECT_TRUE(check::KnownVariable(check::LowerCase(family).append("Y")));
    }
    EXPECT_FALSE(check::KnownVariable("http"));  // the family, not a name of its own
}

// The interfaces of the host that runs the test: what it holds binds.
TEST(Judge, ThisHostsInterfaces) {
    const check::Interfaces interfaces = check::ProbeInterfaces();
    ASSERT_FALSE(interfaces.ipv4.empty());
    check::Context context;
    context.interfaces = &interfaces;
    const auto judged = [&context](const char* property, const std::string& value) {
        return check::Judge(*nv::FindProperty(property), value, context);
    };
    for (const auto& address : interfaces.ipv4) {
        const std::string dotted = std::to_string(address[0]) + "." + std::to_string(address[1]) + "." +
                                   std::to_string(address[2]) + "." + std::to_string(address[3]);
        EXPECT_TRUE(judged("bind-address-ipv4", dotted).empty()) << dotted;
    }
    EXPECT_TRUE(judged("bind-address-ipv4", "127.0.0.1").empty());
    const bool loopback6 = std::find(interfaces.ipv6.begin(), interfaces.ipv6.end(),
                                     std::array<std::uint8_t, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) !=
                           interfaces.ipv6.end();
    if (loopback6) {
        EXPECT_TRUE(judged("bind-address-ipv6", "::1").empty());
    }
    const check::Findings missing = judged("bind-address-ipv4", "192.0.2.77");  // TEST-NET-1, held by no host
    ASSERT_EQ(missing.size(), 1U);
    EXPECT_EQ(missing[0].rule, Rule::addressNotHeld);
}

TEST(Judge, AccessLog) {
    expectVerdicts({
        {"access-log-path", "off", ""},
        {"access-log-path", "/var/log/nginx/$host.log", ""},
        {"access-log-path", "/var/log/nginx/$nosuch.log", "ZN501 $nosuch is not a variable that nginx defines"},
        {"access-log-path", "/var/log/a b.log", "ZN102 \"/var/log/a b.log\" is 2 arguments"},
        {"access-log-path", "/var/log/nginx/", "ZN406"},
        {"access-log-path", "syslog:server=127.0.0.1", ""},
        {"access-log-path", "syslog:server=127.0.0.1,bogus=1", "ZN403"},
        {"access-log-format", "combined", ""},
        {"access-log-format", "COMBINED", ""},  // format names are matched regardless of case
        {"access-log-format", "main", "ZN413 log format \"main\" is not nginx's own"},
        {"access-log-format", "\"\"", "ZN414 \"\\\"\\\"\" names no format"},
        // Parameters after the format are what access_log is for.
        {"access-log-format", "combined buffer=32k", ""},
        {"access-log-format", "combined buffer=32K flush=5s gzip=9 if=$host", ""},
        {"access-log-format", "combined gzip flush=5s", ""},
        {"access-log-format", "combined if=", ""},
        {"access-log-format", "combined if=$HOST", ""},
        {"access-log-format", "combined buffer=32k buffer=64k", ""},
        {"access-log-format", "combined nope", "ZN409 \"combined nope\": \"nope\": it is no parameter of access_log"},
        {"access-log-format", "combined BUFFER=32k", "ZN409"},
        {"access-log-format", "combined gzip=0",
         "ZN409 \"combined gzip=0\": \"gzip=0\": gzip= takes a compression "
         "level"},
        {"access-log-format", "combined gzip=10", "ZN409"},
        {"access-log-format", "combined gzip=", "ZN409"},
        {"access-log-format", "combined buffer=0", "ZN409 \"combined buffer=0\": \"buffer=0\": buffer= takes a size"},
        {"access-log-format", "combined buffer=1g", "ZN409"},
        {"access-log-format", "combined buffer=", "ZN409"},
        {"access-log-format", "combined buffer=4096m", "ZN416"},
        {"access-log-format", "combined buffer=32k flush=0", "ZN409"},
        {"access-log-format", "combined buffer=32k flush=1y", "ZN409"},
        {"access-log-format", "combined flush=5s", "ZN410 \"combined flush=5s\" gives flush= without buffer="},
        {"access-log-format", "combined if=$", "ZN502"},
        {"access-log-format", "combined if=$nosuch", "ZN501"},
        {"access-log-format", "main;", "ZN101"},
    });
    // The format is left out after an access-log path of off.
    EXPECT_EQ(verdict("access-log-format", "combined nope", "off"), "");
}

TEST(Judge, LogPathsOnThisHost) {
    check::Context context;
    context.lookAtDirectories = true;
    const auto judged = [&context](const char* property, const std::string& value) {
        std::string codes;
        for (const check::Finding& finding : check::Judge(*nv::FindProperty(property), value, context)) {
            codes += std::string(check::Info(finding.rule).code) + " ";
        }
        return codes;
    };
    EXPECT_EQ(judged("error-log-path", "/tmp/web-error.log"), "");
    EXPECT_EQ(judged("error-log-path", "logs/web-error.log"), "ZN408 ");
    EXPECT_EQ(judged("error-log-path", "/nonexistent-dir/web-error.log"), "ZN408 ");
    EXPECT_EQ(judged("error-log-path", "/etc/hostname/web-error.log"), "ZN408 ");  // a file, not a directory
    EXPECT_EQ(judged("access-log-path", "/tmp/$host/access.log"), "");             // made per request
    EXPECT_EQ(judged("access-log-path", "/tmp/access.log"), "");
    // error_log reads "$" as a byte of the name: the path is looked at as
    // written, its directory "$vhost" included.
    EXPECT_EQ(judged("error-log-path", "/tmp/$host.error.log"), "ZN418 ");
    EXPECT_EQ(judged("error-log-path", "/nonexistent-dir/$vhost/log/error.log"), "ZN418 ZN408 ");
    EXPECT_EQ(judged("error-log-path", "/tmp/$nosuch/error.log"), "ZN418 ZN408 ");
    EXPECT_EQ(judged("error-log-path", "logs/$host.log"), "ZN418 ZN408 ");
    EXPECT_EQ(judged("error-log-path", "/$x/"), "ZN418 ZN406 ");
    EXPECT_EQ(judged("access-log-path", "/nonexistent-dir/$host/access.log"), "");
    // syslog alone is a file in nginx's prefix, said as such rather than as
    // any relative path.
    EXPECT_EQ(judged("error-log-path", "syslog"), "ZN419 ");
    EXPECT_EQ(judged("error-log-path", "syslog warn"), "ZN419 ");
    EXPECT_EQ(judged("access-log-path", "syslog"), "ZN419 ");
    // The platform's defaults for this host are the platform's to make.
    context.isDefault = true;
    EXPECT_EQ(judged("access-log-path", "/nonexistent-dir/web-access.log"), "");
}

// Values as people paste them: one value with what the directive or the
// template puts around it, a value meant for another property, and the
// same slip in every property of its kind. Each row: the code and a part
// of the message that must be there, and the fix (nothing when none is
// certain).
TEST(Judge, WhatPeoplePaste) {
    const struct {
        const char* property;
        std::string value;
        const char* code;
        const char* says;
        std::optional<std::string> fix;
    } cases[] = {
        // The directive's ";", with blanks around it or not.
        {"proxy-read-timeout", "90;", "ZN101", "which the template writes itself: nginx reads \"90;;\"", "90"},
        // A value meant that would hold only as a name that nothing
        // defines, and that no one gives such a thing, is no fix: the
        // message says why.
        {"access-log-format", "60 s", "ZN409",
         "\"60s\" would hold only as a log format named \"60s\", and a time names no format: the value meant cannot "
         "be told",
         std::nullopt},
        {"access-log-format", "access_log /var/log/nginx/access.log buffer=512k flush=1m;", "ZN101",
         "a path names no format", std::nullopt},
        {"bind-address-ipv4", "60 s", "ZN301", "a time names no host", std::nullopt},
        {"bind-address-ipv4", "0k.0.0.0  ", "ZN301",
         "which is no host name (its last label is all digits, as an address's are)", std::nullopt},
        {"access-log-path", "syslog:serverw127.8589934591.0.1", "ZN403",
         "\"syslog:server=serverw127.8589934591.0.1\" would hold only as a host named \"serverw127.8589934591.0.1\", "
         "which is no host name",
         std::nullopt},
        // Names that something may define are fixes, with their warning.
        {"access-log-format", "main;", "ZN101", "the fix draws a warning: log format \"main\"", "main"},
        {"bind-address-ipv4", "localhost;", "ZN101", "the fix draws a warning: \"localhost\"", "localhost"},
        // The header's whole text in its max-age: the rest is other
        // properties' to set, and said so.
        {"hsts-max-age", "max-age=31536000; includeSubDomains", "ZN602",
         "the platform writes itself from hsts true, hsts-max-age 31536000 and hsts-include-subdomains true: set "
         "each of those",
         "31536000"},
        {"hsts-max-age", "Strict-Transport-Security: max-age=63072000; includeSubDomains; preload", "ZN602",
         "hsts-max-age 63072000, hsts-include-subdomains true and hsts-preload true", "63072000"},
        // A time too long for a number: the bound said is the one that
        // holds (ZN206 refuses anything longer anyway).
        {"proxy-read-timeout", "99999999999999999999s", "ZN205",
         "at most 2147483647 ms (about 24.8 days) in all, the longest that nginx's timers wait", std::nullopt},
        {"proxy-read-timeout", "90 ;", "ZN101", "\"90 ;\" ends in \";\"", "90"},
        {"proxy-read-timeout", "90;\r", "ZN101", "ends in \";\"", "90"},
        {"client-max-body-size", "20m;", "ZN101", "ends in \";\"", "20m"},
        {"proxy-buffering", "off;", "ZN101", "ends in \";\"", "off"},
        {"proxy-buffers", "8 4k ;", "ZN101", "ends in \";\"", "8 4k"},
        {"x-forwarded-for-value", "\"$remote_addr\";", "ZN101", "ends in \";\"", "\"$remote_addr\""},
        {"bind-address-ipv4", "127.0.0.1;", "ZN101", "becomes a directive of its own", "127.0.0.1"},
        {"error-log-path", "/tmp/e.log warn;", "ZN101", "ends in \";\"", "/tmp/e.log warn"},
        // Without it the value still breaks a rule, or there is more than one.
        {"proxy-read-timeout", "9x;", "ZN101", "ends in \";\"", std::nullopt},
        {"proxy-read-timeout", "90;;", "ZN101", "ends the directive", "90"},
        {"proxy-read-timeout", "90; 1", "ZN101", "ends the directive", std::nullopt},
        {"x-forwarded-ssl", ";", "ZN101", "ends the directive", std::nullopt},
        // What else is pasted around a value: a comment, the directive's or
        // the property's name, quotes, lookalike characters; each fix is
        // the value that was meant.
        {"proxy-read-timeout", "90s # read", "ZN101", "", "90s"},
        {"proxy-read-timeout", "proxy_read_timeout 90s;", "ZN101", "", "90s"},
        {"proxy-read-timeout", "proxy-read-timeout=90s", "ZN205", "", "90s"},
        {"proxy-read-timeout", "proxy-read-timeout: \"90s\"", "ZN102", "", "90s"},
        {"proxy-read-timeout", "90s\xef\xbc\x9b", "ZN205", "", "90s"},
        {"proxy-read-timeout", "\u00a090s", "ZN205", "", "90s"},
        {"proxy-read-timeout", "\u201c90s\u201d", "ZN205", "", "90s"},
        {"proxy-read-timeout", "90s\xe2\x80\x8b", "ZN205", "", "90s"},
        {"proxy-read-timeout", "\ufeff90s", "ZN205", "", "90s"},
        {"proxy-read-timeout", "\"90s;\"", "ZN205", "", "90s"},
        {"proxy-read-timeout", "\\\"90s\\\"", "ZN205", "", "90s"},
        {"proxy-read-timeout", "90 sec", "ZN102", "", "90s"},
        {"proxy-read-timeout", "90 seconds", "ZN102", "", "90s"},
        {"proxy-read-timeout", "500MS", "ZN205", "", "500ms"},
        {"proxy-read-timeout", "500 msec", "ZN102", "", "500ms"},
        {"proxy-read-timeout", "proxy_read_timeout 90 sec; # read", "ZN101", "", "90s"},
        {"client-max-body-size", "10 kilobytes", "ZN102", "", "10k"},
        {"client-max-body-size", "10 megabytes", "ZN102", "", "10m"},
        {"client-max-body-size", "10KiB", "ZN201", "", "10k"},
        {"client-max-body-size", "10MiB", "ZN201", "", "10m"},
        {"client-max-body-size", "1GiB", "ZN201", "", "1g"},
        {"hsts-max-age", "180d", "ZN602", "", "15552000"},
        {"hsts-max-age", "180 days", "ZN602", "", "15552000"},
        {"hsts-max-age", "2 days", "ZN602", "", "172800"},
        {"hsts-max-age", "31,536,000", "ZN602", "", "31536000"},
        {"hsts-max-age", "31 536 000", "ZN602", "", "31536000"},
        {"hsts-max-age", "31_536_000", "ZN602", "", "31536000"},
        {"hsts-max-age", "1,5", "ZN602", "", std::nullopt},  // no thousands
        {"hsts-max-age", "max-age=31536000; includeSubDomains", "ZN602", "", "31536000"},
        {"hsts-max-age", "Strict-Transport-Security: max-age=31536000", "ZN602", "", "31536000"},
        {"hsts-max-age", "max-age=\"31536000\"", "ZN101", "", "31536000"},
        {"hsts-max-age", "180 weeks", "ZN602", "", std::nullopt},  // no unit of delta-seconds
        {"hsts", "true;", "ZN601", "", "true"},
        {"hsts", "\"false\"", "ZN601", "", "false"},
        {"hsts", "true # on", "ZN601", "", "true"},
        {"proxy-buffering", "proxy_buffering off;", "ZN101", "", "off"},
        {"access-log-format", "combined buffer=64KB", "ZN409", "", "combined buffer=64k"},
        {"access-log-format", "combined buffer=64KB flush=5S", "ZN409", "", "combined buffer=64k flush=5s"},
        {"access-log-format", "combined flush=5S buffer=1k", "ZN409", "", "combined flush=5s buffer=1k"},
        {"error-log-path", "syslog:10.0.0.1", "ZN403", "", "syslog:server=10.0.0.1"},
        {"error-log-path", "syslog: server=10.0.0.1", "ZN401", "", "syslog:server=10.0.0.1"},
        {"error-log-path", "syslog:server=10.0.0.1, facility=local7 warn", "ZN401", "",
         "syslog:server=10.0.0.1,facility=local7 warn"},
        {"access-log-path", "syslog:10.0.0.1", "ZN403", "", "syslog:server=10.0.0.1"},
        {"bind-address-ipv6", "2001:db8::5 ipv6only=on", "ZN301", "", "2001:db8::5"},
        {"bind-address-ipv4", "[10.0.0.1]", "ZN306", "", "10.0.0.1"},
        {"bind-address-ipv4", "10.0.0.1 default_server", "ZN301", "", "10.0.0.1"},
        {"bind-address-ipv4", "10.0.0.1 bogus", "ZN301", "", std::nullopt},
        // The brackets (and port) of listen, which the template writes.
        {"bind-address-ipv6", "[::]", "ZN306", "is in brackets, which the template writes itself", "::"},
        {"bind-address-ipv6", "[::1]", "ZN306", "nginx reads \"[[::1]]:PORT\" (nginx: invalid host)", "::1"},
        {"bind-address-ipv6", "[::1]:443", "ZN306", "is in brackets with a port", "::1"},
        {"bind-address-ipv6", "[zz]", "ZN306", "is in brackets", std::nullopt},
        {"bind-address-ipv6", "[::1]x", "ZN306", "is not an IPv6 address", std::nullopt},
        // A parameter of access_log where the format's name belongs.
        {"access-log-format", "buffer=512k flush=1m", "ZN414",
         "names no format: nginx reads its first word, the parameter \"buffer=512k\", as the format's name",
         "combined buffer=512k flush=1m"},
        {"access-log-format", "gzip", "ZN414", "unknown log format \"gzip\"", "combined gzip"},
        {"access-log-format", "gzip=5", "ZN414", "the parameter \"gzip=5\", as the format's name", "combined gzip=5"},
        {"access-log-format", "if=$host", "ZN414", "names no format", "combined if=$host"},
        {"access-log-format", "flush=5s", "ZN414", "names no format", std::nullopt},  // still no buffer
        {"access-log-format", "buffer=0", "ZN414", "names no format", std::nullopt},
        // An IPv6 address where the IPv4 one goes: the property meant.
        {"bind-address-ipv4", "2001:db8::5", "ZN302",
         "is an IPv6 address without brackets: nginx reads what follows a colon as the port (nginx: invalid port); an "
         "IPv6 listen address is bind-address-ipv6's",
         std::nullopt},
        {"bind-address-ipv4", "[::1]", "ZN308", "is bind-address-ipv6's, without brackets", std::nullopt},
        {"bind-address-ipv4", "[::1]:80", "ZN302", "has a port", std::nullopt},
        // The header's text where a switch of the platform goes.
        {"hsts", "max-age=31536000", "ZN601",
         "the platform writes that header itself, from hsts true, hsts-max-age "
         "31536000",
         std::nullopt},
        {"hsts", "max-age=63072000; includeSubDomains; preload", "ZN601",
         "from hsts true, hsts-max-age 63072000, hsts-include-subdomains true and hsts-preload true", std::nullopt},
        {"hsts", "Strict-Transport-Security: \"max-age=600; includeSubDomains\"", "ZN601",
         "hsts-max-age 600 and hsts-include-subdomains true", std::nullopt},
        {"hsts", "max-age=600; bogus", "ZN601", "is not a boolean of the platform: exactly true", std::nullopt},
        {"hsts-max-age", "max-age=31536000;", "ZN602", "is not delta-seconds", "31536000"},
        // One table of slips for each kind of value.
        {"proxy-buffering", "true", "ZN204", "must be \"on\" or \"off\"", "on"},
        {"underscore-in-headers", "true", "ZN204", "must be \"on\" or \"off\"", "on"},
        {"underscore-in-headers", "Yes", "ZN204", "must be", "on"},
        {"underscore-in-headers", "1", "ZN204", "must be", "on"},
        {"underscore-in-headers", "disabled", "ZN204", "must be", "off"},
        {"proxy-buffering", "enabled", "ZN204", "must be", "on"},
        {"hsts-preload", "Yes", "ZN601", "exactly true or false", "true"},
        {"disable-custom-config", "off", "ZN601", "exactly true or false", "false"},
        {"error-log-path", "/tmp/e.log warning", "ZN401", "nginx reads \"warning\" as a log level", "/tmp/e.log warn"},
        {"error-log-path", "/tmp/e.log WARN", "ZN401", "as a log level", "/tmp/e.log warn"},
        {"error-log-path", "/tmp/e.log err", "ZN401", "as a log level", "/tmp/e.log error"},
        {"error-log-path", "/tmp/e.log critical", "ZN401", "as a log level", "/tmp/e.log crit"},
        {"error-log-path", "/tmp/e.log warning warn", "ZN401", "as a log level", std::nullopt},
        {"error-log-path", "/tmp/e.log loud", "ZN401", "as a log level", std::nullopt},
        {"error-log-path", "syslog:server=127.0.0.1,severity=warning", "ZN403", "severity=warning is not one",
         "syslog:server=127.0.0.1,severity=warn"},
        {"error-log-path", "syslog:server=127.0.0.1,severity=err,tag=x warn", "ZN403", "severity=err",
         "syslog:server=127.0.0.1,severity=error,tag=x warn"},
        {"access-log-path", "syslog:server=127.0.0.1,severity=critical", "ZN403", "severity=critical",
         "syslog:server=127.0.0.1,severity=crit"},
        {"client-max-body-size", "10 MB", "ZN102", "2 arguments", "10m"},
        {"client-max-body-size", "10 20", "ZN102", "2 arguments", std::nullopt},
        {"proxy-read-timeout", "90 sec", "ZN102", "2 arguments", "90s"},
        {"proxy-read-timeout", "2 Minutes", "ZN102", "2 arguments", "2m"},
        // A path that ends in /.. names a directory on every host.
        {"error-log-path", "logs/..", "ZN406", "ends in \"/..\", which names a directory", std::nullopt},
        {"access-log-path", "/var/log/nginx/..", "ZN406", "ends in \"/..\"", std::nullopt},
        {"error-log-path", "..", "ZN406", "ends in \"..\"", std::nullopt},
    };
    static const check::Interfaces interfaces = testInterfaces();
    check::Context context;
    context.interfaces = &interfaces;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " [" + c.value + "]");
        const nv::Property& property = *nv::FindProperty(c.property);
        const check::Findings findings = check::Judge(property, c.value, context);
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(check::Info(findings[0].rule).code, c.code) << findings[0].message;
        // What the judge offers before the fix is held to its place: the
        // check keeps it only where it passes.
        // The value meant may draw a warning (an address this host does not
        // hold), which the message then says, or hold only as a name that
        // no one gives such a thing, which it says too.
        std::string warned;
        std::string unmeant;
        const std::optional<std::string> fix =
            findings[0].fix ? check::PassingFix(property, *findings[0].fix, context,
                                                findings[0].fixIsMeant ? &warned : nullptr, &unmeant)
                            : std::nullopt;
        EXPECT_EQ(fix, c.fix);
        const std::string said = check::Join({findings[0].message, warned, unmeant});
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    // A value with parameters after the format is what its author meant.
    EXPECT_EQ(verdict("access-log-format", "combined buffer=32k flush=5s"), "");
}

TEST(Judge, HeadersAndVariables) {
    expectVerdicts({
        {"x-forwarded-for-value", "$remote_addr; return 200 hi",
         "ZN101 \"$remote_addr; return 200 hi\" ends the "
         "directive with \";\""},
        {"x-forwarded-for-value", "$proxy_add_x_forwarded_for", ""},
        {"x-forwarded-for-value", "$http_x_real_ip", "ZN701 \"$http_x_real_ip\" passes on what the client sent"},
        {"x-forwarded-for-value", "${remote_addr}", ""},
        {"x-forwarded-for-value", "$HOST", ""},  // names are matched regardless of case
        {"x-forwarded-for-value", "$Remote_Addr", ""},
        {"x-forwarded-for-value", "$ARG_x", ""},
        {"x-forwarded-for-value", "$msie$connections_active$upstream_cache_etag$proxy_internal_body_length", ""},
        {"x-forwarded-for-value", "$1", "ZN702 $1 holds part of the request path as nginx decodes it"},
        {"x-forwarded-for-value", "$9", "ZN702 $9 holds part of the request path as nginx decodes it"},
        {"x-forwarded-ssl", "$request_body", "ZN702 $request_body holds the request body as the client sent it"},
        {"x-forwarded-ssl", "$remote_user", "ZN702 $remote_user holds the user name of the client's Basic"},
        {"x-forwarded-ssl", "x$binary_remote_addr", "ZN702 $binary_remote_addr holds the client's address as four"},
        {"x-forwarded-ssl", "$ssl_client_raw_cert", "ZN702 $ssl_client_raw_cert holds the client's certificate"},
        {"x-forwarded-ssl", "$ssl_client_escaped_cert", ""},
        {"x-forwarded-for-value", "$10", "ZN702"},  // $1, then the text 0
        {"x-forwarded-for-value", "$0", "ZN501 $0 is not a variable that nginx defines: nginx accepts it only where"},
        {"x-forwarded-for-value", "${1}", "ZN501 $1 is not a variable"},
        {"x-forwarded-for-value", "${10}", "ZN501 $10 is not a variable"},
        {"x-forwarded-for-value", "$foo", "ZN501 $foo is not a variable that nginx defines"},
        {"x-forwarded-for-value", "$", "ZN502 \"$\" holds a \"$\" that starts no variable name"},
        {"x-forwarded-for-value", "${remote_addr", "ZN502 \"${remote_addr\" holds \"${\" whose name is not closed"},
        {"x-forwarded-for-value", "${remote-addr}",
         "ZN502 \"${remote-addr}\" holds \"${\" whose name is not closed by "
         "\"}\" (nginx: the closing bracket in \"remote\" variable"},
        {"x-forwarded-for-value", "${}", "ZN502"},
        {"x-forwarded-for-value", "\\${x}", "ZN101 \"\\\\${x}\" opens a block"},
        {"x-forwarded-for-value", "", "ZN104 the empty value gives proxy_set_header X-Forwarded-For no value"},
        {"x-forwarded-for-value", "\"\"", ""},
        {"x-forwarded-for-value", "a b",
         "ZN102 \"a b\" is 2 arguments to nginx, and proxy_set_header X-Forwarded-For "
         "takes 1 argument here (in double quotes it is one: \"\\\"a b\\\"\")"},
        {"x-forwarded-for-value", "a\tb",
         "ZN102 \"a\\tb\" is 2 arguments to nginx, and proxy_set_header "
         "X-Forwarded-For takes 1 argument here (nginx: invalid number of arguments)"},
        {"x-forwarded-for-value", "a'b c",
         "ZN102 \"a'b c\" is 2 arguments to nginx, and proxy_set_header "
         "X-Forwarded-For takes 1 argument here (nginx"},
        {"x-forwarded-proto-value", "\"https\r\nX-Evil: 1\"",
         "ZN503 \"\\\"https\\r\\nX-Evil: 1\\\"\" puts a line end "
         "into the header value"},
        {"x-forwarded-proto-value", "\"https\\r\\nX-Evil: 1\"", "ZN503"},
        {"x-forwarded-proto-value", "a\\nb", "ZN503"},
        {"x-forwarded-proto-value", "\"a\rb\"", "ZN503"},
        {"x-forwarded-for-value", "$http_x_forwarded_for",
         "ZN701 \"$http_x_forwarded_for\" passes on what the client "
         "sent in its own header"},
        {"x-forwarded-for-value", "${HTTP_X_FORWARDED_FOR}", "ZN701"},
        {"x-forwarded-for-value", "$http_x_forwarded_for,$remote_addr", ""},
        {"x-forwarded-proto-value", "$http_x_forwarded_proto", "ZN701"},
        {"x-forwarded-proto-value", "$http_x_forwarded_for", "ZN701 \"$http_x_forwarded_for\" passes on what"},
        {"x-forwarded-proto-value", "$http_x_forwarded_scheme", "ZN701 \"$http_x_forwarded_scheme\" passes on"},
        {"x-forwarded-proto-value", "https-$http_x_a", ""},
        {"x-forwarded-port-value", "$http_x_forwarded_port", "ZN701"},
        {"x-forwarded-ssl", "$http_x_forwarded_ssl", "ZN701"},
        {"x-forwarded-ssl", "$https", ""},
        {"x-forwarded-ssl", "", ""},
        {"x-forwarded-ssl", "on off", "ZN102 \"on off\" is 2 arguments"},
        {"x-forwarded-proto-value", "$uri", "ZN702 $uri holds the request path"},
        {"x-forwarded-proto-value", "x$document_uri", "ZN702"},
        {"x-forwarded-proto-value", "$request_filename", "ZN702"},
        {"x-forwarded-proto-value", "$request_uri", ""},
    });
}

TEST(Judge, PlatformKinds) {
    expectVerdicts({
        {"hsts-max-age", "31536000", ""},
        {"hsts-max-age", "abc", "ZN602 \"abc\" is not delta-seconds (RFC 6797)"},
        {"hsts-max-age", "1\"; x", "ZN101 \"1\\\"; x\" breaks out of the quoted header value"},
        {"hsts-max-age", "1\\", "ZN101"},
        {"hsts-max-age", "1\r\nX: y", "ZN503"},
        {"hsts-max-age", "", "ZN602 \"\" is not delta-seconds"},
        {"hsts-max-age", std::string(4086, '1'), ""},       // how long it may be depends on the others
        {"hsts-max-age", std::string(4087, '1'), "ZN103"},  // too long whatever they are
        {"hsts-max-age", "1\\r\\nX: y", "ZN503"},           // an escape inside the quoted header
        {"hsts-max-age", "1\\\"", "ZN602"},                 // an escaped quote stays inside
        {"hsts", "true", ""},
        {"hsts", "True", "ZN601 \"True\" is not a boolean of the platform: exactly true or false"},
        {"hsts-preload", "true ", "ZN601 \"true \" is not a boolean"},
        {"disable-custom-config", "", "ZN601 \"\" is not a boolean"},
        {"nginx-conf-sigil-path", "deploy/nginx.conf.sigil", ""},
        {"nginx-conf-sigil-path", "a..b/c", ""},
        {"nginx-conf-sigil-path", "/etc/nginx.conf.sigil", "ZN604 \"/etc/nginx.conf.sigil\" is absolute"},
        {"nginx-conf-sigil-path", "a/../b.sigil",
         "ZN605 \"a/../b.sigil\" holds a \"..\" component: the platform "
         "takes a path inside the app's repository with none"},
        {"nginx-conf-sigil-path", "..", "ZN605"},
        {"nginx-conf-sigil-path", "", "ZN603 the empty value names no file"},
    });
    // No control byte of a value reaches a message, and a long value is
    // shortened.
    for (const char c : verdict("hsts", "\x1b[31mtrue")) {
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20U && c != '\n') << static_cast<int>(c);
    }
    const std::size_t large = 50000000;
    const std::string longVerdict = verdict("hsts", std::string(large, 'x'));
    EXPECT_LT(longVerdict.size(), 300U);
    EXPECT_NE(longVerdict.find("... (50000000 bytes)"), std::string::npos) << longVerdict;
}

TEST(Judge, FixesWhereOneIsCertain) {
    const struct {
        const char* property;
        const char* value;
        std::optional<std::string> fix;
    } cases[] = {
        {"client-max-body-size", "10MB", "10m"},
        {"client-max-body-size", "10mb", "10m"},
        {"client-max-body-size", "2GB", "2g"},
        {"client-max-body-size", "1.5m", "1536k"},  // a whole number of the smaller unit
        {"proxy-buffer-size", "1G", "1024m"},
        {"proxy-buffer-size", "16KB", "16k"},
        {"proxy-buffers", "8 4KB", "8 4k"},
        {"proxy-buffers", "x 4KB", std::nullopt},
        {"proxy-read-timeout", "1h 30m", "1h30m"},
        {"proxy-read-timeout", "1H", "1h"},
        {"proxy-read-timeout", "1M", std::nullopt},      // a month, or a minute?
        {"proxy-read-timeout", "30d 1h", std::nullopt},  // beyond the timers either way
        {"proxy-buffering", "yes", "on"},
        {"proxy-buffering", "False", "off"},
        {"proxy-buffering", "maybe", std::nullopt},
        {"hsts", "True", "true"},
        {"hsts-preload", "no", "false"},
        {"hsts-max-age", "31536000s", "31536000"},
        {"bind-address-ipv4", "127.1", "127.0.0.1"},
        {"nginx-conf-sigil-path", "/etc/nginx.conf.sigil", std::nullopt},
        {"x-forwarded-for-value", "$remote_addr;", "$remote_addr"},
        {"x-forwarded-for-value", "$remote_addr; return 200 hi", std::nullopt},
    };
    static const check::Interfaces interfaces = testInterfaces();
    check::Context context;
    context.interfaces = &interfaces;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " [" + c.value + "]");
        const nv::Property& property = *nv::FindProperty(c.property);
        const check::Findings findings = check::Judge(property, c.value, context);
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings[0].fix, c.fix);
        if (findings[0].fix) {
            EXPECT_TRUE(check::Judge(property, *findings[0].fix, context).empty());
        }
    }
}

// The values that must change with one kept as it is, each changed least.
TEST(BufferCompanions, TheLeastChangeWithWhichTheValueHolds) {
    const struct {
        const char* bufferSize;
        const char* buffers;
        const char* busy;
        const char* kept;
        std::vector<std::pair<std::string_view, std::string>> companions;
    } cases[] = {
        // What blog posts advise, one value at a time beside the defaults.
        {"128k", "8 4k", "8k", "proxy-buffer-size", {{"proxy-busy-buffers-size", "128k"}, {"proxy-buffers", "8 32k"}}},
        {"4k", "4 256k", "8k", "proxy-buffers", {{"proxy-busy-buffers-size", "256k"}}},
        {"4k", "8 4k", "256k", "proxy-busy-buffers-size", {{"proxy-buffers", "8 64k"}}},
        // A value that already holds stays out; a smaller one is taken
        // where a larger one is too large.
        {"16k", "8 4k", "8k", "proxy-buffer-size", {{"proxy-busy-buffers-size", "16k"}}},
        {"64k", "2 4k", "8k", "proxy-buffers", {{"proxy-buffer-size", "4k"}, {"proxy-busy-buffers-size", "4k"}}},
        {"4k", "8 4k", "1k", "proxy-busy-buffers-size", {{"proxy-buffer-size", "1k"}, {"proxy-buffers", "8 1k"}}},
        {"1m", "8 4k", "8k", "proxy-buffer-size", {{"proxy-busy-buffers-size", "1m"}, {"proxy-buffers", "8 256k"}}},
        // The largest size nginx takes has its companions too.
        {"1024m",
         "8 4k",
         "8k",
         "proxy-buffer-size",
         {{"proxy-busy-buffers-size", "1024m"}, {"proxy-buffers", "8 256m"}}},
        // Of two sets that change as little (busy down a doubling, or the
        // size of one buffer up one), the first found, the same every run.
        {"1k", "2 1k", "2k", "proxy-buffer-size", {{"proxy-busy-buffers-size", "1k"}}},
        // No change of the others holds it: the count, or a size above 1024m.
        {"4k", "1 4k", "8k", "proxy-buffers", {}},
        {"2048m", "8 4k", "8k", "proxy-buffer-size", {}},
        // Values that hold have none.
        {"4k", "8 4k", "8k", "proxy-buffer-size", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bufferSize) + " / " + c.buffers + " / " + c.busy + ", keeping " + c.kept);
        const check::MemberLookup member = [&c](std::string_view name) -> std::optional<check::Member> {
            const char* value = name == "proxy-buffer-size" ? c.bufferSize
                                : name == "proxy-buffers"   ? c.buffers
                                                            : c.busy;
            return check::Member{value, nv::Source::app, false, {}};
        };
        const auto companions = check::BufferCompanions(member, c.kept);
        EXPECT_EQ(companions, c.companions);
        if (!companions.empty()) {
            // The set holds with the kept value.
            const check::MemberLookup joined = [&](std::string_view name) -> std::optional<check::Member> {
                for (const auto& [property, value] : companions) {
                    if (property == name) {
                        return check::Member{value, nv::Source::app, false, {}};
                    }
                }
                return member(name);
            };
            EXPECT_TRUE(check::BufferCompanions(joined, c.kept).empty());
            const auto all = [](std::string_view) { return true; };
            EXPECT_TRUE(check::JudgeRelations(joined, all).empty());
        }
    }
}

TEST(BrokenBufferRule, NginxsRulesInItsOrder) {
    constexpr std::uint64_t k = 1024;
    const struct {
        check::ProxyBuffers buffers;
        std::string starts;
    } cases[] = {
        {{4 * k, 8, 4 * k, 8 * k}, ""},
        {{16 * k, 8, 4 * k, 8 * k}, "proxy_busy_buffers_size must be equal to or greater than the larger"},
        {{4 * k, 1, 4 * k, 8 * k}, "there must be at least 2 proxy_buffers"},
        {{8 * k, 1, 4 * k, 4 * k}, "there must be at least 2 proxy_buffers"},  // two broken: nginx names the count
        {{4 * k, 8, 4 * k, 28 * k}, ""},
        {{4 * k, 8, 4 * k, 29 * k}, "proxy_busy_buffers_size must be less than the size of all proxy_buffers"},
        {{4 * k, 2, 4 * k, 4 * k}, ""},
        {{8 * k, 2, 8 * k, 8 * k}, ""},
        {{8 * k, 2, 4 * k, 8 * k}, "proxy_busy_buffers_size must be less"},
        {{0, 8, 4 * k, 0}, "proxy_busy_buffers_size must be equal to or greater"},
        // Both busy-buffer rules broken: nginx names this one first.
        {{16 * k, 2, 4 * k, 8 * k}, "proxy_busy_buffers_size must be equal to or greater"},
        {{1024 * k * k, 8, 1024 * k * k, 1024 * k * k}, ""},
        {{1025 * k * k, 8, 1025 * k * k, 1025 * k * k},
         "the larger of proxy_buffer_size and one of the proxy_buffers must be at most 1024m"},
        {{1025 * k * k, 8, 4 * k, 1025 * k * k}, "proxy_busy_buffers_size must be less"},  // before the temp file
        {{4 * k, (std::uint64_t{1} << 52U) + 1, 4 * k, 8 * k}, "proxy_busy_buffers_size must be less"},  // wraps to 0
    };
    for (const auto& c : cases) {
        const std::string broken = check::BrokenBufferRule(c.buffers);
        SCOPED_TRACE(broken);
        EXPECT_TRUE(c.starts.empty() ? broken.empty() : broken.starts_with(c.starts));
    }
}

// One level checked from values given by name: the level's own, and (at an
// app) the platform-wide ones; every other property at its default.
struct Level {
    bool platform = false;
    std::map<std::string, std::string> own;
    std::map<std::string, std::string> global;
    std::vector<std::string> selected;  // every property when empty
};

// Each problem as "PROPERTY SOURCE CODE: message" (fix appended), in order.
std::vector<std::string> checkLevel(const Level& input, const nv::Host& host = {"/var/log/nginx", 4096, {}}) {
    static const check::Interfaces interfaces = testInterfaces();
    check::Context context;
    context.interfaces = &interfaces;
    context.lookAtDirectories = true;
    const auto catalogue = nv::Catalogue();
    check::Members selected;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        selected.set(i, input.selected.empty() || std::find(input.selected.begin(), input.selected.end(),
                                                            catalogue[i].name) != input.selected.end());
    }
    check::LevelCheck level = check::StartLevel(input.platform, input.platform ? "" : "web", selected);
    std::vector<std::string> problems;
    const check::Sink sink = [&](const check::Problem& problem, const check::Members&) {
        std::string line = std::string(problem.property.value_or("-")) + " " +
                           std::string(problem.source ? nv::SourceName(*problem.source) : "-") + " " +
                           std::string(check::Info(problem.rule).code) + ": " + problem.message;
        if (problem.fix) {
            line += " (fix: " + *problem.fix + ")";
        }
        problems.push_back(line);
    };
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::string defaultValue = catalogue[i].hostDefault(input.platform ? "" : "web", host);
        const auto find = [&](const std::map<std::string, std::string>& values) -> std::optional<std::string_view> {
            const auto found = values.find(std::string(catalogue[i].name));
            return found == values.end() ? std::nullopt : std::optional<std::string_view>(found->second);
        };
        const nv::Origin origin = input.platform ? nv::DecideOrigin(std::nullopt, find(input.own), defaultValue)
                                                 : nv::DecideOrigin(find(input.own), find(input.global), defaultValue);
        check::CheckValue(level, catalogue[i], origin, context, sink);
    }
    check::FinishLevel(level, context, sink);
    return problems;
}

TEST(CheckLevel, EveryDefaultPassesOnAnyPageSize) {
    for (const std::size_t pageSize :
         {std::size_t{4096}, std::size_t{16384}, std::size_t{65536}, std::size_t{1} << 21U}) {
        for (const char* logRoot : {"/var/log/nginx", "/var/log/openresty"}) {
            SCOPED_TRACE(std::to_string(pageSize) + " " + logRoot);
            for (const bool platform : {true, false}) {
                EXPECT_EQ(checkLevel({platform, {}, {}, {}}, {logRoot, pageSize, {}}), std::vector<std::string>{});
            }
        }
    }
}

TEST(CheckLevel, TheBufferRuleIsReportedOnTheStoredValueWithAllThree) {
    const std::string rule =
        "proxy_busy_buffers_size must be equal to or greater than the larger of proxy_buffer_size and one of the "
        "proxy_buffers";
    // At an app, on the app's own value, with each value's source.
    EXPECT_EQ(checkLevel({false, {{"proxy-buffer-size", "16k"}}, {}, {}}),
              std::vector<std::string>{"proxy-buffer-size app ZN207: with proxy-buffer-size \"16k\" (app), "
                                       "proxy-buffers \"8 4k\" (default) and proxy-busy-buffers-size \"8k\" (default), "
                                       "nginx refuses the configuration: " +
                                       rule});
    // A platform-wide value that the app's own breaks: on the app's.
    EXPECT_EQ(checkLevel({false, {{"proxy-busy-buffers-size", "4k"}}, {{"proxy-buffer-size", "8k"}}, {}}),
              std::vector<std::string>{"proxy-busy-buffers-size app ZN207: with proxy-buffer-size \"8k\" (global), "
                                       "proxy-buffers \"8 4k\" (default) and proxy-busy-buffers-size \"4k\" (app), "
                                       "nginx refuses the configuration: " +
                                       rule});
    // Each value stored at the level, when two are.
    EXPECT_EQ(checkLevel({true, {{"proxy-buffer-size", "16k"}, {"proxy-busy-buffers-size", "8k"}}, {}, {}}).size(), 2U);
    // At an app whose three values all come from the platform: not here.
    EXPECT_EQ(checkLevel({false, {}, {{"proxy-buffer-size", "16k"}}, {}}), std::vector<std::string>{});
    // Judged when any one of the three is selected, the others read for it
    // and not counted.
    const Level one{true, {{"proxy-buffer-size", "16k"}}, {}, {"proxy-busy-buffers-size"}};
    EXPECT_EQ(checkLevel(one).size(), 1U);
    EXPECT_EQ(checkLevel({true, {{"proxy-buffers", "8 0k"}}, {}, {"proxy-buffers"}}),
              std::vector<std::string>{"proxy-buffers global ZN202: \"8 0k\" gives each proxy buffer the size zero "
                                       "(nginx: \"proxy_buffers\" directive invalid value)"});
    // A value that is not of its kind is reported alone, not in the rule too.
    // Its fix is one only where it keeps the rules beside the others.
    EXPECT_EQ(checkLevel({false, {{"proxy-buffer-size", "1g"}}, {}, {}}),
              std::vector<std::string>{
                  "proxy-buffer-size app ZN201: \"1g\" is not a size nginx can hold: digits, then k or m (this "
                  "directive takes no g) (nginx: invalid value); \"1024m\" would be one, but with proxy-buffer-size "
                  "\"1024m\" (fix), proxy-buffers \"8 4k\" (default) and proxy-busy-buffers-size \"8k\" (default), "
                  "nginx refuses the configuration: " +
                  rule + ": it holds with proxy-busy-buffers-size \"1024m\" and proxy-buffers \"8 256m\""});
    // A value of the group pasted with its ";": the message names the
    // values to set with the one meant.
    EXPECT_EQ(checkLevel({false, {{"proxy-buffers", "16 16k;"}}, {}, {}}),
              std::vector<std::string>{
                  "proxy-buffers app ZN101: \"16 16k;\" ends in \";\", the end of a directive, which the template "
                  "writes itself: nginx reads \"16 16k;;\" (nginx: unexpected \";\"); \"16 16k\" would be one, but "
                  "with proxy-buffer-size \"4k\" (default), proxy-buffers \"16 16k\" (fix) and "
                  "proxy-busy-buffers-size \"8k\" (default), nginx refuses the configuration: " +
                  rule + ": it holds with proxy-busy-buffers-size \"16k\""});
    EXPECT_EQ(checkLevel({false,
                          {{"proxy-buffer-size", "1g"}, {"proxy-buffers", "8 1024m"}},
                          {{"proxy-busy-buffers-size", "1024m"}},
                          {}}),
              std::vector<std::string>{"proxy-buffer-size app ZN201: \"1g\" is not a size nginx can hold: digits, "
                                       "then k or m (this directive takes no g) (nginx: invalid value) (fix: 1024m)"});
}

// Addresses as nginx's own readers read them (each row was tried with
// nginx -t; the differential test tries them again where nginx is there).
TEST(Addresses, AsNginxsReadersReadThem) {
    const auto v4 = [](std::string_view text) {
        const std::optional<check::IPv4> address = check::ReadIPv4(text);
        if (!address) {
            return std::string("none");
        }
        return std::to_string((*address)[0]) + "." + std::to_string((*address)[1]) + "." +
               std::to_string((*address)[2]) + "." + std::to_string((*address)[3]);
    };
    EXPECT_EQ(v4("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(v4("127.0.0."), "127.0.0.0");
    EXPECT_EQ(v4("..."), "0.0.0.0");
    EXPECT_EQ(v4(".1.2.3"), "0.1.2.3");
    EXPECT_EQ(v4("127.0.0.0001"), "127.0.0.1");
    for (const char* refused : {"1.2.3", "1.2.3.4.", "256.0.0.1", "1.2.3.x", "", "127.1"}) {
        EXPECT_EQ(v4(refused), "none") << refused;
    }
    const auto v6 = [](std::string_view text) {
        const std::optional<check::IPv6> address = check::ReadIPv6(text);
        if (!address) {
            return std::string("none");
        }
        std::string groups;
        for (std::size_t i = 0; i < 16; i += 2) {
            char group[8];
            (void)std::snprintf(group, sizeof group, "%x", ((*address)[i] << 8U) | (*address)[i + 1]);
            if (i > 0) {
                groups += ':';
            }
            groups += group;
        }
        return groups;
    };
    EXPECT_EQ(v6("::1"), "0:0:0:0:0:0:0:1");
    EXPECT_EQ(v6("::"), "0:0:0:0:0:0:0:0");
    EXPECT_EQ(v6(":1::2"), "1:0:0:0:0:0:0:2");  // one leading colon skipped
    EXPECT_EQ(v6("::1:"), "0:0:0:0:0:0:1:0");   // a trailing colon adds a group
    EXPECT_EQ(v6("1::2:"), "1:0:0:0:0:0:2:0");
    EXPECT_EQ(v6("::1.2.3."), "0:0:0:0:0:0:102:300");
    EXPECT_EQ(v6("1:2:3:4:5:6:1.2.3.4"), "1:2:3:4:5:6:102:304");
    EXPECT_EQ(v6("::1:2:3:4:5:6:7"), "0:1:2:3:4:5:6:7");
    EXPECT_EQ(v6(":1:2:3:4:5:6:7:8"), "1:2:3:4:5:6:7:8");
    for (const char* refused :
         {":::1", ":", ":::", "1:::2", "1:2:3:4:5:6:7:", "1:2:3:4:5:6:7:8:", "1:2:3:4:5:6:7::", "::1:2:3:4:5:6:7:8",
          "::12345", "::.1.2.3", "::1.2.3", "1:2:3:4:5:6:7:1.2.3.4", "1.2.3.4", "::1%lo", "g::1"}) {
        EXPECT_EQ(v6(refused), "none") << refused;
    }
}

// A name one slip from exactly one of nginx's own: asked about, with the
// value that has it as the fix; none when the slip is from several.
TEST(Judge, VariablesOneSlipFromNginxsOwn) {
    const struct {
        std::string value;
        std::string asks;  // "" when nothing is asked
        std::optional<std::string> fix;
    } cases[] = {
        {"$remote-addr", "did you mean $remote_addr? nginx reads $remote and then \"-addr\"", "$remote_addr"},
        {"$shceme", "did you mean $scheme?", "$scheme"},   // two swapped
        {"$schem", "did you mean $scheme?", "$scheme"},    // one less
        {"$schemes", "did you mean $scheme?", "$scheme"},  // one more
        {"$remote_adr", "did you mean $remote_addr?", "$remote_addr"},
        {"x-$shceme-y", "did you mean $scheme?", "x-$scheme-y"},
        {"$foo", "", std::nullopt},
        {"$https2", "", std::nullopt},  // one slip from $https and from $http2: no one reading is plain
    };
    static const check::Interfaces interfaces = testInterfaces();
    check::Context context;
    context.interfaces = &interfaces;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const check::Findings findings = check::Judge(*nv::FindProperty("x-forwarded-proto-value"), c.value, context);
        ASSERT_EQ(findings.size(), 1U);
        EXPECT_EQ(findings[0].rule, check::Rule::unknownVariable);
        if (c.asks.empty()) {
            EXPECT_EQ(findings[0].message.find("did you mean"), std::string::npos) << findings[0].message;
        } else {
            EXPECT_TRUE(findings[0].message.ends_with(c.asks)) << findings[0].message;
        }
        EXPECT_EQ(findings[0].fix, c.fix);
    }
    EXPECT_EQ(check::OneSlipFrom("remote-addr"), "remote_addr");
    EXPECT_EQ(check::OneSlipFrom("remote_addr"), "");  // the name itself is no slip
}

TEST(CheckLevel, TheHSTSHeaderIsJudgedWhereItsValuesMeet) {
    // Alone each level's header fits; the platform's long max-age with the
    // app's own preload does not, and that is the app's.
    const std::string age(4059, '1');
    EXPECT_EQ(checkLevel({true, {{"hsts-max-age", age}}, {}, {}}), std::vector<std::string>{});
    const std::vector<std::string> problems =
        checkLevel({false, {{"hsts-preload", "true"}}, {{"hsts-max-age", age}}, {}});
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_TRUE(problems[0].starts_with("hsts-preload app ZN103: with hsts-max-age ")) << problems[0];
    EXPECT_NE(problems[0].find("(global), hsts-include-subdomains \"true\" (default) and hsts-preload \"true\" (app)"),
              std::string::npos)
        << problems[0];
    // A max-age too large for a number is no short one for preload.
    const std::vector<std::string> huge =
        checkLevel({true, {{"hsts-max-age", "99999999999999999999"}, {"hsts-preload", "true"}}, {}, {}});
    EXPECT_TRUE(std::none_of(huge.begin(), huge.end(), [](const std::string& problem) {
        return problem.find("ZN704") != std::string::npos;
    })) << ::testing::PrintToString(huge);
}

TEST(CheckLevel, WhatBelongsToAnApp) {
    // A platform-wide value is the platform's: an app that inherits it is
    // not told again.
    EXPECT_EQ(checkLevel({false, {}, {{"proxy-buffering", "yes"}}, {}}), std::vector<std::string>{});
    // The format is left alone at an app whose applicable path is off, its
    // own or the platform's.
    EXPECT_EQ(checkLevel({false, {{"access-log-format", "combined nope"}, {"access-log-path", "off"}}, {}, {}}),
              std::vector<std::string>{});
    EXPECT_EQ(checkLevel({false, {{"access-log-format", "combined nope"}}, {{"access-log-path", "off"}}, {}}),
              std::vector<std::string>{});
    // A platform-wide format that the platform's path of off leaves out is
    // put to use by the app's own path: judged at the app.
    EXPECT_EQ(checkLevel({false,
                          {{"access-log-path", "/var/log/nginx/web.log"}},
                          {{"access-log-path", "off"}, {"access-log-format", "combined nope"}},
                          {}})
                  .size(),
              1U);
    // Log-path defaults are made from the app's name: the app's own.
    EXPECT_EQ(checkLevel({false, {}, {}, {"error-log-path"}}, {"/var/log/nginx", 4096, {}}),
              std::vector<std::string>{});
}

TEST(CheckLevel, ValuesAsTheScriptsReceiveThem) {
    EXPECT_EQ(
        checkLevel(
            {true,
             {{"hsts", "true\n"}, {"hsts-max-age", "15724800\n"}, {"nginx-conf-sigil-path", "nginx.conf.sigil\n\n"}},
             {},
             {}}),
        std::vector<std::string>{});
    EXPECT_EQ(checkLevel({false, {{"proxy-read-timeout", "\n\n"}}, {}, {}}),
              (std::vector<std::string>{
                  "proxy-read-timeout app ZN104: the empty value gives proxy_read_timeout no value (nginx: invalid "
                  "number of arguments) (the value is only line feeds, which the scripts' $(...) drops)",
                  "proxy-read-timeout app ZN005: \"\\n\\n\" is only line feeds: the platform's scripts get the empty "
                  "value, and the file hides the platform-wide value"}));
    // Where the empty value is fine, the hidden value is still worth a word.
    EXPECT_EQ(checkLevel({false, {{"x-forwarded-ssl", "\n"}}, {}, {}}),
              std::vector<std::string>{"x-forwarded-ssl app ZN005: \"\\n\" is only line feeds: the platform's scripts "
                                       "get the empty value, and the file hides the platform-wide value"});
    EXPECT_EQ(checkLevel({true, {{"proxy-buffering", std::string("on\0", 3)}}, {}, {}}),
              std::vector<std::string>{"proxy-buffering global ZN004: \"on\\x00\" holds a NUL byte, which no shell "
                                       "variable holds: the platform's scripts never get the value as it is stored "
                                       "(fix: on)"});
    // A fix is what the scripts would receive: none when the value without
    // its NUL byte would be only line feeds.
    const std::vector<std::string> nul =
        checkLevel({true, {{"nginx-conf-sigil-path", std::string("\n\0\n", 3)}}, {}, {}});
    ASSERT_EQ(nul.size(), 1U);
    EXPECT_EQ(nul[0].find("(fix:"), std::string::npos) << nul[0];
    // A carriage return is no line feed: it stays, and nginx splits at it.
    EXPECT_EQ(checkLevel({true, {{"proxy-read-timeout", "60s\r\n"}}, {}, {}}), std::vector<std::string>{});
    EXPECT_EQ(checkLevel({true, {{"hsts", "true\r\n"}}, {}, {}}).size(), 1U);
}

// The codes of the problems, in order.
std::vector<std::string> codesOf(const std::vector<std::string>& problems) {
    std::vector<std::string> codes(problems.size());
    std::transform(problems.begin(), problems.end(), codes.begin(),
                   [](const std::string& problem) { return problem.substr(problem.find(':') - 5, 5); });
    return codes;
}

TEST(CheckLevel, HSTSReadTogether) {
    const struct {
        std::map<std::string, std::string> values;
        std::vector<std::string> codes;
    } cases[] = {
        {{}, {}},
        {{{"hsts-preload", "true"}}, {"ZN704"}},  // the default max-age is half a year
        {{{"hsts-preload", "true"}, {"hsts-max-age", "31536000"}}, {}},
        // Reported on each value stored at the level.
        {{{"hsts-preload", "true"}, {"hsts-max-age", "31536000"}, {"hsts-include-subdomains", "false"}},
         {"ZN703", "ZN703"}},
        {{{"hsts-max-age", "0"}}, {"ZN705"}},
        {{{"hsts-max-age", "0"}, {"hsts", "false"}}, {}},
        {{{"hsts", "false"}, {"hsts-preload", "true"}}, {"ZN706", "ZN706"}},
        {{{"hsts", "no"}, {"hsts-preload", "true"}}, {"ZN601"}},  // judged alone first
        // The quoted header is one word of at most 4094 bytes: "max-age="
        // and the value, with "; includeSubDomains" and "; preload" when on.
        {{{"hsts-max-age", std::string(4067, '1')}}, {}},
        {{{"hsts-max-age", std::string(4068, '1')}}, {"ZN103"}},
        {{{"hsts-max-age", std::string(4086, '1')}, {"hsts-include-subdomains", "false"}}, {}},
        {{{"hsts-max-age", std::string(4087, '1')}, {"hsts-include-subdomains", "false"}}, {"ZN103"}},
        {{{"hsts-max-age", std::string(4087, '1')}, {"hsts", "false"}}, {"ZN103"}},  // too long for any header
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = checkLevel({true, c.values, {}, {}});
        EXPECT_EQ(codesOf(problems), c.codes) << ::testing::PrintToString(problems);
    }
}

TEST(CheckLevel, AccessLogPathBesideItsFormat) {
    const struct {
        std::string path;
        std::string format;
        std::vector<std::string> codes;
    } cases[] = {
        {"/var/log/nginx/$host.log", "combined buffer=32k", {"ZN411", "ZN411"}},
        {"/var/log/nginx/$host.log", "combined gzip", {"ZN411", "ZN411"}},
        {"/var/log/nginx/$host.log", "combined if=$host", {}},
        {"syslog:server=127.0.0.1", "combined buffer=32k", {"ZN412", "ZN412"}},
        {"syslog:server=127.0.0.1", "combined", {}},
        {"off", "combined buffer=32k", {}},
    };
    for (const auto& c : cases) {
        const Level level{true, {{"access-log-path", c.path}, {"access-log-format", c.format}}, {}, {}};
        EXPECT_EQ(codesOf(checkLevel(level)), c.codes) << c.path << " " << c.format;
    }
}

TEST(Rules, TheCatalogue) {
    std::set<std::string_view> codes;
    std::string_view last;
    const std::regex form("ZN[0-9]{3}");
    for (const check::RuleInfo& rule : check::Rules()) {
        SCOPED_TRACE(rule.code);
        EXPECT_TRUE(std::regex_match(std::string(rule.code), form));
        EXPECT_GT(rule.code, last);
        last = rule.code;
        EXPECT_TRUE(codes.insert(rule.code).second);
        EXPECT_EQ(&check::Info(rule.rule), &rule);
        EXPECT_EQ(check::FindRule(rule.code), &rule);
        EXPECT_FALSE(rule.title.empty());
        EXPECT_GT(rule.explanation.size(), 60U);
        if (rule.exampleKind == check::ExampleKind::value || rule.exampleKind == check::ExampleKind::described) {
            EXPECT_NE(nv::FindProperty(rule.property), nullptr) << rule.property;
        }
        const std::string page = check::ExplainText(rule);
        EXPECT_TRUE(page.starts_with(std::string(rule.code) + " (")) << page;
        EXPECT_NE(page.find(rule.title), std::string::npos);
        EXPECT_NE(page.find(check::Retired(rule) ? "Retired: " : "Example"), std::string::npos);
        // A fix may draw what these kinds say, and a fix passes nginx: an
        // error of either kind would let through a value nginx rejects.
        if (rule.kind != check::RuleKind::plain) {
            EXPECT_EQ(rule.severity, check::Severity::warning);
        }
    }
    EXPECT_EQ(check::FindRule("ZN999"), nullptr);
    EXPECT_EQ(check::FindRule("zn201"), nullptr);
}

// Every rule whose example is values: checked where it is stored, the
// example gives that rule, with the catalogue's fix, and the fix passes.
TEST(Rules, EachExampleBreaksItsRuleAndItsFixPasses) {
    for (const check::RuleInfo& rule : check::Rules()) {
        SCOPED_TRACE(rule.code);
        Level level{true, {}, {}, {}};
        if (rule.exampleKind == check::ExampleKind::value) {
            level.own[std::string(rule.property)] = std::string(rule.bad);
        } else if (rule.exampleKind == check::ExampleKind::values) {
            std::string_view lines = rule.bad;
            while (!lines.empty()) {
                const std::string_view line = lines.substr(0, lines.find('\n'));
                level.own[std::string(line.substr(0, line.find('=')))] = std::string(line.substr(line.find('=') + 1));
                lines.remove_prefix(std::min(lines.size(), line.size() + 1));
            }
        } else if (rule.exampleKind == check::ExampleKind::described) {
            level.own[std::string(rule.property)] = std::string(rule.head) + std::string(rule.repeat, 'a');
        } else {
            continue;  // the store's rules are run end to end, each by its example
        }
        const std::vector<std::string> problems = checkLevel(level);
        const auto found = std::find_if(problems.begin(), problems.end(), [&](const std::string& problem) {
            return problem.find(std::string(1, ' ').append(rule.code).append(": ")) != std::string::npos;
        });
        ASSERT_NE(found, problems.end()) << ::testing::PrintToString(problems);
        if (!rule.fix.empty()) {
            EXPECT_TRUE(found->ends_with(" (fix: " + std::string(rule.fix) + ")")) << *found;
            level.own[std::string(rule.property)] = std::string(rule.fix);
            EXPECT_EQ(checkLevel(level), std::vector<std::string>{});
        } else {
            EXPECT_EQ(found->find(" (fix: "), std::string::npos) << *found;
        }
    }
}

// Every entry of each table of slips means what its word says: a switch's
// word for on or off, a level of the same rank, a unit of the same scale.
// The meanings are written here apart from the tables, so that an entry
// that a slip of the table's own makes (disable for on, msec for minutes,
// panic for alert) shows.
TEST(Slips, EachEntryMeansWhatItsWordSays) {
    const std::set<std::string_view> onWords = {"on", "yes", "y", "true", "1", "enable", "enabled"};
    const std::set<std::string_view> offWords = {"off", "no", "n", "false", "0", "disable", "disabled"};
    for (const check::Slip& slip : check::SwitchSlips()) {
        SCOPED_TRACE(slip.first);
        ASSERT_TRUE(onWords.count(slip.first) + offWords.count(slip.first) == 1) << "a word of no known meaning";
        EXPECT_EQ(slip.second, onWords.count(slip.first) > 0 ? "on" : "off");
        EXPECT_EQ(check::SwitchMeant(slip.first), std::string(slip.second));
    }
    for (const check::Slip& slip : check::BooleanSlips()) {
        SCOPED_TRACE(slip.first);
        ASSERT_TRUE(onWords.count(slip.first) + offWords.count(slip.first) == 1) << "a word of no known meaning";
        EXPECT_EQ(slip.second, onWords.count(slip.first) > 0 ? "true" : "false");
    }
    // syslog's severities, 0 the most severe (RFC 5424), and the names
    // other tools give them.
    const std::map<std::string_view, int> rank = {
        {"emerg", 0},         {"emergency", 0},   {"panic", 0}, {"alert", 1},    {"crit", 2},   {"critical", 2},
        {"error", 3},         {"err", 3},         {"warn", 4},  {"warning", 4},  {"notice", 5}, {"info", 6},
        {"informational", 6}, {"information", 6}, {"debug", 7}, {"debugging", 7}};
    for (const check::Slip& slip : check::LevelSlips()) {
        SCOPED_TRACE(slip.first);
        ASSERT_TRUE(rank.count(slip.first) == 1 && rank.count(slip.second) == 1) << "a word of no known rank";
        EXPECT_EQ(rank.at(slip.second), rank.at(slip.first));
    }
    // Milliseconds in each unit, as the words say and as nginx reads its own.
    const std::map<std::string_view, std::uint64_t> scale = {
        {"ms", 1},          {"msec", 1},       {"msecs", 1},        {"millisecond", 1},  {"milliseconds", 1},
        {"s", 1000},        {"sec", 1000},     {"secs", 1000},      {"second", 1000},    {"seconds", 1000},
        {"m", 60000},       {"min", 60000},    {"mins", 60000},     {"minute", 60000},   {"minutes", 60000},
        {"h", 3600000},     {"hour", 3600000}, {"hours", 3600000},  {"d", 86400000},     {"day", 86400000},
        {"days", 86400000}, {"w", 604800000},  {"week", 604800000}, {"weeks", 604800000}};
    for (const check::Slip& slip : check::TimeUnitSlips()) {
        SCOPED_TRACE(slip.first);
        ASSERT_TRUE(scale.count(slip.first) == 1 && scale.count(slip.second) == 1) << "a unit of no known scale";
        EXPECT_EQ(scale.at(slip.second), scale.at(slip.first));
        const std::optional<std::string> fixed = check::TimeMeant(std::string("2").append(slip.first));
        ASSERT_TRUE(fixed.has_value());
        EXPECT_EQ(check::ParseTime(*fixed), 2 * scale.at(slip.first));
    }
    // Sizes: nginx's k and m are binary, as KiB and MiB say.
    const struct {
        const char* written;
        std::uint64_t bytes;
    } sizes[] = {{"10kb", 10240},     {"10KiB", 10240},         {"10kilobytes", 10240}, {"10MB", 10485760},
                 {"10MiB", 10485760}, {"10megabyte", 10485760}, {"2gb", 2147483648U},   {"2GiB", 2147483648U}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.written);
        const std::optional<std::string> fixed = check::SizeMeant(size.written, false);
        ASSERT_TRUE(fixed.has_value());
        EXPECT_EQ(check::ParseSize(*fixed, false), size.bytes);
    }
}

}  // namespace
