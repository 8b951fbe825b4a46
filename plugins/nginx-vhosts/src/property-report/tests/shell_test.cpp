#include "shell.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ShellVariable, UpperCaseWithUnderscores) {
    EXPECT_EQ(report::ShellVariable("proxy-read-timeout"), "NGINX_PROXY_READ_TIMEOUT");
    EXPECT_EQ(report::ShellVariable("hsts"), "NGINX_HSTS");
    EXPECT_EQ(report::ShellVariable("bind-address-ipv6"), "NGINX_BIND_ADDRESS_IPV6");
}

TEST(AppendShellQuoted, OnlyTheSingleQuoteIsSpecial) {
    const struct {
        std::string bytes;
        std::string quoted;
    } cases[] = {
        {"", "''"},
        {"60s", "'60s'"},
        {"it's", "'it'\\''s'"},
        {"''", "''\\'''\\'''"},
        {"$HOME `id` \\n \"x\"", "'$HOME `id` \\n \"x\"'"},
        {"a\nb\n", "'a\nb\n'"},
        {"\xff\x01", "'\xff\x01'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        std::string out;
        report::AppendShellQuoted(out, c.bytes);
        EXPECT_EQ(out, c.quoted);
    }
}

TEST(AppendShellSection, LeavesOutValuesWithNul) {
    report::Section section;
    section.platform = true;
    nginx_vhosts::Origin plain;
    plain.value = "60s";
    nginx_vhosts::Origin withNul;
    withNul.value = std::string("a\0b", 3);
    nginx_vhosts::Origin empty;
    section.rows = {{"proxy-read-timeout", plain}, {"hsts", withNul}, {"x-forwarded-ssl", empty}};
    std::string out;
    const std::vector<std::string_view> leftOut = report::AppendShellSection(out, section);
    EXPECT_EQ(out, "NGINX_PROXY_READ_TIMEOUT='60s'\nNGINX_X_FORWARDED_SSL=''\n");
    EXPECT_EQ(leftOut, std::vector<std::string_view>{"hsts"});
}

}  // namespace
