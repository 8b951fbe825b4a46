#include "check/run/settling.h"

namespace check {
namespace {

Unsettled::Kept kept(const Found& found, bool set) {
    Unsettled::Kept each{found.problem, found.involved, std::nullopt, set};
    if (found.problem.value) {
        each.value.emplace(*found.problem.value);
    }
    return each;
}

// The kept problems of one side, those to match (set false) or those that
// are the change's (set true); their values are views of the kept ones.
Batch batchOf(std::vector<Unsettled::Kept>& kept, bool set) {
    Batch found;
    for (Unsettled::Kept& each : kept) {
        if (each.set != set) {
            continue;
        }
        if (each.value) {
            each.problem.value = *each.value;
        }
        found.push_back({each.problem, each.involved});
    }
    return found;
}

// An error of a value that the change sets, or of a rule between values of
// which one is; not one of a stored value that the given one stands in for
// (unreadable), nor an entry of the whole level. A warning is matched as
// any other: what the gate lets through anyway is said where it differs.
bool aboutSet(const Found& found, const Members& given) {
    if (!found.problem.property || Info(found.problem.rule).severity != Severity::error) {
        return false;
    }
    const bool relation = found.involved.count() > 1 && !found.involved.all();
    return found.problem.given || (relation && (found.involved & given).any());
}

}  // namespace

void Settle(Entries& entries, const Batch& before, const Batch& after, const Members& reach, const Members& given,
            Unsettled& open) {
    Batch reached;
    for (const Found& found : before) {
        if (aboutSet(found, given)) {
            open.before.push_back(kept(found, true));
        } else if ((found.involved & reach).none()) {
            Already(entries, found.problem);
        } else {
            reached.push_back(found);
        }
    }
    Batch unset;
    for (const Found& found : after) {
        if (aboutSet(found, given)) {
            open.after.push_back(kept(found, true));
        } else {
            unset.push_back(found);
        }
    }
    const Difference difference = Compare(reached, unset);
    for (const Found* found : difference.already) {
        Already(entries, found->problem);
    }
    for (const Found* found : difference.removed) {
        open.before.push_back(kept(*found, false));
    }
    for (const Found* found : difference.brought) {
        open.after.push_back(kept(*found, false));
    }
}

void SettleLevel(Entries& entries, Unsettled& open) {
    const Batch before = batchOf(open.before, false);
    const Batch after = batchOf(open.after, false);
    const Batch setBefore = batchOf(open.before, true);
    const Batch setAfter = batchOf(open.after, true);
    const Difference difference = Compare(before, after);
    for (const Found& found : setAfter) {
        Emit(entries, found.problem, found.involved);
    }
    for (const Found* found : difference.brought) {
        Emit(entries, found->problem, found->involved);
    }
    for (const Found& found : setBefore) {
        Removed(entries, found.problem, found.involved);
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
