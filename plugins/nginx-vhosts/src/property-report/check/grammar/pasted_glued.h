// A value glued to the marks of a syntax that no other layer knows: a
// literal's prefix or cast ("b'60s'", "'60s'::text"), a raw string's
// marks, TeX's quotes, a line break's element after it, a tool's output
// around it ("[10:42] <ops> 60s"). Where a text without prose holds one
// word that is a value of its kind, the rest is that syntax's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// Whether each bracket closes the last one opened and none is left open.
bool BracketsPaired(std::string_view text);

// The words of a text without prose (no word of letters alone in lower
// case or a sentence's capital, outside tags, but the keys'; no control
// but blanks), each a run of letters, digits and "_" (with a "-" or "."
// between two of them), that can stand as a value among marks: not a
// tag's or an entity's name, not a variable's, and with no sign or
// comparison beside it ("-60s", "~60s", ">60s", "60s+"). Nothing when the
// text holds prose, a mark of a pair alone, what is left of a mail's
// encoding, a word that turns the value away ("not", "no", "never"), or
// another setting's name ("proxy-send-timeout", "sendTimeout").
std::vector<std::string> GluedWords(std::string_view text, const std::vector<std::string>& keys);

// The words of prose after the key that it names, in the key's sentence
// ("set `key` to **60s** in the server block"), each without the marks of
// markup and of a
// sentence around it: "to", "60s", "in", ... Nothing when the text names
// no key, or a word turns the value away, names a bound or a value of
// before ("not", "most", "than", "was", "from", "instead"), or names
// another setting.
std::vector<std::string> ProseWords(std::string_view text, const std::vector<std::string>& keys);

// The new value of a change that prose says: "from 30s to 60s", "30s ->
// 60s" (or "=>", "\u2192"), "60s instead of 30s", "was 30s; raised to
// 60s"; nothing where it says none, or more than one.
std::optional<std::string> ChangedValue(std::string_view text);

}  // namespace check
