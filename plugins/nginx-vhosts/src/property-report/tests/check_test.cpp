// The judges, the tokenizer and the buffer rules, by table; nginx's own
// verdicts on the same values are in nginx_differential_test.cpp.
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/judges.h"
#include "check/relations.h"
#include "check/tokens.h"
#include "nginx-vhosts/catalogue.h"
#include "nginx-vhosts/origin.h"

namespace {

namespace nv = nginx_vhosts;
using check::Breakout;
using check::Severity;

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
        {"a\"b", {"a\"b"}, Breakout::none},  // a quote inside a word is a character
        {"a#b", {"a#b"}, Breakout::none},
        {"a}b", {"a}b"}, Breakout::none},
        {"${remote_addr}", {"${remote_addr}"}, Breakout::none},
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
    }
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
        const check::Time time = check::ParseTime(c.text);
        EXPECT_EQ(time.valid, c.milliseconds.has_value());
        if (c.milliseconds) {
            EXPECT_EQ(time.milliseconds, std::min<std::uint64_t>(*c.milliseconds, check::longestTimeout + 1));
        }
    }
}

// The first finding of the property's value, as "error: ..." or
// "warning: ..."; "" when it passes.
std::string verdict(const char* property, const std::string& value, std::string_view accessLogPath = "") {
    check::Interfaces interfaces;
    interfaces.ipv4.push_back({127, 0, 0, 1});
    interfaces.ipv6.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    check::Context context;
    context.interfaces = &interfaces;
    context.accessLogPath = accessLogPath;
    const std::vector<check::Finding> findings = check::Judge(nv::FindProperty(property)->placement, value, context);
    if (findings.empty()) {
        return "";
    }
    return std::string(findings[0].severity == Severity::error ? "error: " : "warning: ") + findings[0].message;
}

