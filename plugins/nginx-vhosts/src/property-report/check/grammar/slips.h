// What people write for a value of each kind, and the word that nginx (or
// the platform) reads for it: one table per kind, which every property of
// that kind uses, so that the same slip gets the same fix everywhere. Each
// gives the word plainly meant, or nothing; the caller still keeps a fix
// only where it passes in its place.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace check {

// A character more, less or other, or two neighbours swapped; not the same.
bool OneSlip(std::string_view one, std::string_view other);

// An on/off switch of nginx: "yes", "true", "1", "enabled", ... in any case.
std::optional<std::string> SwitchMeant(std::string_view word);

// A boolean that the platform reads: "yes", "on", "1", "True", ...
std::optional<std::string> BooleanMeant(std::string_view word);

// A level of nginx's error log (or syslog's severity=): the names that
// other tools use ("warning", "err", "critical") and nginx's own in
// capitals.
std::optional<std::string> LevelMeant(std::string_view word);

// A size: a unit written with a b ("10MB"), or a g where the directive
// takes none ("1G" is 1024m).
std::optional<std::string> SizeMeant(std::string_view word, bool allowGiga);

// A time: a unit in capitals ("1H"; not "M", which could be a month), or
// written as a word ("60sec", "5min").
std::optional<std::string> TimeMeant(std::string_view word);

// The tables themselves, word and what it stands for, for the tests that
// hold each entry to its meaning.
using Slip = std::pair<std::string_view, std::string_view>;
std::span<const Slip> SwitchSlips();
std::span<const Slip> BooleanSlips();
std::span<const Slip> LevelSlips();
std::span<const Slip> TimeUnitSlips();

}  // namespace check
