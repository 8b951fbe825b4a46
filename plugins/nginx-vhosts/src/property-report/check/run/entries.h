// Where the run's entries go: counted, held against --ignore and
// --severity, and handed to the writer of the format asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/formats/counts.h"
#include "check/formats/writer.h"
#include "check/run/check.h"
#include "check/run/confirmed.h"
#include "options.h"

namespace check {

struct Entries {
    const report::Request& request;
    Writer writer;
    Counts counts;
    // Per --ignore: whether it matched a problem of the run, on either side
    // of a change.
    std::vector<bool> ignoreUsed;
    // While the platform level of a run over every app is judged, its
    // entries wait for the apps, to name those that inherit what each is
    // about.
    bool deferring = false;
    struct Waiting {
        Problem problem;
        std::optional<std::string> value;  // the problem's, which outlives its judging here
        Members involved;
        bool removed = false;  // one that the change takes away
        std::vector<std::string> apps;
    };
    std::vector<Waiting> waiting;
    // With --confirm: what the host's nginx said, which each problem of a
    // level it judged tells.
    Confirmed* confirmed = nullptr;
};

// The run's entries, the writer's opening written.
Entries OpenEntries(const report::Request& request);

// A problem found (with the change, when there is one).
void Emit(Entries& entries, const Problem& found, const Members& involved = {});

// A problem that the change takes away.
void Removed(Entries& entries, const Problem& problem, const Members& involved = {});

// A problem that the store has with the change and without it: counted.
// An entry of the whole store or a whole level (or of the host) is shown as
// well, since it says what the change is judged against; one that is an
// error blocks: it fails the run, since what cannot be read may be just
// what the change reaches.
void Already(Entries& entries, const Problem& problem);

// An entry about how this run could judge (the store, a probe of the host
// that failed): shown in every run, since it says what every verdict
// assumed; in a change's run it is there with the change and without it.
void AboutRun(Entries& entries, const Problem& problem);

// The entries that waited for the apps, each with the apps that inherit
// what it is about.
void ReleaseWaiting(Entries& entries);

// The end of the run: the ignores that matched nothing, the writer's close.
// Returns the status: 0 when no error is left, 1 when one is.
int CloseEntries(Entries& entries);

}  // namespace check
