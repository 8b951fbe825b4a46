#include "json.h"

#include <gtest/gtest.h>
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
        std::string out;
        report::AppendJsonBytes(out, c.bytes);
        EXPECT_EQ(out, c.json);
    }
}

report::Row row(std::string_view property, nginx_vhosts::Source source, std::optional<std::string> own,
                std::optional<std::string> platform, std::string value, std::string defaultValue) {
    nginx_vhosts::Origin origin;
    origin.value = std::move(value);
    origin.source = source;
    origin.appValue = std::move(own);
    origin.globalValue = std::move(platform);
    origin.defaultValue = std::move(defaultValue);
    return {property, std::move(origin)};
}

TEST(JsonDocument, PlatformAndApps) {
    using nginx_vhosts::Source;
    report::Section platform;
    platform.platform = true;
    platform.rows.push_back(row("hsts", Source::global, std::nullopt, "", "", "true"));
    std::string out(report::JsonOpening(true));
    report::AppendJsonSection(out, platform, true);
    out.append(report::JsonClosing(true));
    EXPECT_EQ(out,
              "{\"platform\": {\"properties\": [\n"
              "  {\"property\": \"hsts\", \"value\": \"\", \"source\": \"global\", \"global_value\": \"\", "
              "\"default\": \"true\"}\n"
              "]}}\n");

    report::Section web;
    web.app = "web";
    web.rows.push_back(row("hsts", Source::app, "no", std::nullopt, "no", "true"));
    web.rows.push_back(row("x-forwarded-ssl", Source::platformDefault, "", std::nullopt, "", ""));
    report::Section odd;
    odd.app = "\xff";
    out.assign(report::JsonOpening(false));
    report::AppendJsonSection(out, web, true);
    report::AppendJsonSection(out, odd, false);
    out.append(report::JsonClosing(false));
    EXPECT_EQ(out,
              "{\"apps\": [\n"
              "  {\"app\": \"web\", \"properties\": [\n"
              "    {\"property\": \"hsts\", \"value\": \"no\", \"source\": \"app\", \"app_value\": \"no\", "
              "\"global_value\": null, \"default\": \"true\"},\n"
              "    {\"property\": \"x-forwarded-ssl\", \"value\": \"\", \"source\": \"default\", \"app_value\": \"\", "
              "\"global_value\": null, \"default\": \"\"}\n"
              "  ]},\n"
              "  {\"app\": [255], \"properties\": []}\n"
              "]}\n");

    out.assign(report::JsonOpening(false));
    out.append(report::JsonClosing(false));
    EXPECT_EQ(out, "{\"apps\": [\n]}\n");
}

}  // namespace
