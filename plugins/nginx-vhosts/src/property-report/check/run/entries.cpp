/*
 * Counts each problem of the run, marks the ignores that match it, and writes it or keeps it
 * waiting. OpenEntries comes first; then Emit, Removed, Already and AboutRun take the problems one
 * at a time. While deferring is set, entries to be shown or removed queue up in waiting, and only
 * ReleaseWaiting writes them, so it must run before CloseEntries, which writes the counts but not
 * the queue.
 */
#include "check/run/entries.h"

#include <utility>

namespace check {
namespace {

bool ignoredBy(const report::Ignored& ignored, const Problem& problem) {
    if (ignored.rule != problem.rule) {
        return false;
    }
    switch (ignored.scope) {
        case report::Ignored::Scope::everywhere: return true;
        case report::Ignored::Scope::platform: return !problem.app;
        case report::Ignored::Scope::app: return problem.app && *problem.app == ignored.app;
    }
    return false;
}

// Marks the ignores that match the problem; says whether one does.
bool matchIgnores(Entries& entries, const Problem& problem) {
    bool matched = false;
    // The loop goes on after a match: when an app ignore and an everywhere ignore both fit, both
    // are marked, and neither is listed as unused at the end.
    for (std::size_t i = 0; i < entries.request.ignored.size(); ++i) {
        if (ignoredBy(entries.request.ignored[i], problem)) {
            entries.ignoreUsed[i] = true;
            matched = true;
        }
    }
    return matched;
}

void wait(Entries& entries, const Problem& problem, const Members& involved, bool removed) {
    // The value is copied because the problem holds only a view of it. The copied problem still
    // points at the old text until ReleaseWaiting redirects it.
    Entries::Waiting kept{problem, std::nullopt, involved, removed, {}};
    if (problem.value) {
        kept.value.emplace(*problem.value);
    }
    entries.waiting.push_back(std::move(kept));
}

void show(Entries& entries, const Problem& problem, const Members& involved = {}) {
    if (entries.deferring) {
        wait(entries, problem, involved, false);
    } else {
        WriteShown(entries.writer, problem);
    }
}

}  // namespace

Entries OpenEntries(const report::Request& request) {
    const bool change = !request.changes.empty();
    // The request is kept by reference, so it must outlive the entries. Each ignore starts out as
    // unused.
    Entries entries{request, OpenWriter(request, change), {}, std::vector<bool>(request.ignored.size()), false, {}};
    entries.counts.change = change;
    return entries;
}

void Emit(Entries& entries, const Problem& found, const Members& involved) {
    Problem noted;
    if (entries.confirmed != nullptr) {
        noted = found;
        NoteConfirmed(*entries.confirmed, noted);
    }
    const Problem& problem = entries.confirmed != nullptr ? noted : found;
    // An ignored problem counts as ignored only, so an ignored error does not fail the run.
    if (matchIgnores(entries, problem)) {
        ++entries.counts.ignored;
        WriteIgnored(entries.writer, problem);
        return;
    }
    const Severity severity = Info(problem.rule).severity;
    // Counted before the errorsOnly test: a warning left out of the output still adds to the
    // warnings.
    ++(severity == Severity::error ? entries.counts.errors : entries.counts.warnings);
    if (entries.request.errorsOnly && severity != Severity::error) {
        return;
    }
    show(entries, problem, involved);
}

// An ignore that matches is marked as used but hides nothing here: the removal is counted and
// written all the same.
void Removed(Entries& entries, const Problem& problem, const Members& involved) {
    (void)matchIgnores(entries, problem);
    ++entries.counts.removed;
    if (entries.deferring) {
        wait(entries, problem, involved, true);
    } else {
        WriteRemoved(entries.writer, problem);
    }
}

void Already(Entries& entries, const Problem& problem) {
    ++entries.counts.already;
    // The ignores are matched before the property test, so that an ignore used only by a problem
    // about a value is still marked.
    if (matchIgnores(entries, problem) || problem.property) {
        return;
    }
    const bool error = Info(problem.rule).severity == Severity::error;
    ++(error ? entries.counts.shownErrors : entries.counts.shownWarnings);
    if (error) {
        ++entries.counts.blocking;
    }
    if (!entries.request.errorsOnly || error) {
        show(entries, problem);
    }
}

void AboutRun(Entries& entries, const Problem& problem) {
    if (entries.counts.change) {
        Already(entries, problem);
    } else {
        Emit(entries, problem);
    }
}

void ReleaseWaiting(Entries& entries) {
    for (Entries::Waiting& entry : entries.waiting) {
        if (entry.value) {
            // Redirected only now, when the queue no longer grows: moving an entry could move the
            // text of a short string. The view holds until the queue is cleared.
            entry.problem.value = *entry.value;
        }
        if (entry.problem.property) {
            entry.problem.inheritedBy = std::move(entry.apps);
        }
        if (entry.removed) {
            WriteRemoved(entries.writer, entry.problem);
        } else {
            WriteShown(entries.writer, entry.problem);
        }
    }
    entries.waiting.clear();
}

int CloseEntries(Entries& entries) {
    if (entries.confirmed != nullptr) {
        // These may still mark ignores and raise the counts, so they come before the unused
        // ignores are gathered and the writer is closed.
        for (const Problem& problem : ConfirmationProblems(*entries.confirmed)) {
            if (problem.property) {
                Emit(entries, problem);
            } else {
                AboutRun(entries, problem);
            }
        }
        const Confirmation& confirmation = entries.confirmed->confirmation;
        entries.counts.confirm = {true, confirmation.failed.empty(), confirmation.nginx, confirmation.version};
    }
    for (std::size_t i = 0; i < entries.request.ignored.size(); ++i) {
        if (!entries.ignoreUsed[i]) {
            entries.counts.unusedIgnores.push_back(entries.request.ignored[i].given);
        }
    }
    CloseWriter(entries.writer, entries.counts);
    return entries.counts.errors > 0 || entries.counts.blocking > 0 ? 1 : 0;
}

}  // namespace check
