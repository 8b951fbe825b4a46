/*
 * Decides which platform-level problems matter to the apps judged, by testing the properties a
 * problem involves against those an app sets itself. Hold and FollowReach come before the apps,
 * Inherit once per app, and ReleaseHeld after the last one, when it is known who inherits what.
 */
#include "check/run/inheritance.h"

#include <cstddef>
#include <utility>

namespace check {
namespace {

// A held value is copied when it is small; a large one can only be a
// platform-wide value, which the run holds anyway.
constexpr std::size_t copiedWhenHeld = 65536;

}  // namespace

void Hold(Inheritance& inheritance, const Problem& problem, const Members& involved) {
    Inheritance::Held kept{problem, involved, std::nullopt, false, false, {}, {}};
    // A larger value stays a view of the caller's text, which must then last until ReleaseHeld.
    if (problem.value && problem.value->size() <= copiedWhenHeld) {
        kept.value.emplace(*problem.value);
    }
    inheritance.held.push_back(std::move(kept));
}

void FollowReach(Inheritance& inheritance, Changes changes) {
    for (const Change& change : changes) {
        inheritance.reach.push_back({change.property, {}, {}});
    }
}

void Inherit(Inheritance& inheritance, Entries& entries, std::string_view app, const Members& own,
             const Members& ownChanged) {
    for (Inheritance::Held& kept : inheritance.held) {
        // An app inherits a problem only when it sets none of the properties involved: with two
        // involved, owning one is enough to leave it out.
        if ((kept.involved & own).none()) {
            kept.shown = true;
            kept.apps.emplace_back(app);
        }
        if ((kept.involved & ownChanged).none()) {
            kept.shownChanged = true;
            kept.appsChanged.emplace_back(app);
        }
    }
    for (Reach& reach : inheritance.reach) {
        (ownChanged.test(CatalogueIndex(*reach.property)) ? reach.kept : reach.apps).emplace_back(app);
    }
    for (Entries::Waiting& entry : entries.waiting) {
        // A removed problem exists only without the change, so it is held against the values as
        // stored; the others against those with the change.
        if (entry.problem.property && (entry.involved & (entry.removed ? own : ownChanged)).none()) {
            entry.apps.emplace_back(app);
        }
    }
}

void ReleaseHeld(Inheritance& inheritance, Entries& entries) {
    const bool change = entries.counts.change;
    for (Inheritance::Held& kept : inheritance.held) {
        if (kept.value) {
            kept.problem.value = *kept.value;
        }
        // The apps named are those on the side where the problem exists: as stored for a removal,
        // else with the change. A problem that no app inherits on either side is dropped.
        const bool removing = change && !kept.shownChanged;
        kept.problem.inheritedBy = removing || !change ? std::move(kept.apps) : std::move(kept.appsChanged);
        if (!change) {
            if (kept.shown) {
                Emit(entries, kept.problem);
            }
        } else if (kept.shownChanged) {
            if (kept.shown) {
                Already(entries, kept.problem);
            } else {
                Emit(entries, kept.problem);
            }
        } else if (kept.shown) {
            Removed(entries, kept.problem);
        }
    }
    inheritance.held.clear();
}

}  // namespace check
