// What a web page, a wiki, a mail or a chat puts around a value: HTML's
// character references, percent-encoding, quoted-printable, code spans and
// fences, elements and table rows, the end of the sentence the value stood
// in, a listing's line number or a shell's prompt before a directive, and
// the lines it was folded into.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace check {

// HTML's character references decoded: every name of the standard's
// table, and numeric ones; nothing when the text holds none.
std::optional<std::string> WithoutCharacterReferences(std::string_view text);

// Percent-encoding decoded, when every "%" starts one; nothing otherwise.
std::optional<std::string> WithoutPercentEncoding(std::string_view text);

// Quoted-printable decoded, as a mail carries text: =XX in capitals for a
// byte beyond ASCII or "=", and a "=" that ends a line; nothing when some
// "=" starts neither.
std::optional<std::string> WithoutQuotedPrintable(std::string_view text);

// A mail's encoded-words decoded (=?UTF-8?Q?v?=, =?utf-8?B?djE=?=), the
// blanks between two of them dropped; in UTF-8, US-ASCII, ISO-8859-1 or
// Windows-1252. Nothing when the text holds none, or one of another
// charset or that does not decode.
std::optional<std::string> WithoutEncodedWords(std::string_view text);

// A value a store exports in base64 ("NjBz" for "60s"), decoded: the whole
// text in base64's alphabet, padded to four, and text in UTF-8 with no NUL
// once decoded; nothing otherwise.
std::optional<std::string> WithoutBase64(std::string_view text);

// Whether the text holds what is left of a mail's encoding: an
// encoded-word's "=?" at the start, "?=" at the end, or its
// "?charset?Q?" or "?charset?B?" (the first "?" may be cut), or
// quoted-printable's =XX more than once.
bool HoldsEncodingMarks(std::string_view text);

// The text inside a code span (`v`, ``v``, ```v```) or a fence (```lang,
// lines, ```); nothing when it is in neither.
std::optional<std::string> WithoutCode(std::string_view text);

// The text as Markdown's source writes it with its escapes read: a
// backslash before a mark of ASCII punctuation ("\`", "\*", "\_") gone;
// nothing when the text has no such escape.
std::optional<std::string> WithoutMarkdownEscapes(std::string_view text);

// The text inside one element of markup: XML's or HTML's <tag ...>v</tag>,
// BBCode's [tag]v[/tag], TeX's \command{v} and \verb|v|, Markdown's link
// [v](url), a wiki table's cell |v| or ||v||;
// nothing when it is in none.
std::optional<std::string> WithoutElement(std::string_view text);

// The text without a mail's or a chat's quote marks before it ("> ",
// ">> "); nothing when it has none.
std::optional<std::string> WithoutQuoteMarks(std::string_view text);

// The text inside inline markup: a run of one mark at both ends, as
// Markdown (*v*, **v**, _v_, __v__, ~~v~~), Org (=v=, ~v~, +v+), AsciiDoc
// (+v+) and Textile (@v@, ^v^) write it, around the whole text or its
// first word ("**key**: v"); nothing when it is in none.
std::optional<std::string> WithoutEmphasis(std::string_view text);

// The text without the mark that ended its sentence (".", ",", "!", "?",
// ":" but in "::", or "..."); nothing when it ends in none.
std::optional<std::string> WithoutSentenceEnd(std::string_view text);

// The text without a list's mark before it: a bullet ("• ", "- ", "* ",
// "+ ", "‣ ", "◦ ", "· ") or a number ("1. ", "2) "); nothing when it has
// none.
std::optional<std::string> WithoutListItemMark(std::string_view text);

// The text without a remark after it in brackets: "60s (the default)",
// "60s [default]"; nothing when it has none.
std::optional<std::string> WithoutRemark(std::string_view text);

// The text without a listing's line number ("12 ", "12: ", "12. ") or a
// shell's prompt ("$ ", "# ", "> ") before it; nothing when it has none.
std::optional<std::string> WithoutListingMark(std::string_view text);

// Where a shell's prompt of a user at a host ends ("root@web1:~# ",
// "jo@laptop:/srv$ "); nothing when the text starts with none.
std::optional<std::size_t> PromptEnd(std::string_view text);

// A wiki's monospace ({{v}}, as Jira's and Confluence's markup writes it)
// as a code span; nothing when the text holds none.
std::optional<std::string> WithoutWikiMonospace(std::string_view text);

// The text before a mail's signature (a line of "-- "); nothing when it
// has none.
std::optional<std::string> WithoutSignature(std::string_view text);

// An HTML table's row (<tr><td>a</td><td>b</td></tr>) as a wiki writes
// it, "| a | b |"; nothing when the text is no such row.
std::optional<std::string> WithoutTableMarkup(std::string_view text);

// The lines of the text, each without the blanks at its ends, joined by
// one blank, where each line after the first is indented or a definition's
// (": "): "term\n: definition" is "term : definition"; nothing when the
// text is one line or a line after the first starts at the margin.
std::optional<std::string> JoinedLines(std::string_view text);

// The value that ends a short sentence of prose ("try 60s", "turn it
// on"): a last word that holds a digit, a "/" or a "$", or a switch's word
// (on, off, true, false, ...), after words of letters alone; nothing
// where a word turns the sentence away from a value or offers another
// ("not 60s", "60s or 90s"), or the text is no such sentence.
std::optional<std::string> SentenceValue(std::string_view text);

// The text without markup's comments (<!-- ... -->) anywhere in it;
// nothing when it has none, or one that does not close.
std::optional<std::string> WithoutMarkupComments(std::string_view text);

// The text without a citation's or a footnote's mark glued after it
// ("60s[1]", "60s[^1]", "60s[^note]"); nothing when it ends in none.
std::optional<std::string> WithoutNoteMark(std::string_view text);

// The text inside TeX's quotes (``v'', `v'); nothing when it is in none.
std::optional<std::string> WithoutTexQuotes(std::string_view text);

// The text without an element that holds nothing, a line break's as a
// page writes one: a tag of a name alone that nothing in the text closes,
// at the end ("v<br>", "v<br />") or closing itself at the start
// ("<hr/>v"); nothing when it has none.
std::optional<std::string> WithoutEmptyElement(std::string_view text);

// A property list's boolean, an element that holds nothing ("<true/>",
// "<false/>"), as its value; nothing for any other text.
std::optional<std::string> FromBooleanElement(std::string_view text);

}  // namespace check
