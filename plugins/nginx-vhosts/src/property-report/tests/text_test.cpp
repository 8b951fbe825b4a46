#include "text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(DisplayForm, PlainWhenUnambiguousQuotedOtherwise) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"60s", "60s"},
        {"8 4k", "8 4k"},
        {"$remote_addr", "$remote_addr"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"say \"hi\"", "say \"hi\""},
        {"", "\"\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"\"quoted\"", "\"\\\"quoted\\\"\""},
        {"line\n", "\"line\\n\""},
        {"tab\there", "\"tab\\there\""},
        {"\x1b[31mred", "\"\\x1b[31mred\""},
        {"\xc2\x9b", "\"\\u009b\""},  // C1 control sequence introducer
        {"\xff", "\"\\xff\""},
        {std::string("a\0b", 3), "\"a\\x00b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(report::DisplayForm(c.text), c.shown);
    }
}

nginx_vhosts::Origin valued(std::string value, nginx_vhosts::Source source) {
    nginx_vhosts::Origin origin;
    origin.value = std::move(value);
    origin.source = source;
    return origin;
}

TEST(TextTable, ColumnsAlignedAndTheValueLast) {
    using nginx_vhosts::Source;
    const std::vector<std::string> apps = {"web", "\xc3\xa9l\xc3\xa8ve", "a\tb"};
    const std::vector<std::string_view> properties = {"hsts", "proxy-read-timeout"};
    const report::Columns columns = report::MeasureColumns(false, apps, properties);
    EXPECT_EQ(columns.app, 6U);  // "a\tb" shows as "a\tb" in quotes
    EXPECT_EQ(columns.property, 18U);
    EXPECT_EQ(columns.source, 7U);
    std::string out;
    report::AppendTextHeader(out, columns);
    report::Section web;
    web.app = apps[0];
    web.rows = {{"hsts", valued("", Source::global)}, {"proxy-read-timeout", valued("120s", Source::app)}};
    report::AppendTextSection(out, web, columns);
    report::Section eleve;
    eleve.app = apps[1];
    eleve.rows = {{"hsts", valued("x\ny", Source::platformDefault)}};
    report::AppendTextSection(out, eleve, columns);
    EXPECT_EQ(out,
              "APP     PROPERTY            SOURCE   VALUE\n"
              "web     hsts                global   \"\"\n"
              "web     proxy-read-timeout  app      120s\n"
              "\xc3\xa9l\xc3\xa8ve   hsts                default  \"x\\ny\"\n");

    const report::Columns platform = report::MeasureColumns(true, {}, {"hsts"});
    EXPECT_EQ(platform.app, 0U);
    out.clear();
    report::AppendTextHeader(out, platform);
    report::Section section;
    section.platform = true;
    section.rows = {{"hsts", valued("true", Source::platformDefault)}};
    report::AppendTextSection(out, section, platform);
    EXPECT_EQ(out, "PROPERTY  SOURCE   VALUE\nhsts      default  true\n");
}

}  // namespace