TEST(Judge, OneKindAtATime) {
    const struct {
        const char* property;
        std::string value;
        std::string starts;  // of the verdict; "" for a value that passes
    } cases[] = {
        {"client-max-body-size", "1g", ""},
        {"client-max-body-size", "10MB",
         "error: \"10MB\" is not a size nginx can hold: digits, then k or m (or g for this directive)"},
        {"client-max-body-size", "", "error: the empty value gives client_max_body_size no value"},
        {"client-max-body-size", "8796093022208m", "error: \"8796093022208m\" is not a size"},
        {"proxy-buffer-size", "1g",
         "error: \"1g\" is not a size nginx can hold: digits, then k or m (this directive takes no g)"},
        {"proxy-buffer-size", "\"16k\"", ""},
        {"proxy-buffers", "8 4k", ""},
        {"proxy-buffers", "8", "error: \"8\" is 1 argument to nginx, and proxy_buffers takes 2 arguments"},
        {"proxy-buffers", "0 4k", "error: \"0\" is not a number of buffers"},
        {"proxy-buffering", "ON", ""},
        {"proxy-buffering", "yes", "error: invalid value \"yes\" in proxy_buffering: it must be \"on\" or \"off\""},
        {"underscore-in-headers", "true", "error: invalid value \"true\" in underscores_in_headers"},
        {"proxy-read-timeout", "1h 30m", "error: \"1h 30m\" is 2 arguments to nginx, and proxy_read_timeout takes 1"},
        {"proxy-read-timeout", "\"1h 30m\"", ""},
        {"proxy-read-timeout", "24d", ""},
        {"proxy-read-timeout", "25d", "error: \"25d\" is beyond the 2147483647 ms (about 24.8 days)"},
        {"proxy-read-timeout", "1.5s", "error: \"1.5s\" is not a time"},
        {"x-forwarded-for-value", "$remote_addr; return 200 hi",
         "error: \"$remote_addr; return 200 hi\" ends the directive with \";\""},
        {"x-forwarded-for-value", "$http_x_real_ip", ""},
        {"x-forwarded-for-value", "${remote_addr}", ""},
        {"x-forwarded-for-value", "$1", ""},
        {"x-forwarded-for-value", "$foo", "warning: $foo is not a variable of nginx's own"},
        {"x-forwarded-for-value", "$", "error: \"$\" holds a \"$\" that starts no variable name"},
        {"x-forwarded-for-value", "${remote_addr", "error: the variable in \"${remote_addr\" has no closing \"}\""},
        {"x-forwarded-for-value", "", "error: the empty value gives proxy_set_header X-Forwarded-For no value"},
        {"x-forwarded-for-value", "\"\"", ""},
        {"x-forwarded-ssl", "", ""},
        {"x-forwarded-ssl", "on off", "error: \"on off\" is 2 arguments"},
        {"bind-address-ipv4", "", ""},
        {"bind-address-ipv4", "127.0.0.1", ""},
        {"bind-address-ipv4", "0.0.0.0", ""},
        {"bind-address-ipv4", "*", ""},
        {"bind-address-ipv4", "10.9.9.9", "warning: \"10.9.9.9\" is held by no interface of this host"},
        {"bind-address-ipv4", "localhost", "warning: \"localhost\" is not an IPv4 address: nginx resolves it"},
        {"bind-address-ipv4", "1.2.3.4 5", "error: \"1.2.3.4 5\" is not one address"},
        {"bind-address-ipv4", "a:b[", "error: \"a:b[\" is not an IPv4 address"},
        {"bind-address-ipv6", "::", ""},
        {"bind-address-ipv6", "::1", ""},
        {"bind-address-ipv6", "2001:db8::5", "warning: \"2001:db8::5\" is held by no interface of this host"},
        {"bind-address-ipv6", "zz", "error: \"zz\" is not an IPv6 address"},
        {"bind-address-ipv6", "", "error: the empty value leaves listen without an address"},
        {"access-log-path", "off", ""},
        {"access-log-path", "/var/log/nginx/$host.log", ""},
        {"access-log-path", "/var/log/a b.log", "error: \"/var/log/a b.log\" is 2 arguments"},
        {"access-log-format", "combined", ""},
        {"access-log-format", "main", "warning: log format \"main\" is not nginx's own"},
        {"access-log-format", "combined buffer=32k", "warning: \"combined buffer=32k\" holds more than a format name"},
        {"access-log-format", "combined nope", "error: \"combined nope\": nginx reads \"nope\" as a parameter"},
        {"error-log-path", "/var/log/e.log", ""},
        {"error-log-path", "/var/log/e.log warn", ""},
        {"error-log-path", "/var/log/e.log loud",
         "error: \"/var/log/e.log loud\": nginx reads \"loud\" as the log level"},
        {"error-log-path", "off", "warning: error_log off does not turn the error log off"},
        {"error-log-path", "", "error: the empty value gives error_log no value"},
        {"hsts-max-age", "31536000", ""},
        {"hsts-max-age", "abc", "error: \"abc\" is not delta-seconds (RFC 6797)"},
        {"hsts-max-age", "1\"; x", "error: \"1\\\"; x\" breaks out of the quoted header value"},
        {"hsts-max-age", "1\n", "error: \"1\\n\" breaks out of the quoted header value"},
        {"hsts-max-age", "", "error: \"\" is not delta-seconds"},
        {"hsts", "true", ""},
        {"hsts", "True", "error: \"True\" is not a boolean of the platform: exactly true or false"},
        {"hsts-preload", "true\n", "error: \"true\\n\" is not a boolean"},
        {"disable-custom-config", "", "error: \"\" is not a boolean"},
        {"nginx-conf-sigil-path", "deploy/nginx.conf.sigil", ""},
        {"nginx-conf-sigil-path", "a..b/c", ""},
        {"nginx-conf-sigil-path", "/etc/nginx.conf.sigil", "error: \"/etc/nginx.conf.sigil\" is absolute"},
        {"nginx-conf-sigil-path", "deploy/../../x", "error: \"deploy/../../x\" climbs out"},
        {"nginx-conf-sigil-path", "..", "error: \"..\" climbs out"},
        {"nginx-conf-sigil-path", "", "error: the empty value names no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " [" + c.value + "]");
        const std::string got = verdict(c.property, c.value);
        if (c.starts.empty()) {
            EXPECT_EQ(got, "");
        } else {
            EXPECT_TRUE(got.starts_with(c.starts)) << got;
        }
    }
    // The format is left out after an access-log path of off.
    EXPECT_EQ(verdict("access-log-format", "main", "off"), "");
    // No control byte of a value reaches a message.
    for (const char c : verdict("hsts", "\x1b[31mtrue")) {
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20U) << static_cast<int>(c);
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
        {{4 * k, 8, 4 * k, 28 * k}, ""},
        {{4 * k, 8, 4 * k, 29 * k}, "proxy_busy_buffers_size must be less than the size of all proxy_buffers"},
        {{1024 * k * k, 8, 1024 * k * k, 1024 * k * k}, ""},
        {{1025 * k * k, 8, 1025 * k * k, 1025 * k * k},
         "the larger of proxy_buffer_size and one of the proxy_buffers must be at most 1024m"},
        {{4 * k, (std::uint64_t{1} << 52U) + 1, 4 * k, 8 * k}, "proxy_busy_buffers_size must be less"},  // wraps to 0
    };
    for (const auto& c : cases) {
        const std::string broken = check::BrokenBufferRule(c.buffers);
        SCOPED_TRACE(broken);
        EXPECT_TRUE(c.starts.empty() ? broken.empty() : broken.starts_with(c.starts));
    }
}

