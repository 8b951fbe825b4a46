/*
 * Pairs the problems of two batches one to one by app, property and rule, then sorts them into
 * brought, already and removed. The results are pointers into the two batches, so both must
 * outlive the Difference and stay unchanged while it is used.
 */
#include "check/run/difference.h"

namespace check {
namespace {

bool sameKey(const Problem& one, const Problem& other) {
    return one.app == other.app && one.property == other.property && one.rule == other.rule;
}

}  // namespace

Difference Compare(const Batch& before, const Batch& after) {
    std::vector<bool> usedBefore(before.size(), false);
    std::vector<bool> matched(after.size(), false);
    Difference difference;
    // The same message first, so that the entry shown as brought is the one
    // that differs.
    for (const bool sameMessage : {true, false}) {
        for (std::size_t i = 0; i < after.size(); ++i) {
            // An earlier problem is used up by its match: two equal problems after against one
            // before give one already and one brought.
            for (std::size_t j = 0; j < before.size() && !matched[i]; ++j) {
                if (!usedBefore[j] && sameKey(after[i].problem, before[j].problem) &&
                    (!sameMessage || after[i].problem.message == before[j].problem.message)) {
                    usedBefore[j] = true;
                    matched[i] = true;
                }
            }
        }
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        (matched[i] ? difference.already : difference.brought).push_back(&after[i]);
    }
    for (std::size_t j = 0; j < before.size(); ++j) {
        if (!usedBefore[j]) {
            difference.removed.push_back(&before[j]);
        }
    }
    return difference;
}

}  // namespace check
