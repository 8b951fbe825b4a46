// A value as another tool's settings hold it: a line KEY SEP VALUE in the
// forms of YAML, JSON, TOML, INI, env files, shell assignments, a
// Dockerfile's ENV and nginx itself, where KEY names the property or its
// directive in any spelling that tools use; and the value's quoting, read
// by the syntax it was written in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// The spellings of the property's and the directive's names: as written
// (kebab or snake), in snake and kebab case, camelCase, PascalCase,
// Train-Case, UPPER_SNAKE, the property's dotted, and as words (lower case,
// a sentence's, a title's).
std::vector<std::string> KeySpellings(std::string_view property, std::string_view directive);

// Whether a record's field of this label holds a setting's name ("name",
// "key", "ParameterName") or its value ("value", "default",
// "settingValue"), in any case and with "_", "-" or "." between words.
bool NameLabel(std::string_view label);
bool ValueLabel(std::string_view label);

// Whether a word, in any case, turns a setting away: "no", "not",
// "never", "disable", "without", ...
bool TurnsAway(std::string_view word);

// Whether a word of prose turns a value beside it away, makes it a bound
// or one of before, or offers another: the words of TurnsAway, and "than",
// "below", "most", "was", "from", "or", "instead", ...
bool TurnsValueAway(std::string_view word);

// The value of a line that sets one of the keys, as written after its
// separator (quotes and all); the key may follow a prefix that ends in
// "_", "." or "/", be quoted, and the line may begin with "export ",
// "ENV ", "set " or "- " or stand inside "{...}". Nothing when the line
// sets none of them.
std::optional<std::string> WithoutKey(std::string_view text, const std::vector<std::string>& keys);

// Whether the text is one name, no blank in it, that ends in one of the
// keys after a path's "/" or a domain's "." ("nginx/key", "app.key"): the
// key's name in a store or a scheme, no value of it.
bool PathToKey(std::string_view text, const std::vector<std::string>& keys);

// Whether the text names one of the keys as a name of its own, with or
// without a prefix ("launchctl getenv NGINX_KEY").
bool NamesKey(std::string_view text, const std::vector<std::string>& keys);

// Where the first key that the text names so ends; nothing when it names
// none.
std::optional<std::size_t> KeyEnd(std::string_view text, const std::vector<std::string>& keys);

// Each reading of such a line, the assignment's first: "key =v" is also
// the directive "key" with "=v".
std::vector<std::string> KeyedReadings(std::string_view text, const std::vector<std::string>& keys);

// Whether the text is a line that names a key and sets nothing: "key=",
// "NGINX_KEY:", a key alone. Such a line is no value, whatever it reads
// as.
bool SetsNothing(std::string_view text, const std::vector<std::string>& keys);

// The readings of a statement that names one of the keys and holds its
// value beside it, not after it as a line: SQL's "SET value = 'v' WHERE
// name = 'key'", an element's attributes, a template's "key |
// default('v')", a struct's tag before the value. Each literal that does
// not name a key is one, read by its quoting; where there is none, the one
// word after the key that is no mark of the syntax. What follows a
// comment's mark is no part of it. In words that name no key (a
// sentence), each quoted one.
std::vector<std::string> StatementLiterals(std::string_view text, const std::vector<std::string>& keys);

// A value quoted whole, read by each syntax that writes such quotes: JSON
// and YAML's double quotes with their escapes, YAML's single quotes (''
// for '), the shell's quotes, CSV's ("" for "), a spreadsheet's formula
// of one text (="v") and its mark of a text cell ('v); each reading once,
// none when it is not quoted whole.
std::vector<std::string> Unquoted(std::string_view text);

// A YAML node without its anchor and its tag ("&timeout v", "!!str v");
// nothing when it has neither.
std::optional<std::string> WithoutNodeProperties(std::string_view text);

// The values of a command line's arguments that set one of the keys, as
// the shell reads them: "docker run -e NGINX_KEY=v web", "make KEY=v all";
// not the first word, which is the command's name; none when a quote does
// not close, the first word is no name, or a mark of the shell's own
// (a redirection, a pipe, a ";") stands outside quotes.
std::vector<std::string> CommandArguments(std::string_view text, const std::vector<std::string>& keys);

// The values of a form's fields (or a URL's query) that set one of the
// keys: "key=v&app=web", "https://host/?key=v&x=1", "+" read as a blank;
// none when the text has no "&" or holds a blank.
std::vector<std::string> FormFields(std::string_view text, const std::vector<std::string>& keys);

// The text without its lines that are comments ("# ...", "// ...",
// "; ..."); nothing when it has none, or nothing else.
std::optional<std::string> WithoutCommentLines(std::string_view text);

// The default of a variable's expansion, as the shell and compose write
// it ("${OTHER:-v}", "${OTHER:=v}"): the value where the
// variable is not set; nothing when the text is no such expansion.
std::optional<std::string> VariableDefault(std::string_view text);

// A value as a dump of a language's variables writes it, with its type:
// string(3) "60s" (where the length said is the text's), int(v),
// float(v), bool(v); nothing when the text is no such dump.
std::optional<std::string> WithoutDumpType(std::string_view text);

// A string literal of a language or a query without the marks beside its
// quotes: a raw string's (r#"v"#, r'v', R"(v)"), read as it is, or a prefix
// (b'v', u8"v", N'v', E'v') or a cast ('v'::text), the quoted literal
// left for its syntax; nothing when the text is no such literal.
std::optional<std::string> WithoutLiteralMarks(std::string_view text);

}  // namespace check
