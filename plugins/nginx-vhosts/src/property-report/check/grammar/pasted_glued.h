// A value glued to the marks of a syntax that no other layer knows: a
// literal's prefix or cast ("b'60s'", "'60s'::text"), a raw string's
// marks, TeX's quotes, a line break's element after it. Where a text of
// one piece holds one word that is a value of its kind, the rest is that
// syntax's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace check {

// The words of a text written in one piece (no blank outside a tag of
// markup), each a run of letters, digits and "_" (with a "-" or "." between
// two of them), that can stand as a value among marks: not a tag's or an
// entity's name, not a variable's, and with no sign or comparison beside it
// ("-60s", "~60s", ">60s", "60s+"). Nothing when the text has a blank
// outside a tag, or a word that turns the value away ("not", "no",
// "never").
std::vector<std::string> GluedWords(std::string_view text);

}  // namespace check
