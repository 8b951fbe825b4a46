/*
 * Fixes the exact output of the quoting functions and the answers of the UTF-8 tests, byte for
 * byte. QuoteText wraps a whole text in double quotes; QuoteCharacter uses single quotes for one
 * character, which the test first cuts out with FirstCharacterLength. IsValidUtf8 and
 * IsPrintableText classify text without changing it. Inputs may hold invalid or invisible bytes,
 * so failures are traced in hex through hexBytes.
 */
#include <gtest/gtest.h>
#include <string>

#include "common/quote.h"
#include "hex.h"

namespace {

struct QuoteCase {
    std::string input;
    std::string expected;
};

using test_support::hexBytes;

TEST(QuoteText, EscapesWhatIsNotPrintable) {
    const QuoteCase cases[] = {
        {"", "\"\""},
        {"yes", "\"yes\""},
        {"a\"b\\", "\"a\\\"b\\\\\""},
        {"it's", "\"it's\""},
        {" ", "\" \""},
        {"\n", "\"\\n\""},
        {"\a\b\f\r\t\v", "\"\\a\\b\\f\\r\\t\\v\""},
        {"\x01", "\"\\x01\""},
        {std::string(1, '\0'), "\"\\x00\""},
        {"\x1f\x7f", "\"\\x1f\\x7f\""},
        {"\xc3\xa9", "\"\xc3\xa9\""},                      // é
        {"\xe2\x80\x8b", "\"\\u200b\""},                   // zero width space, Cf
        {"\xc2\xa0", "\"\\u00a0\""},                       // no-break space, Zs
        {"\xc2\x85", "\"\\u0085\""},                       // C1 control
        {"\xc2\xad", "\"\\u00ad\""},                       // soft hyphen, Cf
        {"\xe2\x80\xa8", "\"\\u2028\""},                   // line separator, Zl
        {"\xef\xbf\xbd", "\"\xef\xbf\xbd\""},              // U+FFFD is a symbol
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},      // emoji, So
        {"\xf3\xa0\x80\x81", "\"\\U000e0001\""},           // language tag, Cf
        {"\xf4\x8f\xbf\xbf", "\"\\U0010ffff\""},           // noncharacter, Cn
        {"\xee\x80\x80", "\"\\ue000\""},                   // private use, Co
        {"\xcd\xb8", "\"\\u0378\""},                       // unassigned, Cn
        {"\xff\xc3", "\"\\xff\\xc3\""},                    // invalid, truncated
        {"\xc0\xaf", "\"\\xc0\\xaf\""},                    // overlong
        {"\xe0\x80\xaf", "\"\\xe0\\x80\\xaf\""},           // overlong
        {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},           // surrogate
        {"\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},  // above U+10FFFF
        {"\xe2\x82", "\"\\xe2\\x82\""},                    // cut short
        {"\xe2\x82"
         "a",
         "\"\\xe2\\x82a\""},
        {"a\xc3\xa9\n\xff", "\"a\xc3\xa9\\n\\xff\""},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE("input bytes " + hexBytes(c.input));
        EXPECT_EQ(common::QuoteText(c.input), c.expected);
    }
}

TEST(QuoteCharacter, QuotesTheFirstCharacterInSingleQuotes) {
    // The adjacent literals are needed: written as one, the a would be taken as a further digit of
    // the hex escape before it. Here the single quote is escaped and the double quote is not, the
    // reverse of QuoteText.
    const QuoteCase cases[] = {
        {"global", "'g'"},
        {"'x", "'\\''"},
        {"\"x", "'\"'"},
        {"\\x", "'\\\\'"},
        {"\xc3\xa9"
         "a",
         "'\xc3\xa9'"},
        {"\xff"
         "a",
         "'\\xff'"},
        {"\n", "'\\n'"},
        {"\xe2\x80\x8b", "'\\u200b'"},
        {"\xe2\x82"
         "a",
         "'\\xe2'"},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE("input bytes " + hexBytes(c.input));
        // A malformed start counts as one byte, so for e2 82 followed by a, just the e2 is quoted.
        const std::size_t length = common::FirstCharacterLength(c.input);
        EXPECT_EQ(common::QuoteCharacter(std::string_view(c.input).substr(0, length)), c.expected);
    }
    // Empty text gives 0, so a loop that advances by this length must test for the end itself.
    EXPECT_EQ(common::FirstCharacterLength(""), 0U);
    EXPECT_EQ(common::FirstCharacterLength("\xf0\x9f\x98\x80z"), 4U);
}

TEST(CharacterTests, ValidUtf8AndPrintableText) {
    // Printable is the narrower test: the invalid rows fail both, while a tab or NUL is valid yet
    // unprintable. Quotes and backslashes pass although QuoteText escapes them.
    const struct {
        std::string input;
        bool valid;
        bool printable;
    } cases[] = {
        {"", true, true},
        {"60s", true, true},
        {"a b", true, true},
        {"say \"hi\" \\", true, true},
        {"\xc3\xa9\xf0\x9f\x98\x80", true, true},
        {"a\tb", true, false},
        {"line\n", true, false},
        {std::string("a\0b", 3), true, false},
        {"\x7f", true, false},
        {"\xc2\x85", true, false},      // C1 control
        {"\xe2\x80\xa8", true, false},  // line separator
        {"\xc2\xa0", true, false},      // no-break space
        {"\xff", false, false},
        {"\xc0\xaf", false, false},          // overlong
        {"\xed\xa0\x80", false, false},      // surrogate
        {"\xf4\x90\x80\x80", false, false},  // above U+10FFFF
        {"ok\xe2\x82", false, false},        // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("input bytes " + hexBytes(c.input));
        EXPECT_EQ(common::IsValidUtf8(c.input), c.valid);
        EXPECT_EQ(common::IsPrintableText(c.input), c.printable);
    }
}

}  // namespace
