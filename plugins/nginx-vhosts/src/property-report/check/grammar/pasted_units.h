// Times and sizes as other tools write them, from one table of unit words
// and symbols: in any case, singular or plural, with or without a dot;
// several parts ("1 hour 30 minutes", Go's "1h30m0s"); ISO 8601 durations
// ("PT1H30M"); binary quantities ("10Mi"); a decimal that is a whole number
// of a smaller unit ("1.5m"). Each is written back as nginx writes it: one
// number and the largest unit that holds it exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace check {

// The time, as nginx writes it; nothing when the text is no time so
// written or holds a part that no unit of nginx holds exactly.
std::optional<std::string> TimeWritten(std::string_view text);

// The size, as nginx writes it (with g only where allowGiga); nothing when
// the text is no size so written.
std::optional<std::string> SizeWritten(std::string_view text, bool allowGiga);

}  // namespace check