// The check of one level, values given as (property, stored) pairs; every
// other property at its default for the host.
std::vector<check::Problem> checkLevel(bool platform, const std::vector<std::pair<std::string, std::string>>& own,
                                       const nv::Host& host) {
    check::Context context;
    check::LevelCheck level = check::StartLevel(platform, platform ? "" : "web");
    const auto catalogue = nv::Catalogue();
    std::vector<std::string> defaults(catalogue.size());
    std::transform(catalogue.begin(), catalogue.end(), defaults.begin(),
                   [&](const nv::Property& property) { return property.hostDefault(platform ? "" : "web", host); });
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        std::optional<std::string_view> stored;
        for (const auto& [name, value] : own) {
            if (name == catalogue[i].name) {
                stored = value;
            }
        }
        const nv::Origin origin = platform ? nv::DecideOrigin(std::nullopt, stored, defaults[i])
                                           : nv::DecideOrigin(stored, std::nullopt, defaults[i]);
        check::CheckValue(level, i, catalogue[i], origin, context);
    }
    std::vector<check::Problem> problems;
    check::FinishLevel(level, context, [&](const check::Problem& problem) { problems.push_back(problem); });
    return problems;
}

TEST(CheckLevel, EveryDefaultPassesOnAnyPageSize) {
    for (const std::size_t pageSize :
         {std::size_t{4096}, std::size_t{16384}, std::size_t{65536}, std::size_t{1} << 21U}) {
        for (const char* logRoot : {"/var/log/nginx", "/var/log/openresty"}) {
            SCOPED_TRACE(std::to_string(pageSize) + " " + logRoot);
            const nv::Host host{logRoot, pageSize};
            for (const bool platform : {true, false}) {
                const std::vector<check::Problem> problems = checkLevel(platform, {}, host);
                for (const check::Problem& problem : problems) {
                    ADD_FAILURE() << problem.property << ": " << problem.message;
                }
            }
        }
    }
}

TEST(CheckLevel, TheBufferRuleIsReportedOnTheBusySizeWithAllThreeValues) {
    const nv::Host host{"/var/log/nginx", 4096};
    const std::vector<check::Problem> problems = checkLevel(false, {{"proxy-buffer-size", "16k"}}, host);
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0].property, "proxy-busy-buffers-size");
    EXPECT_EQ(problems[0].source, nv::Source::platformDefault);
    EXPECT_EQ(problems[0].message,
              "with proxy-buffer-size \"16k\", proxy-buffers \"8 4k\" and proxy-busy-buffers-size \"8k\", nginx "
              "refuses the configuration: proxy_busy_buffers_size must be equal to or greater than the larger of "
              "proxy_buffer_size and one of the proxy_buffers");
    // At the platform level, judged there; at an app whose three values all
    // come from the platform, not again.
    EXPECT_EQ(checkLevel(true, {{"proxy-buffer-size", "16k"}}, host).size(), 1U);
    // A value that is not of its kind is reported alone, not in the rule too.
    const std::vector<check::Problem> bad = checkLevel(false, {{"proxy-buffer-size", "1g"}}, host);
    ASSERT_EQ(bad.size(), 1U);
    EXPECT_EQ(bad[0].property, "proxy-buffer-size");
}

}  // namespace
