#include "json_bytes.h"
#include "report/json_report.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>

namespace {

TEST(AppendJsonBytes, StringsForUtf8AndByteArraysOtherwise) {
    const struct {
        std::string bytes;
        std::string json;
    } cases[] = {
        {"", "\"\""},
        {"60s", "\"60s\""},
        {"a\"b\\c/", "\"a\\\"b\\\\c/\""},
        {"\n\t\r\b\f", "\"\\n\\t\\r\\b\\f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"\xc3\xa9\xf0\x9f\x98\x80", "\"\xc3\xa9\xf0\x9f\x98\x80\""},
        {"\xe2\x80\xa8", "\"\xe2\x80\xa8\""},  // valid in JSON strings
        {"\xff", "[255]"},
        {"a\xc3", "[97, 195]"},
        {"\xed\xa0\x80", "[237, 160, 128]"},  // a surrogate is not UTF-8
        {std::string("\0\xfe", 2), "[0, 254]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        common::OutputBuffer out{{}, SIZE_MAX};
        report::AppendJsonBytes(out, c.bytes);
        EXPECT_EQ(out.bytes, c.json);
    }
}

nginx_vhosts::Origin origin(nginx_vhosts::Source source, std::optional<std::string_view> own,
                            std::optional<std::string_view> platform, std::string_view value,
                            std::string_view defaultValue) {
    nginx_vhosts::Origin made;
    made.value = value;
    made.source = source;
    made.appValue = own;
    made.globalValue = platform;
    made.defaultValue = defaultValue;
    return made;
}

TEST(JsonDocument, PlatformAndApps) {
    using nginx_vhosts::Source;
    common::OutputBuffer out{{}, SIZE_MAX};
    const report::Level platform{true, {}};
    common::AppendOutput(out, report::JsonOpening(true));
    report::AppendJsonLevelStart(out, platform, true);
    report::AppendJsonRow(out, platform, "hsts", origin(Source::global, std::nullopt, "", "", "true"), true);
    report::AppendJsonLevelEnd(out, platform, false);
    common::AppendOutput(out, report::JsonClosing(true));
    EXPECT_EQ(out.bytes,
              "{\"platform\": {\"properties\": [\n"
              "  {\"property\": \"hsts\", \"value\": \"\", \"source\": \"global\", \"global_value\": \"\", "
              "\"default\": \"true\"}\n"
              "]}}\n");

    const report::Level web{false, "web"};
    const report::Level odd{false, "\xff"};
    out.bytes.assign(report::JsonOpening(false));
    report::AppendJsonLevelStart(out, web, true);
    report::AppendJsonRow(out, web, "hsts", origin(Source::app, "no", std::nullopt, "no", "true"), true);
    report::AppendJsonRow(out, web, "x-forwarded-ssl", origin(Source::platformDefault, "", std::nullopt, "", ""),
                          false);
    report::AppendJsonLevelEnd(out, web, false);
    report::AppendJsonLevelStart(out, odd, false);
    report::AppendJsonLevelEnd(out, odd, true);
    common::AppendOutput(out, report::JsonClosing(false));
    EXPECT_EQ(out.bytes,
              "{\"apps\": [\n"
              "  {\"app\": \"web\", \"properties\": [\n"
              "    {\"property\": \"hsts\", \"value\": \"no\", \"source\": \"app\", \"app_value\": \"no\", "
              "\"global_value\": null, \"default\": \"true\"},\n"
              "    {\"property\": \"x-forwarded-ssl\", \"value\": \"\", \"source\": \"default\", \"app_value\": \"\", "
              "\"global_value\": null, \"default\": \"\"}\n"
              "  ]},\n"
              "  {\"app\": [255], \"properties\": []}\n"
              "]}\n");

    out.bytes.assign(report::JsonOpening(false));
    common::AppendOutput(out, report::JsonClosing(false));
    EXPECT_EQ(out.bytes, "{\"apps\": [\n]}\n");
}

}  // namespace
