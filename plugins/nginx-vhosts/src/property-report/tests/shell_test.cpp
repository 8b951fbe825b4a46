/*
 * Pins how a property becomes a line of shell assignments. The name turns into an upper-case
 * variable with the prefix NGINX_, the value is wrapped in single quotes, and a row joins the two
 * with a newline. Each part is compared byte for byte in an output buffer.
 */
#include "report/shell_lines.h"
#include "shell_quote.h"

#include <gtest/gtest.h>
#include <cstdint>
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
        common::OutputBuffer out{{}, SIZE_MAX};
        report::AppendShellQuoted(out, c.bytes);
        EXPECT_EQ(out.bytes, c.quoted);
    }
}

TEST(AppendShellRow, LeavesOutValuesWithNul) {
    nginx_vhosts::Origin plain;
    plain.value = "60s";
    nginx_vhosts::Origin withNul;
    // The length is given because a string built from the bare literal would stop at the NUL and
    // hold just "a".
    const std::string nul("a\0b", 3);
    withNul.value = nul;
    const nginx_vhosts::Origin empty;
    common::OutputBuffer out{{}, SIZE_MAX};
    EXPECT_TRUE(report::AppendShellRow(out, "proxy-read-timeout", plain));
    EXPECT_FALSE(report::AppendShellRow(out, "hsts", withNul));
    EXPECT_TRUE(report::AppendShellRow(out, "x-forwarded-ssl", empty));
    // The refused row leaves no bytes behind, not even its variable name.
    EXPECT_EQ(out.bytes, "NGINX_PROXY_READ_TIMEOUT='60s'\nNGINX_X_FORWARDED_SSL=''\n");
}

}  // namespace
