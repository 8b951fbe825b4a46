#include "check/run/settling.h"

namespace check {
namespace {

Unsettled::Kept kept(const Found& found) {
    Unsettled::Kept each{found.problem, found.involved, std::nullopt};
    if (found.problem.value) {
        each.value.emplace(*found.problem.value);
    }
    return each;
}

Batch batchOf(std::vector<Unsettled::Kept>& kept) {
    Batch found;
    for (Unsettled::Kept& each : kept) {
        if (each.value) {
            each.problem.value = *each.value;
        }
        found.push_back({each.problem, each.involved});
    }
    return found;
}

}  // namespace

void Settle(Entries& entries, const Batch& before, const Batch& after, const Members& reach, Unsettled& open) {
    Batch reached;
    for (const Found& found : before) {
        if ((found.involved & reach).none()) {
            Already(entries, found.problem);
        } else {
            reached.push_back(found);
        }
    }
    const Difference difference = Compare(reached, after);
    for (const Found* found : difference.already) {
        Already(entries, found->problem);
    }
    for (const Found* found : difference.removed) {
        open.before.push_back(kept(*found));
    }
    for (const Found* found : difference.brought) {
        open.after.push_back(kept(*found));
    }
}

void SettleLevel(Entries& entries, Unsettled& open) {
    const Batch before = batchOf(open.before);
    const Batch after = batchOf(open.after);
    const Difference difference = Compare(before, after);
    for (const Found* found : difference.brought) {
        Emit(entries, found->problem, found->involved);
    }
    for (const Found* found : difference.removed) {
        Removed(entries, found->problem, found->involved);
    }
    for (const Found* found : difference.already) {
        Already(entries, found->problem);
    }
    open.before.clear();
    open.after.clear();
}

}  // namespace check
