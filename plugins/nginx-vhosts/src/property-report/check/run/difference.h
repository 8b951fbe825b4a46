// What a change does to the problems of a level: the problems found with it
// and without it, compared by app, property and code as a multiset. Those
// found only with it are brought, those found only without it are removed,
// the others were already there.
#pragma once

#include <cstddef>
#include <vector>

#include "check/run/check.h"

namespace check {

// A problem as a sink took it; its views last as long as the judging that
// found it.
struct Found {
    Problem problem;
    Members involved;
};

using Batch = std::vector<Found>;

struct Difference {
    std::vector<const Found*> brought;  // from after, in its order
    std::vector<const Found*> removed;  // from before, in its order
    std::vector<const Found*> already;  // from after, in its order
};

// Matches each problem of after with one of before of the same app,
// property and code (one with the same message first), in order.
Difference Compare(const Batch& before, const Batch& after);

}  // namespace check
