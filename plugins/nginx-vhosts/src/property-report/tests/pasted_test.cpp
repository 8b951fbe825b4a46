// Each layer of a pasted value's reading on the wrappings of its kind, then
// the judge on values pasted from the places people copy them from: the
// fix is the value that was meant, or none where the readings differ.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/grammar/pasted_glued.h"
#include "check/grammar/pasted_markup.h"
#include "check/grammar/pasted_records.h"
#include "check/grammar/pasted_settings.h"
#include "check/grammar/pasted_terminal.h"
#include "check/grammar/pasted_text.h"
#include "check/grammar/pasted_units.h"
#include "check/judges/judges.h"
#include "nginx-vhosts/catalogue.h"

namespace {

using Layer = std::function<std::optional<std::string>(std::string_view)>;

struct Case {
    const char* layer;
    Layer read;
    std::string pasted;
    std::optional<std::string> meant;  // nothing: the layer finds none of its wrapping
};

std::optional<std::string> keyOfReadTimeout(std::string_view text) {
    return check::WithoutKey(text, check::KeySpellings("proxy-read-timeout", "proxy_read_timeout"));
}

TEST(PastedLayers, EachReadsItsKindOfWrapping) {
    const Layer text = check::PlainCharacters;
    const Layer codePage = check::FromWindows1252;
    const Layer terminal = check::WithoutTerminal;
    const Layer references = check::WithoutCharacterReferences;
    const Layer percent = check::WithoutPercentEncoding;
    const Layer code = check::WithoutCode;
    const Layer sentence = check::WithoutSentenceEnd;
    const Layer listing = check::WithoutListingMark;
    const Layer key = keyOfReadTimeout;
    const Layer time = check::TimeWritten;
    const Layer size = [](std::string_view value) { return check::SizeWritten(value, false); };
    const Layer offset = [](std::string_view value) { return check::SizeWritten(value, true); };
    const Case cases[] = {
        // Unicode's quotation marks of every language, as ASCII's; spaces of
        // every width, dashes and the minus sign; format characters gone;
        // compatibility forms folded.
        {"text", text, "\u201e60s\u201c", "\"60s\""},
        {"text", text, "\u00ab60s\u00bb", "\"60s\""},
        {"text", text, "\u203960s\u203a", "'60s'"},
        {"text", text, "\uff0260s\uff02", "\"60s\""},
        {"text", text, "\u201a60s\u2018", "'60s'"},
        {"text", text, "60\u2009s", "60 s"},
        {"text", text, "60\u202fs", "60 s"},
        {"text", text, "6\u00ad0s", "60s"},
        {"text", text, "60s\u2060", "60s"},
        {"text", text, "\uff16\uff10s", "60s"},
        {"text", text, "\u22121", "-1"},
        {"text", text, "x\u2013y", "x-y"},
        {"text", text, "60s", std::nullopt},
        {"text", text, "60\xff", std::nullopt},
        // Bytes of Windows-1252, read as such only when they are no UTF-8.
        {"code page", codePage, "\22360s\224", "\u201c60s\u201d"},
        {"code page", codePage, "\u201c60s\u201d", std::nullopt},
        {"code page", codePage, "\20160s", std::nullopt},
        // A terminal's colour, a bracketed paste, a title, a wrapped line.
        {"terminal", terminal, "\x1b[32m60s\x1b[0m", "60s"},
        {"terminal", terminal, "\x1b[1;31m60s\x1b[m", "60s"},
        {"terminal", terminal, "\x1b[200~60s\x1b[201~", "60s"},
        {"terminal", terminal, "\x1b]0;title\a60s", "60s"},
        {"terminal", terminal, "60\r\ns", "60s"},
        {"terminal", terminal, "60s\r", "60s"},
        // A man page's bold and underline.
        {"terminal", terminal, "6\b60\b0s\bs", "60s"},
        {"terminal", terminal, "_\b6_\b0s", "60s"},
        {"terminal", terminal, "\u00b5\b\u00b5s", "\u00b5s"},
        {"terminal", terminal, "\x1b[32", std::nullopt},
        {"terminal", terminal, "60s", std::nullopt},
        // HTML: every named reference of the standard, the longest that
        // matches, those read without ";", and numeric ones.
        {"references", references, "&quot;15M&quot;", "\"15M\""},
        {"references", references, "&#34;15M&#x22;", "\"15M\""},
        {"references", references, "$remote_addr&nbsp;", "$remote_addr\u00a0"},
        {"references", references, "a&nbspb", "a\u00a0b"},
        {"references", references, "&notin;", "\u2209"},
        {"references", references, "&lsquo;60s&rsquo;", "\u201860s\u2019"},
        {"references", references, "a&b", std::nullopt},
        {"references", references, "&#0;", std::nullopt},
        {"references", references, "&#xD800;", std::nullopt},
        {"percent", percent, "8%20m", "8 m"},
        {"percent", percent, "%2F", "/"},
        {"percent", percent, "100%", std::nullopt},
        {"percent", percent, "60s", std::nullopt},
        // Markdown's code: spans of one or two ticks, and fences.
        {"code", code, "`10m`", "10m"},
        {"code", code, "``10m``", "10m"},
        {"code", code, "```nginx\nclient_max_body_size 10m;\n```", "client_max_body_size 10m;"},
        {"code", code, "```\n10m\n```", "10m"},
        {"code", code, "```10m```", "10m"},
        {"code", code, "`10m", std::nullopt},
        {"code", code, "10m", std::nullopt},
        // Markdown's escapes, as a chat's source keeps them.
        {"escapes", check::WithoutMarkdownEscapes, "\\`60s\\`", "`60s`"},
        {"escapes", check::WithoutMarkdownEscapes, "\\*60s\\*", "*60s*"},
        {"escapes", check::WithoutMarkdownEscapes, "C:\\logs\\x.log", std::nullopt},
        {"element", check::WithoutElement, "<proxy-read-timeout>60s</proxy-read-timeout>", "60s"},
        {"element", check::WithoutElement, "<code class=\"x\">60s</code>", "60s"},
        {"element", check::WithoutElement, "[code]60s[/code]", "60s"},
        {"element", check::WithoutElement, "\\texttt{60s}", "60s"},
        {"element", check::WithoutElement, "<a>60s</b>", std::nullopt},
        {"element", check::WithoutElement, "[60s](https://example.com/docs)", "60s"},
        {"element", check::WithoutElement, "[60s][1]", "60s"},
        {"element", check::WithoutElement, "\\verb|60s|", "60s"},
        {"element", check::WithoutElement, "\\verb!60s!", "60s"},
        {"element", check::WithoutElement, "\\verb|60s!", std::nullopt},
        {"element", check::WithoutElement, "[60s](see the docs)", std::nullopt},
        {"element", check::WithoutElement, "|60s|", "60s"},
        {"element", check::WithoutElement, "|| 60s ||", "60s"},
        {"element", check::WithoutElement, "|60s|90s|", std::nullopt},
        {"element", check::WithoutElement, "| |", std::nullopt},
        {"brackets", check::WithoutBrackets, "\u300c60s\u300d", "60s"},
        {"brackets", check::WithoutBrackets, "\u301060s\u3011", "60s"},
        {"brackets", check::WithoutBrackets, "(60s)", "60s"},
        {"brackets", check::WithoutBrackets, "\u300c60s\u3011", std::nullopt},
        {"brackets", check::WithoutBrackets, "60s", std::nullopt},
        {"emphasis", check::WithoutEmphasis, "*60s*", "60s"},
        {"emphasis", check::WithoutEmphasis, "**60s**", "60s"},
        {"emphasis", check::WithoutEmphasis, "_60s_", "60s"},
        {"emphasis", check::WithoutEmphasis, "~~60s~~", "60s"},
        {"emphasis", check::WithoutEmphasis, "* 60s *", std::nullopt},
        {"emphasis", check::WithoutEmphasis, "=60s=", "60s"},
        {"emphasis", check::WithoutEmphasis, "+60s+", "60s"},
        {"emphasis", check::WithoutEmphasis, "@60s@", "60s"},
        {"emphasis", check::WithoutEmphasis, "**60s*", "*60s"},
        {"emphasis", check::WithoutEmphasis, "=60s", std::nullopt},
        // A literal's marks beside its quotes: a raw string's are read as
        // it is; a prefix's or a cast's leave the quoted literal.
        // A diff's added lines; its removed ones and headers left out.
        {"diff", check::WithoutDiff, "@@ -1 +1 @@\n-proxy_read_timeout 30s;\n+proxy_read_timeout 60s;",
         "proxy_read_timeout 60s;"},
        {"diff", check::WithoutDiff, "--- a/app.conf\n+++ b/app.conf\n+proxy_read_timeout 60s;",
         "proxy_read_timeout 60s;"},
        {"diff", check::WithoutDiff, "-30s\n+60s", "60s"},
        {"diff", check::WithoutDiff, "+60s", std::nullopt},
        {"diff", check::WithoutDiff, "-30s\n+60s\nthen reload", std::nullopt},
        {"diff", check::WithoutDiff, "--- a/app.conf\n+++ b/app.conf\n-proxy_read_timeout 30s;", std::nullopt},
        // A dump's type around the value; a string's length must be its own.
        {"dump", check::WithoutDumpType, "string(3) \"60s\"", "60s"},
        {"dump", check::WithoutDumpType, "int(31536000)", "31536000"},
        {"dump", check::WithoutDumpType, "bool(true)", "true"},
        {"dump", check::WithoutDumpType, "string(4) \"60s\"", std::nullopt},
        {"dump", check::WithoutDumpType, "int(1) 60s", std::nullopt},
        {"dump", check::WithoutDumpType, "max(60s)", std::nullopt},
        // A variable's default; nginx's own "${name}" is none.
        {"variable default", check::VariableDefault, "${UPSTREAM:-60s}", "60s"},
        {"variable default", check::VariableDefault, "${UPSTREAM:=60s}", "60s"},
        {"variable default", check::VariableDefault, "${remote-addr}", std::nullopt},
        {"variable default", check::VariableDefault, "${A:-${B}}", std::nullopt},
        {"variable default", check::VariableDefault, "x${A:-60s}", std::nullopt},
        // A property list's booleans.
        {"boolean element", check::FromBooleanElement, "<true/>", "true"},
        {"boolean element", check::FromBooleanElement, "<false />", "false"},
        {"boolean element", check::FromBooleanElement, "<truex/>", std::nullopt},
        // A store's base64, whole and padded, that decodes to text.
        {"base64", check::WithoutBase64, "NjBz", "60s"},
        {"base64", check::WithoutBase64, "MzE1MzYwMDA=", "31536000"},
        {"base64", check::WithoutBase64, "dHJ1ZQ==", "true"},
        {"base64", check::WithoutBase64, "NjBz=", std::nullopt},
        {"base64", check::WithoutBase64, "NjB=z", std::nullopt},
        {"base64", check::WithoutBase64, "1day", std::nullopt},
        {"base64", check::WithoutBase64, "AAECAw==", std::nullopt},
        {"literal", check::WithoutLiteralMarks, "r#\"60s\"#", "60s"},
        {"literal", check::WithoutLiteralMarks, "r##\"a\"#b\"##", "a\"#b"},
        {"literal", check::WithoutLiteralMarks, "r'\\d'", "\\d"},
        {"literal", check::WithoutLiteralMarks, "R\"x(60s)x\"", "60s"},
        {"literal", check::WithoutLiteralMarks, "b'60s'", "'60s'"},
        {"literal", check::WithoutLiteralMarks, "N'60s'", "'60s'"},
        {"literal", check::WithoutLiteralMarks, "u8\"60s\"", "\"60s\""},
        {"literal", check::WithoutLiteralMarks, "'60s'::text", "'60s'"},
        {"literal", check::WithoutLiteralMarks, "'60s'::", std::nullopt},
        {"literal", check::WithoutLiteralMarks, "r#\"60s\"", std::nullopt},
        {"literal", check::WithoutLiteralMarks, "x'60s'", std::nullopt},
        {"literal", check::WithoutLiteralMarks, "'60s'", std::nullopt},
        {"TeX quotes", check::WithoutTexQuotes, "``60s''", "60s"},
        {"TeX quotes", check::WithoutTexQuotes, "`60s'", "60s"},
        {"TeX quotes", check::WithoutTexQuotes, "``60s`'", std::nullopt},
        {"TeX quotes", check::WithoutTexQuotes, "``60s", std::nullopt},
        {"empty element", check::WithoutEmptyElement, "60s<br>", "60s"},
        {"empty element", check::WithoutEmptyElement, "60s<br />", "60s"},
        {"empty element", check::WithoutEmptyElement, "<hr/>60s", "60s"},
        {"empty element", check::WithoutEmptyElement, "60s<b>", "60s"},
        {"empty element", check::WithoutEmptyElement, "<b>60s</b>", std::nullopt},
        {"empty element", check::WithoutEmptyElement, "60s<br class=\"x\">", std::nullopt},
        {"empty element", check::WithoutEmptyElement, "<br>", std::nullopt},
        {"here-document", check::WithoutHereDocument, "cat <<EOF\n60s\nEOF", "60s"},
        {"here-document", check::WithoutHereDocument, "cat <<-'END'\r\n60s\r\n\tEND", "60s"},
        {"here-document", check::WithoutHereDocument, "cat <<EOF\n60s\n", std::nullopt},
        {"here-document", check::WithoutHereDocument, "a << b\n60s\nc", std::nullopt},
        {"markup comment", check::WithoutMarkupComments, "<!-- proxy-read-timeout -->60s", "60s"},
        {"markup comment", check::WithoutMarkupComments, "<!--a-->60s<!--b-->", "60s"},
        {"markup comment", check::WithoutMarkupComments, "<!-- a 60s", std::nullopt},
        {"markup comment", check::WithoutMarkupComments, "60s", std::nullopt},
        {"note mark", check::WithoutNoteMark, "60s[1]", "60s"},
        {"note mark", check::WithoutNoteMark, "60s[^1]", "60s"},
        {"note mark", check::WithoutNoteMark, "60s[^note]", "60s"},
        {"note mark", check::WithoutNoteMark, "60s[note]", std::nullopt},
        {"note mark", check::WithoutNoteMark, "60s [1]", std::nullopt},
        {"note mark", check::WithoutNoteMark, "[1]", std::nullopt},
        {"note mark", check::WithoutNoteMark, "[::1]", std::nullopt},
        // A mail's encoded-words, Q and B, of the charsets mail uses.
        {"encoded-word", check::WithoutEncodedWords, "=?UTF-8?Q?60s?=", "60s"},
        {"encoded-word", check::WithoutEncodedWords, "=?utf-8?B?NjBz?=", "60s"},
        {"encoded-word", check::WithoutEncodedWords, "=?UTF-8?Q?a_b?= =?UTF-8?Q?c?=", "a bc"},
        {"encoded-word", check::WithoutEncodedWords, "=?ISO-8859-1?Q?=A060s?=", "\u00a060s"},
        {"encoded-word", check::WithoutEncodedWords, "=?windows-1252?Q?=9360s=94?=", "\u201c60s\u201d"},
        {"encoded-word", check::WithoutEncodedWords, "=?KOI8-R?Q?60s?=", std::nullopt},
        {"encoded-word", check::WithoutEncodedWords, "=?UTF-8?Q?60s=?=", std::nullopt},
        {"encoded-word", check::WithoutEncodedWords, "max-age=60", std::nullopt},
        // Around a key, the first word alone; no span inside a word.
        {"emphasis", check::WithoutEmphasis, "**proxy_read_timeout**: 60s", "proxy_read_timeout: 60s"},
        {"emphasis", check::WithoutEmphasis, "_proxy_read_timeout_ = 60s", "proxy_read_timeout = 60s"},
        {"emphasis", check::WithoutEmphasis, "*a*b", std::nullopt},
        {"emphasis", check::WithoutEmphasis, "**a b**: 60s", std::nullopt},
        {"emphasis", check::WithoutEmphasis, "=\"=$remote_addr= (the default)\"", std::nullopt},
        {"quote marks", check::WithoutQuoteMarks, "> 60s", "60s"},
        {"quote marks", check::WithoutQuoteMarks, ">> 60s", "60s"},
        {"quote marks", check::WithoutQuoteMarks, "60s", std::nullopt},
        {"sentence", sentence, "60s.", "60s"},
        {"sentence", sentence, "60s,", "60s"},
        {"sentence", sentence, "60s", std::nullopt},
        {"sentence", sentence, "60s...", "60s"},
        {"sentence", sentence, "::", std::nullopt},
        // A list's marks before, a remark after.
        {"list item", check::WithoutListItemMark, "\u2022 60s", "60s"},
        {"list item", check::WithoutListItemMark, "- 60s", "60s"},
        {"list item", check::WithoutListItemMark, "2) 60s", "60s"},
        {"list item", check::WithoutListItemMark, "-60s", std::nullopt},
        {"list item", check::WithoutListItemMark, "60 s", std::nullopt},
        // Blanks alone after the mark are no item.
        {"list item", check::WithoutListItemMark, " +   ", std::nullopt},
        {"list item", check::WithoutListItemMark, "+   ", std::nullopt},
        {"list item", check::WithoutListItemMark, "1.  ", std::nullopt},
        {"remark", check::WithoutRemark, "60s (the default)", "60s"},
        {"remark", check::WithoutRemark, "60s [default]", "60s"},
        {"remark", check::WithoutRemark, "(60s)", std::nullopt},
        {"remark", check::WithoutRemark, "f(x)", std::nullopt},
        // A code's options are no remark; a remark's words may hold ":".
        {"remark", check::WithoutRemark, "string t = 1 [default = \"60s\"]", std::nullopt},
        {"remark", check::WithoutRemark, "t = 1 (deprecated=true)", std::nullopt},
        {"remark", check::WithoutRemark, "30s (default: 60s)", "30s"},
        {"remark", check::WithoutRemark, "30s (a == b)", "30s"},
        {"remark", check::WithoutRemark, "VALUES ('a', '1'), ('b', '2')", std::nullopt},
        {"signature", check::WithoutSignature, "60s\n-- \nsent from my phone", "60s"},
        {"signature", check::WithoutSignature, "60s\r\n--\r\nJo", "60s"},
        {"signature", check::WithoutSignature, "60s\n--- \nJo", std::nullopt},
        {"signature", check::WithoutSignature, "\n-- \nJo", std::nullopt},
        {"signature", check::WithoutSignature, "=60s\n-- \nJo=", std::nullopt},
        {"signature", check::WithoutSignature, "=60s\n-- \nJo=\n-- \nJo", "=60s\n-- \nJo="},
        {"echo", check::WithoutEcho, "echo 60s", "60s"},
        {"echo", check::WithoutEcho, "echo -n \"60s\"", "\"60s\""},
        {"echo", check::WithoutEcho, "Write-Output 60s", "60s"},
        {"echo", check::WithoutEcho, "printf '%s' 60s", std::nullopt},
        {"echo", check::WithoutEcho, "echo", std::nullopt},
        {"echo", check::WithoutEcho, "echoes 60s", std::nullopt},
        {"node", check::WithoutNodeProperties, "&timeout 60s", "60s"},
        {"node", check::WithoutNodeProperties, "&t !!str 60s", "60s"},
        {"node", check::WithoutNodeProperties, "!!str", std::nullopt},
        {"node", check::WithoutNodeProperties, "& 60s", std::nullopt},
        {"node", check::WithoutNodeProperties, "&quot;&quot;/x&quot;&quot; 60s", std::nullopt},
        {"result", check::WithoutResultMark, "Out[3]: '60s'", "'60s'"},
        {"result", check::WithoutResultMark, "[1] \"60s\"", "\"60s\""},
        {"result", check::WithoutResultMark, "=> \"60s\"", "\"60s\""},
        {"result", check::WithoutResultMark, "$1 = \"60s\"", "\"60s\""},
        {"result", check::WithoutResultMark, "[60s]", std::nullopt},
        {"result", check::WithoutResultMark, "$remote_addr", std::nullopt},
        {"result", check::WithoutResultMark, "Out[x]: 60s", std::nullopt},
        {"pictures", check::WithoutPictures, "\u23f1\ufe0f 60s", "60s"},
        {"pictures", check::WithoutPictures, "60s \u2705", "60s"},
        {"pictures", check::WithoutPictures, "\U0001f44d\U0001f3fd 60s", "60s"},
        {"pictures", check::WithoutPictures, "\U0001f468\u200d\U0001f4bb60s", "60s"},
        {"pictures", check::WithoutPictures, "6\u2705", "6"},
        {"pictures", check::WithoutPictures, "\u2705", std::nullopt},
        {"pictures", check::WithoutPictures, "60s", std::nullopt},
        {"pictures", check::WithoutPictures, "6\u2705s", std::nullopt},
        {"quoted-printable", check::WithoutQuotedPrintable, "=E2=80=9C60s=E2=80=9D", "\u201c60s\u201d"},
        {"quoted-printable", check::WithoutQuotedPrintable, "6=\n0s", "60s"},
        {"quoted-printable", check::WithoutQuotedPrintable, "a=3Db", "a=b"},
        {"quoted-printable", check::WithoutQuotedPrintable, "max-age=31536000", std::nullopt},
        {"quoted-printable", check::WithoutQuotedPrintable, "server=10.0.0.1", std::nullopt},
        {"quoted-printable", check::WithoutQuotedPrintable, "=e2=80=9c", std::nullopt},
        {"table row", check::WithoutTableMarkup, "<tr><td>proxy-read-timeout</td><td>60s</td></tr>",
         "| proxy-read-timeout | 60s |"},
        {"table row", check::WithoutTableMarkup, "<tr class=\"x\"><th>a</th> <td> 60s </td></tr>", "| a | 60s |"},
        {"table row", check::WithoutTableMarkup, "<tr><td>a</td><p>60s</p></tr>", std::nullopt},
        {"table row", check::WithoutTableMarkup, "<tr></tr>", std::nullopt},
        {"lines", check::JoinedLines, "proxy-read-timeout\n: 60s", "proxy-read-timeout : 60s"},
        {"lines", check::JoinedLines, "  a  \r\n\n  b", "a b"},
        {"lines", check::JoinedLines, "\"https\nX-Evil: 1\"", std::nullopt},
        {"lines", check::JoinedLines, "60s", std::nullopt},
        {"lines", check::JoinedLines, "\n \n", std::nullopt},
        {"comment lines", check::WithoutCommentLines, "# the timeout\n60s", "60s"},
        {"comment lines", check::WithoutCommentLines, "60s\n  // was 30s\n", "60s"},
        {"comment lines", check::WithoutCommentLines, "; a\n# b", std::nullopt},
        {"comment lines", check::WithoutCommentLines, "60s # default", std::nullopt},
        {"sentence value", check::SentenceValue, "try 60s", "60s"},
        {"sentence value", check::SentenceValue, "turn it on", "on"},
        {"sentence value", check::SentenceValue, "Please use /var/log/x.log", "/var/log/x.log"},
        {"sentence value", check::SentenceValue, "not 60s", std::nullopt},
        {"sentence value", check::SentenceValue, "30s or 60s", std::nullopt},
        {"sentence value", check::SentenceValue, "use 30s rather than 60s", std::nullopt},
        {"sentence value", check::SentenceValue, "10 m", std::nullopt},
        {"sentence value", check::SentenceValue, "try it", std::nullopt},
        {"sentence value", check::SentenceValue, "60s", std::nullopt},
        {"sentence value", check::SentenceValue, "set x=60s", std::nullopt},
        {"listing", listing, "12  proxy_read_timeout 60s;", "proxy_read_timeout 60s;"},
        {"listing", listing, "3: proxy_read_timeout 60s;", "proxy_read_timeout 60s;"},
        {"listing", listing, "$ export NGINX_PROXY_READ_TIMEOUT=60s", "export NGINX_PROXY_READ_TIMEOUT=60s"},
        {"listing", listing, "60s", std::nullopt},
        // A setting's key in every spelling tools use, after a prefix, in
        // the syntax of each kind of file.
        {"key", key, "proxy-read-timeout = 60s", "60s"},
        {"key", key, "proxy_read_timeout = \"60s\"", "\"60s\""},
        {"key", key, "NGINX_PROXY_READ_TIMEOUT=60s", "60s"},
        {"key", key, "export NGINX_PROXY_READ_TIMEOUT='60s'", "'60s'"},
        {"key", key, "ENV NGINX_PROXY_READ_TIMEOUT 60s", "60s"},
        {"key", key, "{\"proxy-read-timeout\": \"60s\"}", "\"60s\""},
        {"key", key, "\"proxy-read-timeout\": \"60s\",", "\"60s\""},
        {"key", key, "nginx.ingress.kubernetes.io/proxy-read-timeout: \"60\"", "\"60\""},
        {"key", key, "proxyReadTimeout: 60s", "60s"},
        {"key", key, "- proxy_read_timeout: 60s", "60s"},
        {"key", key, "proxy_read_timeout 60s;", "60s;"},
        {"key", key, "nginx.proxy.read.timeout=60s", "60s"},
        {"key", key, "Environment=NGINX_PROXY_READ_TIMEOUT=60s", "60s"},
        {"key", key, "--set controller.config.proxy-read-timeout=60s", "60s"},
        {"key", key, "?proxy_read_timeout=60s", "60s"},
        {"key", key, "$env:NGINX_PROXY_READ_TIMEOUT = \"60s\"", "\"60s\""},
        {"key", key, "| proxy-read-timeout | 60s |", "60s"},
        {"key", key, "proxy-read-timeout,60s", "60s"},
        {"key", key, "/srv/proxy_read_timeout 60s", std::nullopt},
        {"key", key, "proxy-read-timeouts=60s", std::nullopt},
        {"key", key, "xproxy-read-timeout=60s", std::nullopt},
        {"key", key, "proxy-read-timeout=", std::nullopt},
        // Assignments of make, Pascal and Go, PHP's and Perl's arrows.
        {"key", key, "NGINX_PROXY_READ_TIMEOUT ?= 60s", "60s"},
        {"key", key, "proxy_read_timeout := 60s", "60s"},
        {"key", key, "'proxy_read_timeout' => '60s',", "'60s'"},
        {"key", key, "proxy_read_timeout += 60s", "60s"},
        {"key", key, "ProxyReadTimeout \"60s\"", "\"60s\""},
        {"key", key, "--proxy-read-timeout=60s", "60s"},
        {"key", key, "--proxy-read-timeout: 60s;", "60s;"},
        {"key", key, "x--proxy-read-timeout=60s", std::nullopt},
        {"key", key, "-proxy-read-timeout=60s", "60s"},
        // A header's "x-", in lower case as HTTP/2 writes names; another
        // word's "-" joins the key to a name of its own.
        {"key", key, "x-proxy-read-timeout=60s", "60s"},
        {"key", key, "ax-proxy-read-timeout=60s", std::nullopt},
        {"key", key, "no-proxy-read-timeout: 60s", std::nullopt},
        {"key", key, "${NGINX_PROXY_READ_TIMEOUT:-60s}", "60s"},
        {"key", key, "proxy-read-timeout;60s", "60s"},
        {"key", key, "X-Proxy-Read-Timeout: 60s", "60s"},
        {"key", key, "x-proxy-read-timeout: 60s", "60s"},
        // As words, and inside a map that opened before it.
        {"key", key, "Proxy read timeout: 60s", "60s"},
        {"key", key, "nginx: {proxy_read_timeout: 60s}", "60s"},
        {"key", key, "[proxyReadTimeout: '60s'],", "'60s'"},
        {"key", key, "f(proxy_read_timeout=60s)", "60s"},
        // Times: ISO 8601, Go, words, decimals that are whole in a smaller
        // unit; nginx's month is no minute.
        {"time", time, "PT60S", "60s"},
        {"time", time, "PT1H30M", "90m"},
        {"time", time, "PT0.5S", "500ms"},
        {"time", time, "P1D", "1d"},
        {"time", time, "P1M", std::nullopt},
        {"time", time, "1h30m0s", "90m"},
        {"time", time, "1.5m", "90s"},
        {"time", time, "1.5h", "90m"},
        {"time", time, "0.5s", "500ms"},
        {"time", time, "60 sec.", "60s"},
        {"time", time, "60 Seconds", "60s"},
        {"time", time, "1 hour 30 minutes", "90m"},
        {"time", time, "1 hr, 30 mins", "90m"},
        {"time", time, "2 days", "2d"},
        {"time", time, "5M", std::nullopt},
        {"time", time, "1.25ms", std::nullopt},
        {"time", time, "60", std::nullopt},
        {"time", time, "60 parsecs", std::nullopt},
        // Sizes: binary quantities, words, decimals whole in a smaller unit.
        {"size", size, "10Mi", "10m"},
        {"size", size, "10Ki", "10k"},
        {"size", size, "10 megs", "10m"},
        {"size", size, "1.5m", "1536k"},
        {"size", size, "512 bytes", "512"},
        {"size", size, "1Gi", "1024m"},
        {"size", size, "1.1k", std::nullopt},
        {"size", size, "10 parsecs", std::nullopt},
        {"offset", offset, "1Gi", "1g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " [" + c.pasted + "]");
        EXPECT_EQ(c.read(c.pasted), c.meant);
    }
}

// A quoted value read by each syntax that writes such quotes; readings
// that differ are each given.
TEST(PastedLayers, QuotesReadByTheirSyntax) {
    const struct {
        std::string quoted;
        std::vector<std::string> readings;
    } cases[] = {
        {"\"60s\"", {"60s"}},
        {"'60s'", {"60s"}},
        {"\"a\\\"b\"", {"a\"b"}},
        {"'it''s'", {"it's"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"=\"60s\"", {"60s"}},
        {"\"\\u0041\"", {"A", "\\u0041"}},
        {"\"a\\$b\"", {"a$b"}},
        {"\"60s", {}},
        // A spreadsheet's mark of a text cell.
        {"'60s", {"60s"}},
        {"'60s'x", {}},
        {"60s", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(check::Unquoted(c.quoted), c.readings);
    }
}

// A text without prose: its words that can stand as a value among marks
// of a syntax no layer knows; none beside a sign, a bound or a tag's
// mark, and none in a text of prose, of a mark of a pair alone, or with
// a word that turns the value away.
TEST(PastedLayers, GluedWords) {
    const std::vector<std::string> keys = check::KeySpellings("proxy-read-timeout", "proxy_read_timeout");
    const struct {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"b'60s'", {"b", "60s"}},
        {"'60s'::text", {"60s", "text"}},
        {"UTF-8:60s", {"UTF-8", "60s"}},
        // A mail's encoding is its own layer's: its digits are no words.
        {"=?UTF-8?Q?60s?=", {}},
        {"=?UTF-8?Q?-=20**size**:=2010m?=", {}},
        {"``60s''", {"60s"}},
        {"60s<br>", {"60s"}},
        {"60s<br />", {"60s"}},
        {"<code>60s</code>", {"60s"}},
        {"1.5m", {"1.5m"}},
        {"&quot;60s&quot;", {"60s"}},
        {"-60s", {}},
        {"~60s", {}},
        {">60s", {}},
        {"a>=60s", {"a"}},
        {"60s+", {}},
        {"$60s", {}},
        {"\\t60s", {}},
        {"\u221260s", {}},
        {"60s\"", {}},
        {"(60s", {}},
        {"60s</td>", {}},
        {"not(on)", {}},
        {"60s or 90s", {}},
        // A tool's output around the value holds no prose; a sentence does.
        {"[10:42] <ops> 60s", {"10", "42", "60s"}},
        {"+------+\n| 60s |\n+------+", {"60s"}},
        {"proxy_read_timeout\tREG_SZ\t60s", {"proxy_read_timeout", "REG_SZ", "60s"}},
        {"60s is too short", {}},
        {"Timeout 60s", {}},
        {"NOT 60s", {}},
        {"6\b60s", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check::GluedWords(c.text, keys), c.words);
    }
}

// Prose that names the key: its words after it, without markup's and a
// sentence's marks; none where a word turns the value away or bounds it.
TEST(PastedLayers, ProseWords) {
    const std::vector<std::string> keys = check::KeySpellings("proxy-read-timeout", "proxy_read_timeout");
    const struct {
        std::string prose;
        std::vector<std::string> words;
    } cases[] = {
        {"Set `proxy_read_timeout` to **60s** in your block.", {"to", "60s", "in", "your", "block"}},
        {"@ops proxy-read-timeout=60s please", {"60s", "please"}},
        {"30s is short; proxy-read-timeout 60s", {"60s"}},
        {"set proxy-read-timeout to 60s or 90s", {}},
        {"proxy-read-timeout must not exceed 60s", {}},
        {"keep proxy-read-timeout below 60s", {}},
        {"proxy-read-timeout was 30s", {}},
        {"proxy-read-timeout ~60s", {}},
        {"proxy-read-timeout 60s, proxy-send-timeout 90s", {}},
        {"set it to 60s", {}},
        // The key's sentence alone.
        {"I set proxy-read-timeout to 60s. The 504s stopped.", {"to", "60s"}},
        {"proxy-read-timeout: 60s\n\nThe 504s stopped", {"60s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prose);
        EXPECT_EQ(check::ProseWords(c.prose, keys), c.words);
    }
}

// A change that prose says, and its new value.
TEST(PastedLayers, ChangedValue) {
    const struct {
        std::string prose;
        std::optional<std::string> now;
    } cases[] = {
        {"Change it from 30s to 60s.", "60s"},
        {"30s -> 60s", "60s"},
        {"30s \u2192 60s", "60s"},
        {"use 60s instead of 30s", "60s"},
        {"it was 30s; raised to 60s", "60s"},
        {"hsts was off, now on", "on"},
        {"retries => 3", std::nullopt},
        {"from the docs to 60s", std::nullopt},
        {"from 30s to 60s, then 90s -> 2m", std::nullopt},
        {"set it to 60s", std::nullopt},
        // The fuzzer's find: a change's new value is a value too.
        {"changed from 1 to Name  : x\nValue : $remote_addr", std::nullopt},
        {"from 1 to $remote_addr", "$remote_addr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prose);
        EXPECT_EQ(check::ChangedValue(c.prose), c.now);
    }
}

// A statement that names the key and holds the value beside it: each
// literal that names no key is a reading, else the one word after the key.
TEST(PastedLayers, LiteralsBesideTheKey) {
    const std::vector<std::string> keys = check::KeySpellings("proxy-read-timeout", "proxy_read_timeout");
    const struct {
        std::string statement;
        std::vector<std::string> readings;
    } cases[] = {
        {"UPDATE settings SET value = '60s' WHERE name = 'proxy-read-timeout';", {"60s"}},
        {"<setting name=\"proxy-read-timeout\" value=\"60s\"/>", {"60s"}},
        {"{{ proxy_read_timeout | default('60s') }}", {"60s"}},
        {"`json:\"proxy_read_timeout\"` 60s", {"60s"}},
        {"NGINX_PROXY_READ_TIMEOUT ?= 60s", {"60s"}},
        {"\"proxy-read-timeout\": \"60s\" // was \"30s\"", {"60s"}},
        {"proxy_read_timeout 60s; # was '30s'", {"60s"}},
        // Two literals of values: both are readings, for the judge to tell
        // apart. Another field's literal is that field's.
        {"<s name=\"proxy-read-timeout\" value=\"60s\" default=\"30s\"/>", {"60s", "30s"}},
        {"<s name=\"proxy-read-timeout\" value=\"60s\" was=\"30s\"/>", {"60s"}},
        {"{\"MESSAGE\": \"proxy_read_timeout=60s\", \"PRIORITY\": \"6\"}", {}},
        {"<input name=\"proxy_read_timeout\" type=\"text\" value=\"60s\">", {"60s"}},
        // A literal of a record that names another setting is that one's.
        {"proxy_read_timeout=[{\"name\": \"worker-processes\", \"value\": \"4\"}]", {}},
        // A type's word after the key starts no member of its own.
        {"proxyReadTimeout?: string = \"60s\";", {"60s"}},
        {"Dim ProxyReadTimeout As String = \"60s\"", {"60s"}},
        // SQL's doubled quote, JSON's escape.
        {"SET proxy_read_timeout = 'it''s'", {"it's"}},
        // An element's data attribute names the key; another word's "-"
        // before it does not.
        {"<div data-proxy-read-timeout=\"60s\"></div>", {"60s"}},
        {"<div metadata-proxy-read-timeout=\"60s\"></div>", {}},
        {"<div no-proxy-read-timeout=\"60s\"></div>", {}},
        {"SET proxy_read_timeout = \"a\\\"b\"", {"a\"b"}},
        // Two words after the key: none is the one.
        {"proxy_read_timeout 60s 30s", {}},
        // An apostrophe in a word opens no literal.
        {"don't set proxy_read_timeout 60s", {"60s"}},
        // A sentence's quoted words, each.
        {"set it to \"60s\" and reload", {"60s"}},
        {"use \"60s\" or '90s'", {"60s", "90s"}},
        // An object's member's name is no value; a choice's literals are.
        {"\"Value\": \"60s\"", {"60s"}},
        {"{\"Name\": \"/app/proxy-read-timeout\", \"Value\": \"60s\"}", {"60s"}},
        {"slow ? \"90s\" : \"60s\"", {"90s", "60s"}},
        // No key named, or only as part of another name: no sentence.
        {"UPDATE settings SET value = '60s'", {}},
        {"SET value = '60s' WHERE name = 'proxy-read-timeouts'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(check::StatementLiterals(c.statement, keys), c.readings);
    }
}

// A form's fields or a URL's query: the value of the field that sets a key.
TEST(PastedLayers, FormFields) {
    const std::vector<std::string> keys = check::KeySpellings("proxy-read-timeout", "proxy_read_timeout");
    const struct {
        std::string form;
        std::vector<std::string> readings;
    } cases[] = {
        {"proxy_read_timeout=60s&app=web", {"60s"}},
        {"https://example.com/set?app=web&proxy-read-timeout=60+s", {"60 s"}},
        {"proxy_read_timeout=60s", {}},
        {"proxy_read_timeout=60s&proxy-read-timeout=90s", {"60s", "90s"}},
        {"proxy_read_timeouts=60s&app=web", {}},
        {"set proxy_read_timeout=60s&app=web", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(check::FormFields(c.form, keys), c.readings);
    }
}

// A command line's arguments as the shell splits them: the value of each
// that sets a key, after the command's name.
TEST(PastedLayers, CommandArguments) {
    const std::vector<std::string> keys = check::KeySpellings("proxy-read-timeout", "proxy_read_timeout");
    const struct {
        std::string line;
        std::vector<std::string> readings;
    } cases[] = {
        {"docker run -e NGINX_PROXY_READ_TIMEOUT=60s web", {"60s"}},
        {"ansible-playbook site.yml -e proxy_read_timeout=60s", {"60s"}},
        {"env 'PROXY_READ_TIMEOUT=60 s' nginx", {"60 s"}},
        {"make PROXY_READ_TIMEOUT=\"60s\" all", {"60s"}},
        // The first word is the setting's: its value may hold blanks.
        {"proxy-read-timeout=90 seconds", {}},
        {"docker run -e NGINX_PROXY_READ_TIMEOUTS=60s web", {}},
        {"docker run -e 'NGINX_PROXY_READ_TIMEOUT=60s web", {}},
        // The command's name is no key: a setting whose value is a command.
        {"proxy-read-timeout proxy.read.timeout=docker run", {}},
        {"- **a**: -proxy-read-timeout=docker run", {}},
        // No command: a setting's line, or a quoted text with blanks.
        {"x-proxy-read-timeout: proxy.read.timeout=docker run", {}},
        {"{\"a\": \"export PROXY_READ_TIMEOUT='60s'\"}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(check::CommandArguments(c.line, keys), c.readings);
    }
}

// A record of fields: one names the key, another holds the value; the
// value's field as written, for its syntax's quotes to be read after.
TEST(PastedLayers, RecordFields) {
    const std::vector<std::string> keys = check::KeySpellings("proxy-read-timeout", "proxy_read_timeout");
    const struct {
        std::string record;
        std::vector<std::string> values;
    } cases[] = {
        {"Name  : proxy-read-timeout\nValue : 60s", {"60s"}},
        {"Value : 60s\nName  : proxy-read-timeout", {"60s"}},
        {"{\"Parameter\": {\"Name\": \"/app/nginx/proxy-read-timeout\", \"Value\": \"60s\", \"Type\": \"String\"}}",
         {"\"60s\""}},
        {"[\n  {\n    \"name\": \"NGINX_PROXY_READ_TIMEOUT\",\n    \"slotSetting\": false,\n    \"value\": \"60s\"\n  "
         "}\n]",
         {"\"60s\""}},
        {"{ key: 'proxy.read.timeout', value: '60s' }", {"'60s'"}},
        {"ParameterKey=ProxyReadTimeout,ParameterValue=60s", {"60s"}},
        {"<param name=\"proxy_read_timeout\" value=\"60s\"/>", {"\"60s\""}},
        {"proxyReadTimeout:\n  type: string\n  default: 60s", {"60s"}},
        {"nginx:\n  proxy_read_timeout:\n    description: the upstream's time\n    default: \"60s\"\n", {"\"60s\""}},
        // A schema's field: its number is no value, its option's default is.
        {"int32 proxy_read_timeout = 1 [default = 60];", {"60"}},
        {"optional string proxy_read_timeout = 7 [deprecated = true, default = \"60s\"];", {"\"60s\""}},
        {"proxy_read_timeout = 30s # default = 60s", {}},
        {"int32 proxy_read_timeout = 1 [default = 60];\nint32 proxy_read_timeout = 2 [default = 90];", {}},
        // A line's first label in a column of its own: after "|" or an
        // alignment's blanks, the rest of the line its content.
        {"-[ RECORD 1 ]----\nname  | proxy-read-timeout\nvalue | 60s", {"60s"}},
        {"Flags            0\nKey              nginx/proxy-read-timeout\nValue            60s", {"60s"}},
        {"Key nginx/proxy-read-timeout\nValue 60s", {}},
        // SQL's INSERT of rows under its columns' names.
        {"INSERT INTO settings (name, value) VALUES ('worker-processes', '4'), ('proxy-read-timeout', '60s');",
         {"'60s'"}},
        {"insert into s (value, name) values ('60s', 'proxy_read_timeout')", {"'60s'"}},
        {"INSERT INTO s (name, value) VALUES ('proxy-read-timeout', '60s'), ('proxy-read-timeout', '90s');", {}},
        {"INSERT INTO s (name, note) VALUES ('proxy-read-timeout', '60s');", {}},
        // A store's key in base64, as its value is.
        {"{\"kvs\":[{\"key\":\"L25naW54L3Byb3h5LXJlYWQtdGltZW91dA==\",\"value\":\"NjBz\"}]}", {"\"NjBz\""}},
        // A frame's columns, each an object of its one row's cell.
        {"{'key': {0: 'proxy-read-timeout'}, 'value': {0: '60s'}}", {"'60s'"}},
        {"{'key': {0: 'proxy-read-timeout', 1: 'a'}, 'value': {0: '60s', 1: '90s'}}", {}},
        // Columns aligned with blanks, under the command that printed them.
        {"PS C:\\> Get-Item Env:NGINX_PROXY_READ_TIMEOUT\n\nName                      Value\n----                      "
         "-----\nNGINX_PROXY_READ_TIMEOUT  60s",
         {"60s"}},
        {"Name  Value\nproxy-read-timeout  60s  extra", {}},
        // A table's header names the value's column; the key's row holds it.
        {"| Setting | Value | Notes |\n|---|---|---|\n| proxy-read-timeout | 60s | raised |", {"60s"}},
        {"property\tvalue\tnote\nproxy-read-timeout\t60s\tper app", {"60s"}},
        {"+------+-------+\n| key  | value |\n+------+-------+\n| proxy_read_timeout | 60s |\n+------+-------+",
         {"60s"}},
        {"| Setting | Value | Default |\n|---|---|---|\n| proxy-read-timeout | 60s | 30s |", {}},
        {"| Setting | Value |\n|---|---|\n| proxy-read-timeout | 60s |\n| proxy_read_timeout | 90s |", {}},
        {"| Setting | Notes |\n|---|---|\n| proxy-read-timeout | 60s |", {}},
        // nginx's map of the key's variable, its default its one entry.
        {"map $host $proxy_read_timeout {\n    default 60s;\n}", {"60s"}},
        {"map $host $proxy_read_timeout { default 60s; }", {"60s"}},
        {"map $host $proxy_read_timeout {\n    default 60s;\n    api.example.com 5m;\n}", {}},
        {"map $host $proxy_send_timeout {\n    default 60s;\n}", {}},
        // A value's field and a default's: both, for the judge to tell
        // apart.
        {"Name : proxy-read-timeout\nValue : 60s\nDefault : 30s", {"60s", "30s"}},
        // Another setting's record, or no key named.
        {"Name  : proxy-send-timeout\nValue : 60s", {}},
        {"Name  : proxy-read-timeouts\nValue : 60s", {}},
        {"Value : 60s", {}},
        // A list of records: the one whose name is the key; where two are,
        // which one is meant is not said.
        {"[{\"name\": \"a\", \"value\": \"1s\"}, {\"name\": \"proxy-read-timeout\", \"value\": \"60s\"}]", {"\"60s\""}},
        {"- name: a\n  value: 1s\n- name: proxy-read-timeout\n  value: 60s\n- name: b\n  value: 2s", {"60s"}},
        {"[{\"name\": \"proxy-read-timeout\", \"value\": \"1s\"}, {\"name\": \"proxy-read-timeout\", \"value\": "
         "\"60s\"}]",
         {}},
        {"{\"name\": \"proxy-read-timeout\", \"key\": \"a\", \"value\": \"60s\"}", {}},
        // The value's field under another key's line, not the key's.
        {"proxyReadTimeout:\n  type: string\nother:\n  default: 60s", {}},
        // A label's word in prose, a field of a name that is a host's.
        {"The default: 60s for proxy-read-timeout", {}},
        {"hostname: proxy-read-timeout\nvalue: 60s", {}},
        // Marks that are no field's: a scope's, a comparison's, an arrow.
        {"Name::proxy-read-timeout\nValue::60s", {}},
        {"name == proxy-read-timeout && value == 60s", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(check::RecordValues(c.record, keys), c.values);
    }
}

TEST(PastedLayers, KeysInEverySpelling) {
    const std::vector<std::string> expected = {"client-max-body-size", "client_max_body_size", "clientMaxBodySize",
                                               "ClientMaxBodySize",    "Client-Max-Body-Size", "CLIENT_MAX_BODY_SIZE",
                                               "client.max.body.size", "client max body size", "Client max body size",
                                               "Client Max Body Size"};
    EXPECT_EQ(check::KeySpellings("client-max-body-size", "client_max_body_size"), expected);
}

// Values as they come from the places people copy settings from; the fix
// is the value meant, and it passes.
TEST(Pasted, FixesFromUnderstanding) {
    const struct {
        const char* property;
        std::string value;
        std::optional<std::string> fix;
    } cases[] = {
        {"proxy-read-timeout", "proxy-read-timeout = 60s", "60s"},
        {"proxy-read-timeout", "NGINX_PROXY_READ_TIMEOUT=60s", "60s"},
        {"proxy-read-timeout", "export NGINX_PROXY_READ_TIMEOUT=\"60s\"", "60s"},
        {"proxy-read-timeout", "ENV NGINX_PROXY_READ_TIMEOUT 60s", "60s"},
        {"client-max-body-size", "{\"client-max-body-size\": \"8m\"}", "8m"},
        {"proxy-read-timeout", "\"60s\",", "60s"},
        {"client-max-body-size", "nginx.ingress.kubernetes.io/client-max-body-size: \"8m\"", "8m"},
        {"proxy-read-timeout", "proxyReadTimeout: 60s", "60s"},
        {"proxy-read-timeout", "- proxy_read_timeout: 60s", "60s"},
        {"client-max-body-size", "`10m`", "10m"},
        {"client-max-body-size", "```nginx\nclient_max_body_size 10m;\n```", "10m"},
        {"client-max-body-size", "&quot;15m&quot;", "15m"},
        {"proxy-read-timeout", "60s.", "60s"},
        {"proxy-read-timeout", "12  proxy_read_timeout 60s;", "60s"},
        {"proxy-read-timeout", "\u201e60s\u201c", "60s"},
        {"proxy-read-timeout", "\u00ab60s\u00bb", "60s"},
        {"proxy-read-timeout", "\u203960s\u203a", "60s"},
        {"proxy-read-timeout", "\uff0260s\uff02", "60s"},
        {"proxy-read-timeout", "60\u2009s", "60s"},
        {"proxy-read-timeout", "6\u00ad0s", "60s"},
        {"proxy-read-timeout", "\uff16\uff10s", "60s"},
        {"proxy-read-timeout", "\x1b[32m60s\x1b[0m", "60s"},
        {"proxy-read-timeout", "\22360s\224", "60s"},
        {"client-max-body-size", "10Mi", "10m"},
        {"proxy-read-timeout", "PT60S", "60s"},
        {"proxy-read-timeout", "1.5m", "90s"},
        {"proxy-read-timeout", "60 sec.", "60s"},
        {"proxy-read-timeout", "1 hour 30 minutes", "90m"},
        {"client-max-body-size", "10 megs", "10m"},
        {"proxy-read-timeout", "\u300c60s\u300d", "60s"},
        {"proxy-read-timeout", "**60s**", "60s"},
        {"hsts", "y", "true"},
        // Inside larger statements.
        {"proxy-read-timeout", "UPDATE settings SET value = '60s' WHERE name = 'proxy-read-timeout';", "60s"},
        {"proxy-read-timeout", "<setting name=\"proxy-read-timeout\" value=\"60s\"/>", "60s"},
        {"proxy-read-timeout", "{{ proxy_read_timeout | default('60s') }}", "60s"},
        {"proxy-read-timeout", "`json:\"proxy_read_timeout\"` 60s", "60s"},
        {"proxy-read-timeout", "NGINX_PROXY_READ_TIMEOUT ?= 60s", "60s"},
        {"proxy-read-timeout", "\\`60s\\`", "60s"},
        {"proxy-read-timeout", "ProxyReadTimeout \"60s\"", "60s"},
        {"proxy-read-timeout", "=60s=", "60s"},
        {"proxy-read-timeout", "\u2022 60s", "60s"},
        {"proxy-read-timeout", "60s (the default)", "60s"},
        {"proxy-read-timeout", "Proxy read timeout: 60s", "60s"},
        {"proxy-read-timeout", "nginx: {proxy_read_timeout: 60s}", "60s"},
        {"proxy-read-timeout", "-proxy-read-timeout=60s", "60s"},
        {"proxy-read-timeout", "|60s|", "60s"},
        {"proxy-read-timeout", "- **proxy_read_timeout**: 60s", "60s"},
        {"proxy-read-timeout", "proxy-read-timeout: &timeout 60s", "60s"},
        {"proxy-read-timeout", "echo 60s", "60s"},
        {"proxy-read-timeout", "60s\n-- \nsent from my phone", "60s"},
        {"proxy-read-timeout", "Out[3]: '60s'", "60s"},
        {"proxy-read-timeout", "docker run -e NGINX_PROXY_READ_TIMEOUT=60s web", "60s"},
        {"proxy-read-timeout", "60s \u2705", "60s"},
        {"proxy-read-timeout", "\u23f1\ufe0f 60s", "60s"},
        {"proxy-read-timeout", "6\b60\b0s\bs", "60s"},
        {"proxy-read-timeout", "'60s", "60s"},
        {"proxy-read-timeout", "proxy-read-timeout=90 seconds", "90s"},
        {"proxy-read-timeout", "<tr><td>proxy-read-timeout</td><td>60s</td></tr>", "60s"},
        {"proxy-read-timeout", "proxy-read-timeout\n: 60s", "60s"},
        {"proxy-read-timeout", "proxy_read_timeout=60s&app=web", "60s"},
        {"proxy-read-timeout", "=E2=80=9C60s=E2=80=9D", "60s"},
        {"proxy-read-timeout", "proxy_read_timeout=60s&proxy-read-timeout=90s", std::nullopt},
        {"proxy-read-timeout", "proxy-read-timeout;60s", "60s"},
        {"proxy-read-timeout", "${NGINX_PROXY_READ_TIMEOUT:-60s}", "60s"},
        {"proxy-read-timeout", "# proxy-read-timeout\n60s", "60s"},
        {"proxy-read-timeout", "try 60s", "60s"},
        {"proxy-buffering", "turn it off", "off"},
        {"proxy-read-timeout", "not 60s", std::nullopt},
        // A comment ends at its line's end: the next line is no part of it.
        {"x-forwarded-for-value", "try # X-Forwarded-For-Value\n$$rreemmoottee", std::nullopt},
        {"error-log-path", "error-log-path=try # ERROR_LOG\n/var/log/nginx/error.log", std::nullopt},
        {"error-log-path", "try # error log path\n /var/log/nginx/error.log", std::nullopt},
        {"x-forwarded-for-value", "try =x_forwarded_for_value $remote_addr=", "$remote_addr"},
        // What nginx reads inside quotes is judged too: no formula's mark kept.
        {"x-forwarded-for-value", "'=\"$remote_addr\"';", std::nullopt},
        {"bind-address-ipv6", "[::]", "::"},
        // Another rule's fix that a layer still unwraps is none: the ";"
        // off leaves Org's marks around a formula.
        {"x-forwarded-for-value", "==\"$remote_addr\"=;", std::nullopt},
        // The fuzzer's finds: what is left of a link, and "key =v=" that
        // also reads as the directive key with Org's marks around its value.
        {"error-log-path", "error log path [ERROR_LOG = /var/log/nginx/error.log](https://example.com/d)",
         std::nullopt},
        // Closed by the same mark, "key =v=" is Org's =v=, no assignment of
        // "v=".
        {"x-forwarded-for-value", "x forwarded for value xForwardedForValue =$remote_addr=", "$remote_addr"},
        // The key read inside a \verb span that opened before it: its closing
        // "|" is the span's, no value's.
        {"x-forwarded-for-value", "X forwarded for value \\verb|X Forwarded For Value = $remote_addr|", std::nullopt},
        // An inline mark that opened before the key closes at the end; a
        // signature inside a wrapping is none; what is left of a code span
        // or a \verb that opened is no value.
        {"x-forwarded-for-value", "- **x forwarded for value**: =x-forwarded-for-value=$remote_addr=", "$remote_addr"},
        {"error-log-path", "=/var/log/nginx/error.log\n-- \nsent from my phone=", "/var/log/nginx/error.log"},
        {"error-log-path", "=/var/log/nginx/error.log\n-- \nJo=\n-- \nJo", "/var/log/nginx/error.log"},
        {"x-forwarded-for-value", "\\verb|```$remote_addr\n-- \nsent from my phone```|", std::nullopt},
        // A picture alone is no value, whatever reading leaves it.
        {"error-log-path", "\u2039- **Error log path**: /var/log/nginx/error.log\u203a \u2705", std::nullopt},
        // No fix keeps what is left of a table's cell or a form's next
        // field.
        {"x-forwarded-for-value", "<tr><td>a</td><td>X-Forwarded-For-Value = $remote_addr</td></tr>", "$remote_addr"},
        {"x-forwarded-for-value", "echo x-forwarded-for-value=$remote_addr&app=web", "$remote_addr"},
        {"proxy-read-timeout", "--proxy-read-timeout: 60s;", "60s"},
        {"proxy-read-timeout", "[60s](https://example.com/docs)", "60s"},
        {"proxy-read-timeout", "-H \"X-Proxy-Read-Timeout: 60s\"", "60s"},
        {"proxy-read-timeout", "=\"60s\"", "60s"},
        {"proxy-read-timeout", "\\verb|60s|", "60s"},
        {"proxy-read-timeout", "```60s```", "60s"},
        {"proxy-read-timeout", "set it to \"60s\" and reload", "60s"},
        {"proxy-read-timeout", "set it to \"60s\" or \"90s\"", std::nullopt},
        {"proxy-read-timeout", "<s name=\"proxy-read-timeout\" value=\"60s\" default=\"30s\"/>", std::nullopt},
        {"proxy-read-timeout", "<s name=\"proxy-read-timeout\" value=\"60s\" was=\"30s\"/>", "60s"},
        {"proxy-buffering", "n", "off"},
        {"error-log-path", "/var/log/nginx/error.log WARNING", "/var/log/nginx/error.log warn"},
        // No part of a dressing kept: the whole entity, both marks, no
        // blank at an end.
        {"x-forwarded-for-value", "$remote_addr&nbsp;", "$remote_addr"},
        {"proxy-read-timeout", "\t60s;", "60s"},
        {"proxy-read-timeout", "60s\u201d", std::nullopt},
        // A word glued to the marks of a syntax no layer knows: a literal's
        // prefix or cast, a raw string, TeX's quotes, a line break, a
        // mail's encoded-word. One word that passes is the value; none
        // beside a sign or a bound, and none where two pass and differ.
        {"proxy-read-timeout", "b'60s'", "60s"},
        {"proxy-buffering", "N'on'", "on"},
        {"client-max-body-size", "'10m'::text", "10m"},
        {"proxy-buffer-size", "r#\"8k\"#", "8k"},
        {"hsts", "``true''", "true"},
        {"hsts-max-age", "31536000<br>", "31536000"},
        {"proxy-read-timeout", "=?UTF-8?Q?60s?=", "60s"},
        {"proxy-read-timeout", "b'60sec'", "60s"},
        {"proxy-read-timeout", "=?utf-8?B?NjBz?=", "60s"},
        {"proxy-read-timeout", "-60s", std::nullopt},
        {"proxy-read-timeout", "~60s", std::nullopt},
        {"proxy-read-timeout", "60s+", std::nullopt},
        {"proxy-buffering", "not(on)", std::nullopt},
        {"proxy-buffering", "on|off", std::nullopt},
        {"proxy-read-timeout", "60s/90s", std::nullopt},
        {"proxy-read-timeout", "localhost:8080", std::nullopt},
        // A tool's output around the value; no prose, no other setting's
        // name, no second number with a unit.
        {"proxy-read-timeout", "[10:42] <ops> 60s", "60s"},
        {"proxy-read-timeout", "+------+\n| 60s |\n+------+", "60s"},
        {"proxy-read-timeout", "60s is too short", std::nullopt},
        {"proxy-read-timeout", "proxy-send-timeout=60s", std::nullopt},
        {"proxy-read-timeout", "30d/1h", std::nullopt},
        {"proxy-buffering", "[10:42] <ops> on", "on"},
        {"hsts-max-age", "Optional[31536000]", "31536000"},
        // A shell's here-document; a store's path to the key, then the value.
        {"error-log-path", "cat <<'EOF'\n/var/log/nginx/error.log\nEOF", "/var/log/nginx/error.log"},
        {"proxy-read-timeout", "cat <<EOF\n60s\nEOT", std::nullopt},
        {"error-log-path", "/config/nginx/error-log-path\n/var/log/nginx/error.log", "/var/log/nginx/error.log"},
        {"client-max-body-size", "nginx:1.22/10m", "10m"},
        {"proxy-read-timeout", "b'60s", std::nullopt},
        // A letter alone is a literal's prefix, no switch's word ("n").
        {"hsts", "N'yes'", "true"},
        // The same literals around values of every kind.
        {"x-forwarded-for-value", "$remote_addr<br />", "$remote_addr"},
        {"x-forwarded-for-value", "u8'$proxy_add_x_forwarded_for;'", "$proxy_add_x_forwarded_for"},
        // The fuzzer's finds: a prefix's letter, a tag, a key's name alone
        // or a half-read shell word is no value; a level meant is no fix
        // while the words after it are no levels; a literal's closing
        // quote in a signature keeps the signature inside it.
        {"error-log-path", "\u201ar'<tr><td>Error Log Path</td><td>/var/log/nginx/error.log</td></tr>'\u2018",
         std::nullopt},
        {"error-log-path", "\u201ab'${NGINX_ERROR_LOG:-/var/log/nginx/error.log}'\u2018", std::nullopt},
        {"error-log-path",
         "UPDATE settings SET value = '- **Error Log Path**: /var/log/nginx/error.log' WHERE name = "
         "'error-log-path';<br/>",
         std::nullopt},
        {"error-log-path", "``ERROR_LOG\n: ``/var/log/nginx/error.log''''", std::nullopt},
        {"error-log-path", "``--error-log-path: ```/var/log/nginx/error.log```;''", std::nullopt},
        {"error-log-path", "-H \"X-Error-Log-Path: &quot;&quot;/var/log/nginx/error.log&quot;&quot;\"", std::nullopt},
        {"error-log-path", "try error-log-path=r'/var/log/nginx/error.log'", std::nullopt},
        {"error-log-path", "r'r#\"/var/log/nginx/error.log\"#\n-- \nsent from my phone'", "/var/log/nginx/error.log"},
        {"x-forwarded-for-value", "export xForwardedForValue='=\"$remote_addr\"'<br />", std::nullopt},
        {"x-forwarded-for-value", "'- **X forwarded for value**: $remote_addr'::text", std::nullopt},
        {"hsts", "r'$\b${\b{N\bNG\bGI\bIN\bNX\bX_\b_H\bHS\bST\bTS\bS:\b:-\b-t\btr\bru\bue\be}\b}'", "true"},
        {"error-log-path", "try Error Log Path - **Error Log Path**: /var/log/nginx/error.log", std::nullopt},
        // What is left of a mail's encoding is no value, nor are its digits
        // glued to the value ("=2010m" is " 10m", never "2010m"): the
        // encoded-word read whole says 10m, after the key's words.
        {"client-max-body-size", "=?UTF-8?Q?-=20**client=20max=20body=20size**:=2010m?=", "10m"},
        {"x-forwarded-for-value",
         "UPDATE settings SET value = '=?utf-8?B?PSIkcmVtb3RlX2FkZHIi?=' WHERE name = 'X_FORWARDED_FOR_VALUE';",
         std::nullopt},
        {"x-forwarded-for-value", "'=?UTF-8?Q?x-forwarded-for-value;$remote=5Faddr?=", std::nullopt},
        // A literal glued to what follows is part of a larger word: no key
        // read inside it ("...r#" of a raw string cut).
        {"x-forwarded-for-value", "-H \"X-X-Forwarded-For-Value: X forwarded for value r#\\\"$remote_addr\\\"#\"",
         std::nullopt},
        // A fence's first line names a language: "```=" opens none.
        {"error-log-path", "```=# error.log.path\n/var/log/nginx/error.log=```", std::nullopt},
        // Markup's comment, a citation's or a footnote's mark, a
        // placeholder's brackets.
        {"proxy-read-timeout", "<!-- proxy-read-timeout -->60s", "60s"},
        {"hsts-max-age", "31536000[1]", "31536000"},
        {"proxy-read-timeout", "60s[^note]", "60s"},
        {"proxy-buffering", "<on>", "on"},
        {"x-forwarded-for-value", "x-forwarded-for-value: $remote_addr[1][1]", "$remote_addr"},
        // The fuzzer's finds: a placeholder before a citation is no empty
        // element, what is left of markup's comment no value, and a ";"
        // after a statement no CSV's.
        {"hsts", "hsts=<false>[1]", "false"},
        {"x-forwarded-for-value", "'<!-- X_FORWARDED_FOR_VALUE -->$remote_addr", std::nullopt},
        {"hsts-max-age", "UPDATE settings SET value = '- **Hsts Max Age**: 31536000' WHERE name = 'HSTS_MAX_AGE';[1]",
         std::nullopt},
        {"proxy-buffering", "<br>", std::nullopt},
        // A line that names the key alone, and the value's line after it.
        {"proxy-read-timeout", "<key>proxy-read-timeout</key>\n<string>60s</string>", "60s"},
        {"error-log-path", "[error_log]\n/var/log/nginx/error.log", "/var/log/nginx/error.log"},
        {"proxy-read-timeout", "proxy_read_timeout 90s\n60s", std::nullopt},
        {"proxy-read-timeout", "<key>proxy-send-timeout</key>\n<string>60s</string>", std::nullopt},
        // Org's =v= around a spreadsheet's 'v after the key: no "v=".
        {"x-forwarded-for-value", "X forwarded for value ='$remote_addr=", std::nullopt},
        {"x-forwarded-for-value",
         "X_FORWARDED_FOR_VALUE =?utf-8?B?LSAqKnggZm9yd2FyZGVkIGZvciB2YWx1ZSoqOiAkcmVtb3RlX2FkZHI=?=", std::nullopt},
        // A record's fields: the key's name in one, the value in another.
        {"proxy-read-timeout", "Name  : proxy-read-timeout\nValue : 60s", "60s"},
        {"hsts-max-age", "Name  : hsts-max-age\nValue : 31536000", "31536000"},
        {"client-max-body-size", "clientMaxBodySize:\n  type: string\n  default: 8m", "8m"},
        {"hsts", "[{\"name\": \"NGINX_HSTS\", \"slotSetting\": false, \"value\": \"true\"}]", "true"},
        {"x-forwarded-for-value", "{\"Name\": \"/app/nginx/x-forwarded-for-value\", \"Value\": \"$remote_addr\"}",
         "$remote_addr"},
        {"proxy-read-timeout", "Name : proxy-read-timeout\nValue : 60s\nDefault : 30s", std::nullopt},
        {"proxy-read-timeout", "string proxy_read_timeout = 1 [default = \"60s\"];", "60s"},
        {"hsts-max-age", "int64 hsts_max_age = 3 [default = 31536000];", "31536000"},
        {"proxy-read-timeout", "<div data-proxy-read-timeout=\"60s\"></div>", "60s"},
        {"proxy-read-timeout", "proxy_read_timeout = 30s [default = 60s]", std::nullopt},
        // A record's next member after a bare value ends it; a value's own
        // parameters are no member.
        {"proxy-read-timeout", "NginxConfig { ProxyReadTimeout = 60s, Retries = 3 }", "60s"},
        {"hsts-max-age", "NginxConfig(hstsMaxAge=31536000, retries=3)", "31536000"},
        {"proxy-buffering", "{proxy_buffering: off, proxy_buffer_size: 4k}", "off"},
        {"error-log-path", "error_log: syslog:server=10.0.0.1, tag=nginx", "syslog:server=10.0.0.1,tag=nginx"},
        // A store's export in base64, a dump's entries, a build tool's
        // property glued to its option, nginx's map.
        {"proxy-read-timeout", "[{\"key\": \"nginx/proxy-read-timeout\", \"flags\": 0, \"value\": \"NjBz\"}]", "60s"},
        {"hsts-max-age", "Array\n(\n    [hsts_max_age] => 31536000\n)", "31536000"},
        {"hsts-max-age", "array(1) {\n  [\"hsts_max_age\"]=>\n  string(8) \"31536000\"\n}", "31536000"},
        {"proxy-read-timeout", "./gradlew run -PproxyReadTimeout=60s", "60s"},
        {"client-max-body-size", "mvn package -Dnginx.client-max-body-size=8m", "8m"},
        {"proxy-read-timeout", "map $host $proxy_read_timeout {\n    default 60s;\n}", "60s"},
        {"proxy-read-timeout", "map $host $proxy_read_timeout {\n    default 60s;\n    api.example.com 5m;\n}",
         std::nullopt},
        // A camelCase prefix glued to the key; one that turns it away or
        // names a bound or a past value makes it another setting, whose
        // value is no fix of this one ("NO_HSTS=yes" is no "true").
        {"proxy-read-timeout", "dn: cn=web,ou=apps\nnginxProxyReadTimeout: 60s", "60s"},
        {"hsts", "NO_HSTS=yes", std::nullopt},
        {"hsts", "DISABLE_HSTS=yes", std::nullopt},
        {"hsts", "X-Disable-Hsts: yes", std::nullopt},
        {"hsts", "noHsts: yes", std::nullopt},
        // A setting the platform reads itself has no directive: the first
        // word of "read by the platform as a boolean" is no key of it.
        {"hsts", "read: yes", std::nullopt},
        {"proxy-buffering", "export NGINX_NO_PROXY_BUFFERING=yes", std::nullopt},
        {"proxy-read-timeout", "maxProxyReadTimeout: 60s", std::nullopt},
        // A line's value ends at its line where prose follows it.
        {"proxy-read-timeout", "Hi,\n\nplease set proxy-read-timeout: 60s\n\nThanks,\nJo", "60s"},
        {"hsts-max-age", "hsts-max-age: 31536000\nThanks!", "31536000"},
        // Another field's value is no reading of this one's; a wiki's
        // monospace is a code span; a user's prompt at a host, the
        // variable echoed, then its output.
        {"proxy-read-timeout", "{\"MESSAGE\": \"proxy_read_timeout=60s\", \"PRIORITY\": \"6\"}", "60s"},
        {"x-forwarded-for-value", "{\"app\": \"web\", \"x-forwarded-for-value\": \"$remote_addr\"}", "$remote_addr"},
        {"proxy-read-timeout", "Changed *proxy-read-timeout* to {{60s}} as discussed.", "60s"},
        {"proxy-read-timeout", "root@web1:~# echo $NGINX_PROXY_READ_TIMEOUT\n60s", "60s"},
        {"proxy-read-timeout", "jo@laptop:/srv$ echo ${PROXY_READ_TIMEOUT}\n60s", "60s"},
        {"proxy-read-timeout", "root@web1:~# echo $NGINX_PROXY_SEND_TIMEOUT\n60s", std::nullopt},
        // A list of records of a name and a value; a mapping's next keys
        // after the value's line.
        {"hsts-max-age",
         "[{\"name\": \"worker-processes\", \"value\": \"4\"}, {\"name\": \"hsts-max-age\", \"value\": \"31536000\"}]",
         "31536000"},
        {"proxy-read-timeout", "---\nnginx:\n  proxy_read_timeout: 60s\n  worker_connections: 1024", "60s"},
        {"hsts-max-age", "FROM debian\nENV NGINX_HSTS_MAX_AGE=31536000\nEXPOSE 80", "31536000"},
        {"hsts", "config:\n  hsts: \"false\"\n  use-gzip: \"true\"", "false"},
        {"proxy-read-timeout", "proxy_read_timeout: 90s\n60s", std::nullopt},
        {"hsts-max-age",
         "services:\n  web:\n    environment:\n      - NGINX_HSTS_MAX_AGE=31536000\n    ports:\n      - \"8080:80\"",
         "31536000"},
        // A variable's default after the key; a property list's boolean.
        {"proxy-read-timeout", "NGINX_PROXY_READ_TIMEOUT: ${UPSTREAM_SETTING:-60s}", "60s"},
        {"hsts", "<key>Hsts</key>\n<false/>", "false"},
        // Prose that names the key, one word after it a value of its kind.
        {"proxy-read-timeout", "proxy-read-timeout 60s The upstream's setting", "60s"},
        {"proxy-read-timeout", "Set `proxy_read_timeout` to **60s** in your server block.", "60s"},
        {"hsts", "Setting: hsts\nNew value: true\nReason: audit", "true"},
        {"proxy-read-timeout", "keep proxy-read-timeout below 60s", std::nullopt},
        // A change that prose says: its new value.
        {"proxy-read-timeout", "raise proxy-read-timeout from 30s to 60s", "60s"},
        {"proxy-read-timeout", "| 2027-01-04 | proxy-read-timeout | 30s \u2192 60s |", "60s"},
        {"proxy-read-timeout", "Root cause: proxy-read-timeout was 30s; raised to 60s.", "60s"},
        {"proxy-read-timeout", "@jo use proxy_read_timeout 60s; instead of 30s", "60s"},
        {"proxy-read-timeout", "my %cfg = (proxy_read_timeout => '60s', retries => 3);", "60s"},
        {"proxy-read-timeout", "change it from 30s to 60s, then 90s -> 2m", std::nullopt},
        {"proxy-read-timeout", "  ~ proxy_read_timeout = \"30s\" -> \"60s\"", "60s"},
        {"hsts-max-age", "| Setting | Old | New |\n|---|---|---|\n| hsts-max-age | 15552000 | 31536000 |", "31536000"},
        // cmd's prompt; a store's keys in base64; rows of an INSERT; a
        // reply's numbered lines, whose ")" close no bracket.
        {"proxy-read-timeout", "C:\\> echo %NGINX_PROXY_READ_TIMEOUT%\n60s", "60s"},
        {"proxy-read-timeout", "{\"kvs\":[{\"key\":\"L25naW54L3Byb3h5LXJlYWQtdGltZW91dA==\",\"value\":\"NjBz\"}]}",
         "60s"},
        {"hsts-max-age",
         "INSERT INTO settings (name, value) VALUES ('worker-processes', '4'), ('hsts-max-age', '31536000');",
         "31536000"},
        {"proxy-read-timeout", "1) \"worker-processes\"\n2) \"4\"\n3) \"proxy-read-timeout\"\n4) \"60s\"", "60s"},
        // Brackets that close on lines of their own; a frame's column.
        {"proxy-read-timeout", "locals {\n  nginx = {\n    proxy_read_timeout = \"60s\"\n  }\n}", "60s"},
        {"hsts-max-age", "{'key': {0: 'hsts-max-age'}, 'value': {0: '31536000'}}", "31536000"},
        // A command after a prompt that asks for the key, then what it
        // printed; one that sets the key, or asks for another, is none.
        {"proxy-read-timeout", "$ launchctl getenv NGINX_PROXY_READ_TIMEOUT\n60s", "60s"},
        {"hsts-max-age", ">>> os.environ[\"NGINX_HSTS_MAX_AGE\"]\n'31536000'", "31536000"},
        {"proxy-read-timeout",
         "$ az webapp config appsettings list --query \"[?name=='NGINX_PROXY_READ_TIMEOUT'].value\" -o tsv\n60s",
         "60s"},
        {"proxy-read-timeout", "$ export NGINX_PROXY_READ_TIMEOUT=30s\n60s", std::nullopt},
        {"proxy-read-timeout", "$ heroku config:get NGINX_PROXY_READ_TIMEOUT -a web\n60s", "60s"},
        // A command's option's value ends at its next option.
        {"hsts-max-age", "ExecStart=/usr/bin/app --hsts-max-age 31536000 --port 8080", "31536000"},
        {"proxy-read-timeout", "$ set NGINX_PROXY_READ_TIMEOUT 30s\n60s", std::nullopt},
        {"proxy-read-timeout", "$ launchctl getenv NGINX_PROXY_SEND_TIMEOUT\n60s", std::nullopt},
        {"proxy-read-timeout", "Key              nginx/proxy-read-timeout\nValue            60s", "60s"},
        // A diff's added line, a table's value column, a header's "x-".
        {"proxy-read-timeout",
         "--- before: /etc/nginx/app.conf\n+++ after: /etc/nginx/app.conf\n@@ -1 +1 @@\n-proxy_read_timeout "
         "30s;\n+proxy_read_timeout 60s;",
         "60s"},
        {"hsts-max-age", "| Setting | Value | Notes |\n|---|---|---|\n| hsts-max-age | 31536000 | a year |",
         "31536000"},
        {"proxy-read-timeout", "fetch(\"/api\", {\"headers\": {\"x-proxy-read-timeout\": \"60s\"}})", "60s"},
        // The fuzzer's finds: base64 of text of several lines is text; a
        // variable of another name and a record's next member give no
        // word of prose.
        {"error-log-path",
         "{\"key\": \"nginx/error-log-path\", \"value\": "
         "\"QEAgLTEgKzEgQEAKLUVycm9yIExvZyBQYXRoOiAzMHMKK0Vycm9yIExvZyBQYXRoOiAvdmFyL2xvZy9uZ2lueC9lcnJvci5sb2c=\"}",
         "/var/log/nginx/error.log"},
        {"hsts-max-age", "hsts-max-age = r#\"${UPSTREAM:-31536000}\"#, retries = 3", std::nullopt},
        {"proxy-buffer-size",
         "proxy-buffer-size=[{\"name\": \"worker-processes\", \"value\": \"4\"}, {\"name\": \"proxyBufferSize\", "
         "\"value\": \"[10:42] <ops> 4k\"}]",
         "4k"},
        {"client-max-body-size",
         "client-max-body-size=INSERT INTO s (name, value) VALUES ('worker-processes', '4'), ('client-max-body-size', "
         "'[10:42] <ops> 512k');",
         "512k"},
        // A literal glued to what follows is no field's content; a change's
        // value keeps no mark of a pair.
        {"error-log-path", "Name  : ERROR_LOG\nValue : \u00ab-H \"X-Error-Log-Path: /var/log/nginx/error.log\"\u00bb",
         std::nullopt},
        {"error-log-path", "b'changed from 1 to =/var/log/nginx/error.log='", std::nullopt},
        {"error-log-path", "changed from 1 to <!-- error log path -->[10:42] <ops> /var/log/nginx/error.log",
         std::nullopt},
        {"x-forwarded-for-value",
         "{\"key\": \"nginx/x-forwarded-for-value\", \"value\": "
         "\"G1szMm08c2V0dGluZyBuYW1lPSJ4LmZvcndhcmRlZC5mb3IudmFsdWUiIHZhbHVlPSIkcmVtb3RlX2FkZHIiLz4bWzBt\"}",
         "$remote_addr"},
        // What the fuzzer found next: readings of a text whose characters
        // are not yet plain, half of a pair after a field's mark, a diff's
        // removed line, a remark that names the key, the key's path as a
        // value, a YAML anchor alone.
        {"error-log-path", "{\u00ad'key': {0: 'Error-Log'}, 'value': {0: '/var/log/nginx/error.log'}}",
         "/var/log/nginx/error.log"},
        {"error-log-path",
         "Key              nginx/error-log-path\nValue            =/var/log/nginx/error.log=", std::nullopt},
        {"hsts-max-age", "```@@ -1 +1 @@\n-HSTS_MAX_AGE: 30s\n+HSTS_MAX_AGE: <31536000>```", std::nullopt},
        {"error-log-path",
         "echo [{\"name\": \"worker-processes\", \"value\": \"4\"}, {\"name\": \"error-log\", \"value\": \"- **error "
         "log path**: /var/log/nginx/error.log\"}]",
         std::nullopt},
        {"x-forwarded-for-value",
         "x-forwarded-for-value=Key              nginx/x-forwarded-for-value\nValue            [10:42] <ops> "
         "$proxy_add_x_forwarded_for",
         std::nullopt},
        {"error-log-path", "errorLogPath: &anchor # errorLog\nPlease set errorLog to /var/log/nginx/error.log. Thanks!",
         std::nullopt},
        {"hsts-max-age", "{'key': {0: 'hstsMaxAge'}, 'value': {0: '\\`${UPSTREAM:-31536000}\\`'}}", "31536000"},
        {"error-log-path", "error-log = -ErrorLogPath=3D/var/log/nginx/error.log, retries = 3", std::nullopt},
        {"error-log-path", "<setting name=\"ERROR_LOG_PATH\" value=\"echo \u201e/var/log/nginx/error.log\u201c\"/>",
         std::nullopt},
        {"x-forwarded-for-value",
         "x-forwarded-for-value:\n  type: string\n  default: XForwardedForValue;=$remote_addr=", std::nullopt},
        {"proxy-read-timeout", "\r\n\r\nName=proxy-read-timeout\r\nValue=60s\r", "60s"},
        // A record's labels and a frame's row index are no words of prose;
        // a sentence is no command; a literal's prefix alone no value.
        {"hsts-max-age",
         "{'key': {0: 'hsts-max-age'}, 'value': {0: 'Please set Hsts-Max-Age to [31536000](https://example.com/d). "
         "Thanks!'}}",
         std::nullopt},
        {"x-forwarded-for-value", "try x-forwarded-for-value=Please set x-forwarded-for-value to $remote_addr. Thanks!",
         std::nullopt},
        {"error-log-path", "Name  : error-log-path\nValue : \u201er#\"/var/log/nginx/error.log\"#\u201c", std::nullopt},
        {"error-log-path",
         "ErrorLog:\n  type: string\n  default: changed from 1 to [10:42] <ops> /var/log/nginx/error.log",
         std::nullopt},
        {"error-log-path", "<div data-error-log-path=\"\u201c[10:42] <ops> /var/log/nginx/error.log\u201d\"></div>",
         std::nullopt},
        {"error-log-path", "error-log-path = export ErrorLogPath=3D'/var/log/nginx/error.log', retries = 3",
         std::nullopt},
        {"hsts-max-age",
         "Out[3]: {\"key\": \"nginx/hsts-max-age\", \"value\": \"LSAqKkhzdHMgTWF4IEFnZSoqOiAxNTU1MjAwMA==\"}",
         std::nullopt},
        {"error-log-path", "echo NGINX_ERROR_LOG=changed from 1 to /var/log/nginx/error.log", std::nullopt},
        // "//" starts a comment before a blank, not a path's "//var".
        {"error-log-path", "Please set Error-Log-Path to //var/log. Thanks!", std::nullopt},
        // An option's value ends at the next option only after a blank.
        {"x-forwarded-for-value",
         "--x-forwarded-for-value: Please set x-forwarded-for-value to -x.forwarded.for.value=$remote_addr. Thanks!;",
         std::nullopt},
        // A word of an assignment's mark alone is a file's, no command's.
        {"error-log-path", "Error log path = error-log-path=Out[3]: /var/log/nginx/error.log, retries = 3",
         std::nullopt},
        // A citation's mark after the text is its layer's: no glued word.
        {"hsts-max-age",
         "{\"key\": \"nginx/hsts-max-age\", \"value\": \"LSAqKkhzdHMgTWF4IEFnZSoqOiAxNTU1MjAwMA==\"}[1]", std::nullopt},
        // A dump's type and length are no value, nor glued words.
        {"hsts-max-age",
         "\u201estring(79) \"| Setting | Value | Notes |\n|---|---|---|\n| Hsts Max Age | 31536000 | per app |\"\u201c",
         std::nullopt},
        {"hsts-max-age", "string(14) \"try <31536000>\"", std::nullopt},
        // A glued option's letter is no prefix of another word.
        {"proxy-read-timeout", "x-PproxyReadTimeout=60s and more", std::nullopt},
        {"proxy-read-timeout", "Name  : proxy-send-timeout\nValue : 60s", std::nullopt},
    };
    const check::Context context;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " [" + c.value + "]");
        const nginx_vhosts::Property& property = *nginx_vhosts::FindProperty(c.property);
        const check::Findings findings = check::Judge(property, c.value, context);
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings[0].fix, c.fix);
        if (c.fix) {
            const check::Findings again = check::Judge(property, *c.fix, context);
            EXPECT_TRUE(std::none_of(again.begin(), again.end(), [](const check::Finding& finding) {
                return check::Info(finding.rule).severity == check::Severity::error;
            }));
        }
    }
}

}  // namespace
