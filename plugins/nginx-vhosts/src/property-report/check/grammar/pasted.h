// What a value pasted from nginx.conf, a blog post, a chat or another
// tool's settings carries around it: the directive's or the property's
// name in front, the ";" and a comment after it, quotes around, lookalike
// characters, blanks and line ends at its ends, a blank inside a number and
// its unit. Each reading gives the value plainly meant; the caller keeps
// one as a fix only where it passes in its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nginx-vhosts/catalogue.h"

namespace check {

// What a pasted value was read as.
struct Pasted {
    // The values that it plainly means, the most certain first; none is
    // the value itself.
    std::vector<std::string> meant;
    // Every reading of it, the value first, for Glued.
    std::vector<std::string> readings;
};

// directive: the nginx directive where the template puts the value (""
// for the platform's own settings).
Pasted PastedMeant(const nginx_vhosts::Property& property, std::string_view directive, std::string_view value);

// The words of the readings (PastedMeant's) that hold no prose, each of which may be the
// value glued to marks of a syntax that no layer knows
// (GluedWords): as written, and in the words of their kind ("60sec" as
// "60s"). Only for a kind narrow enough that a word that passes is the
// value (a time, a size, a switch, delta-seconds); the caller keeps a
// word only where no reading passed, and only where one word passes.
struct GluedMeant {
    std::vector<std::string> asWritten;
    std::vector<std::string> inWordsOfKind;
};
// others: the spellings of the other settings' names; a text that names
// one of them gives no word.
GluedMeant Glued(const nginx_vhosts::Property& property, std::string_view directive, std::string_view value,
                 const std::vector<std::string>& readings, const std::vector<std::string>& others);

// Whether some layer takes a wrapping off the text, as the property's
// value: such a text is no fix, whichever rule offers it.
bool Wrapped(const nginx_vhosts::Property& property, std::string_view directive, std::string_view text);

// Whether a layer would still peel something off the text, or nothing but
// pictures would be left: characters of a word processor or a terminal,
// bytes of a code page, a blank of any width at an end, a code span's tick
// at an end or an odd count of them, TeX's \verb at the start, an element
// of markup around it, a sentence's mark after it, one quote of a pair (or
// a "|") at one end, an odd count of quotes, a bracket or a tag of markup
// that closes none or never closes, a form's next field after it
// ("v&app=web"), a terminal's control, a tag of markup alone, what is
// left of markup's comment or a mail's encoding; or a word that nginx
// reads inside quotes is so. Such a text is no value meant,
// whichever rule offers it as a fix.
bool StillDressed(std::string_view text);

}  // namespace check
