/*
 * Checks the text table from single values up to whole rows. Values are shown plain or quoted,
 * column widths are measured from those shown forms, and header and rows are then padded to the
 * widths. The last test covers the quoting of a value far larger than the output buffer's limit.
 */
#include "display.h"
#include "report/table.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>

#include "common/quote.h"

namespace {

// A quote inside the text is harmless, but one at the front would read as the start of a quoted
// form, so that text is quoted and its quotes escaped. Spaces count only at the ends, where they
// would go unseen.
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

nginx_vhosts::Origin valued(std::string_view value, nginx_vhosts::Source source) {
    nginx_vhosts::Origin origin;
    origin.value = value;
    origin.source = source;
    return origin;
}

TEST(TextTable, ColumnsAlignedAndTheValueLast) {
    using nginx_vhosts::Source;
    const std::vector<std::string> apps = {"web", "\xc3\xa9l\xc3\xa8ve", "a\tb"};
    const std::vector<std::string_view> properties = {"hsts", "proxy-read-timeout"};
    const report::Columns columns = report::MeasureColumns(false, apps, properties);
    EXPECT_EQ(columns.app, 6U);  // "a\tb" shows as "a\tb" in quotes
    // "proxy-read-timeout" has 18 characters, more than the heading PROPERTY with 8; likewise
    // "default" with 7 beats SOURCE with 6.
    EXPECT_EQ(columns.property, 18U);
    EXPECT_EQ(columns.source, 7U);
    common::OutputBuffer out{{}, SIZE_MAX};
    report::AppendTextHeader(out, columns);
    report::AppendTextRow(out, columns, "web", "hsts", valued("", Source::global));
    report::AppendTextRow(out, columns, "web", "proxy-read-timeout", valued("120s", Source::app));
    report::AppendTextRow(out, columns, apps[1], "hsts", valued("x\ny", Source::platformDefault));
    // The third app takes 7 bytes but 5 columns, so it gets one space of padding up to 6 and then
    // the gap of two.
    EXPECT_EQ(out.bytes,
              "APP     PROPERTY            SOURCE   VALUE\n"
              "web     hsts                global   \"\"\n"
              "web     proxy-read-timeout  app      120s\n"
              "\xc3\xa9l\xc3\xa8ve   hsts                default  \"x\\ny\"\n");

    const report::Columns platform = report::MeasureColumns(true, {}, {"hsts"});
    // A width of 0 means that there is no app column: header and row then start with the property,
    // and the empty app passed below is not written.
    EXPECT_EQ(platform.app, 0U);
    out.bytes.clear();
    report::AppendTextHeader(out, platform);
    report::AppendTextRow(out, platform, "", "hsts", valued("true", Source::platformDefault));
    EXPECT_EQ(out.bytes, "PROPERTY  SOURCE   VALUE\nhsts      default  true\n");
}

// A terminal gives wide characters two columns and combining marks none;
// the padding follows it, so the value column lines up.
TEST(TextTable, PadsByDisplayWidth) {
    using nginx_vhosts::Source;
    // The literal with the fullwidth A is split because "b" is a hex digit and would otherwise be
    // read as part of the escape before it.
    const std::vector<std::string> apps = {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "e\xcc\x81t\xc3\xa9",
                                           "\xef\xbc\xa1"
                                           "b",
                                           "web"};
    const report::Columns columns = report::MeasureColumns(false, apps, {"hsts"});
    EXPECT_EQ(columns.app, 6U);
    common::OutputBuffer out{{}, SIZE_MAX};
    for (const std::string& app : apps) {
        report::AppendTextRow(out, columns, app, "hsts", valued("true", Source::platformDefault));
    }
    EXPECT_EQ(out.bytes,
              "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e  hsts      default  true\n"  // 3 wide: 6 columns
              "e\xcc\x81t\xc3\xa9     hsts      default  true\n"                 // a combining acute: 3 columns
              "\xef\xbc\xa1"
              "b     hsts      default  true\n"  // fullwidth A: 3 columns
              "web     hsts      default  true\n");
}

// A value of any size leaves in pieces no larger than the buffer's limit.
TEST(TextTable, LargeValuesLeaveInBoundedPieces) {
    const std::string value(100000, '\x01');
    common::OutputBuffer out{{}, 4096};
    std::string quoted;
    common::QuoteTextInPieces(value, out.limit, [&](std::string_view piece) {
        EXPECT_LE(piece.size(), out.limit + 16);
        quoted.append(piece);
    });
    // The pieces come without the surrounding quotes, which QuoteText adds itself, so they are put
    // back before comparing.
    EXPECT_EQ("\"" + quoted + "\"", common::QuoteText(value));
}

}  // namespace
