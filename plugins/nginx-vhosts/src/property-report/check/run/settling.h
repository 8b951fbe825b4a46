// A change's run judges each level twice, as stored and as it would be:
// what each side found is settled into what the change brings, what it
// removes and what was already there, and handed on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/run/check.h"
#include "check/run/difference.h"
#include "check/run/entries.h"

namespace check {

// The problems found on one side only so far, kept to the end of their
// level with their values, since the other side may find them later (a
// problem whose fix waits for the rules between values comes at the end of
// the level).
struct Unsettled {
    struct Kept {
        Problem problem;
        Members involved;
        std::optional<std::string> value;
        // About a value that the change sets: the change's whatever the
        // other side holds, so never matched.
        bool set = false;
    };
    std::vector<Kept> before;
    std::vector<Kept> after;
};

// The problems of one judging with the change and without it: those about
// values that the change cannot reach are the same in both; the errors
// about a value that the change sets (given: the properties whose value at
// this level is one given to the run) are the change's, brought with it or
// removed by it, whatever the other side found, so that a value nginx
// rejects is never taken for one already there; the others found on one
// side alone wait for the end of the level.
void Settle(Entries& entries, const Batch& before, const Batch& after, const Members& reach, const Members& given,
            Unsettled& open);

// The end of a level: what one side found and the other did not, matched
// across the level.
void SettleLevel(Entries& entries, Unsettled& open);

}  // namespace check
