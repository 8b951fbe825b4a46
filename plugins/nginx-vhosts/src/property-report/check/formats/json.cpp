/*
 * Writes the check's result piece by piece as one JSON document, its commas and brackets placed by
 * hand. Open starts the problems array in the writer's out and Shown adds to it at once, while
 * Removed and Reached gather text in buffers of their own, because their members stand after the
 * summary. Close ends the array, writes the counts and then appends those buffers. So Open has to
 * come first, Close last, and whatever Removed or Reached is to add must be there before Close.
 */
#include "check/formats/json.h"

#include <optional>
#include <string>

#include "check/formats/entry.h"
#include "check/formats/entry_writer.h"
#include "check/rules/finding.h"
#include "json_bytes.h"

namespace check {

using common::AppendOutput;

// The separator goes in front of an object, not behind it, so that the list can end after any
// entry without a stray comma.
void AppendProblemJson(common::OutputBuffer& out, const Problem& problem, bool first) {
    // Keeps a missing text apart from an empty one: only the missing one becomes a bare null, an
    // empty one is still written as a value.
    const auto optional = [&out](const std::optional<std::string_view>& text) {
        if (text) {
            report::AppendJsonBytes(out, *text);
        } else {
            AppendOutput(out, "null");
        }
    };
    AppendOutput(out, first ? "\n  {\"app\": " : ",\n  {\"app\": ");
    optional(problem.app);
    AppendOutput(out, ", \"property\": ");
    optional(problem.property);
    AppendOutput(out, ", \"source\": ");
    optional(problem.source ? std::optional<std::string_view>(SourceShown(*problem.source, problem.given))
                            : std::nullopt);
    AppendOutput(out, ", \"value\": ");
    optional(problem.value);
    AppendOutput(out, ", \"severity\": \"");
    AppendOutput(out, SeverityName(Info(problem.rule).severity));
    AppendOutput(out, "\", \"message\": ");
    report::AppendJsonBytes(out, problem.message);
    AppendOutput(out, ", \"code\": \"");
    AppendOutput(out, Info(problem.rule).code);
    AppendOutput(out, "\", \"fix\": ");
    optional(problem.fix ? std::optional<std::string_view>(*problem.fix) : std::nullopt);
    AppendOutput(out, ", \"file\": ");
    // Held in a local because the view made of it on the next line points into this string.
    const std::optional<std::string> file = ProblemFile(problem);
    optional(file ? std::optional<std::string_view>(*file) : std::nullopt);
    AppendOutput(out, ", \"companions\": ");
    // No companions give null, not an empty object; the opening brace comes with the first pair of
    // the loop.
    if (problem.companions.empty()) {
        AppendOutput(out, "null");
    } else {
        bool firstCompanion = true;
        for (const auto& [property, value] : problem.companions) {
            AppendOutput(out, firstCompanion ? "{" : ", ");
            report::AppendJsonBytes(out, property);
            AppendOutput(out, ": ");
            report::AppendJsonBytes(out, value);
            firstCompanion = false;
        }
        AppendOutput(out, "}");
    }
    AppendOutput(out, ", \"inherited_by\": ");
    // Unlike the companions, a list that is set but empty is written as [], and null is left for
    // an entry without a list.
    if (problem.inheritedBy) {
        AppendOutput(out, "[");
        for (std::size_t i = 0; i < problem.inheritedBy->size(); ++i) {
            AppendOutput(out, i == 0 ? "" : ", ");
            report::AppendJsonBytes(out, (*problem.inheritedBy)[i]);
        }
        AppendOutput(out, "]");
    } else {
        AppendOutput(out, "null");
    }
    AppendOutput(out, Blocking(problem) ? ", \"blocking\": true}" : ", \"blocking\": false}");
}

namespace {

// An empty list gives [], so "apps" and "kept" are arrays in each reach object.
void appendNames(common::OutputBuffer& out, const std::vector<std::string>& apps) {
    AppendOutput(out, "[");
    for (std::size_t i = 0; i < apps.size(); ++i) {
        AppendOutput(out, i == 0 ? "" : ", ");
        report::AppendJsonBytes(out, apps[i]);
    }
    AppendOutput(out, "]");
}

}  // namespace

// Leaves the array and the document open; Close writes both ends.
void Open(JsonWriter& writer) { AppendOutput(writer.out, "{\"problems\": ["); }

void Shown(JsonWriter& writer, const Problem& problem) {
    AppendProblemJson(writer.out, problem, writer.first);
    writer.first = false;
}

// Counted in the summary, not listed.
void Ignored(JsonWriter&, const Problem&) {}

// The removed entries form an array of their own, so they need their own first flag: sharing the
// one of Shown would put a comma at the start of one of the arrays.
void Removed(JsonWriter& writer, const Problem& problem) {
    AppendProblemJson(writer.removed, problem, writer.firstRemoved);
    writer.firstRemoved = false;
}

// The text begins with a comma because Close puts it behind a finished member. Without a call the
// buffer stays empty and the document has no "reach" at all. A second call would write the key
// twice.
void Reached(JsonWriter& writer, std::span<const Reach> reach) {
    common::OutputBuffer& out = writer.reach;
    AppendOutput(out, ",\n\"reach\": [");
    for (std::size_t i = 0; i < reach.size(); ++i) {
        AppendOutput(out, i == 0 ? "\n  {\"property\": " : ",\n  {\"property\": ");
        report::AppendJsonBytes(out, reach[i].property->name);
        AppendOutput(out, ", \"apps\": ");
        appendNames(out, reach[i].apps);
        AppendOutput(out, ", \"kept\": ");
        appendNames(out, reach[i].kept);
        AppendOutput(out, "}");
    }
    AppendOutput(out, "\n]");
}

void Close(JsonWriter& writer, const Counts& counts) {
    common::OutputBuffer& out = writer.out;
    // Each count leaves a comma for the next member; last closes the summary's brace instead.
    const auto count = [&out](std::string_view name, std::size_t value, bool last = false) {
        AppendOutput(out, '"');
        AppendOutput(out, name);
        AppendOutput(out, "\": ");
        AppendOutput(out, std::to_string(value));
        AppendOutput(out, last ? "}" : ", ");
    };
    // The document's counts are of what it lists: in a change's, the
    // entries shown as already there are among the problems too.
    AppendOutput(out, "\n],\n\"summary\": {");
    // With errors 2 and shownErrors 1 the document says "errors": 3.
    count("errors", counts.errors + counts.shownErrors);
    count("warnings", counts.warnings + counts.shownWarnings);
    count("ignored", counts.ignored);
    if (counts.change) {
        count("already", counts.already);
        count("removed", counts.removed);
        count("blocking", counts.blocking);
    }
    AppendOutput(out, "\"unused_ignores\": [");
    for (std::size_t i = 0; i < counts.unusedIgnores.size(); ++i) {
        AppendOutput(out, i == 0 ? "" : ", ");
        report::AppendJsonBytes(out, counts.unusedIgnores[i]);
    }
    AppendOutput(out, "], ");
    // With --confirm: the nginx that judged the values, and whether it could.
    if (counts.confirm.asked) {
        AppendOutput(out, "\"confirmed_by\": {\"nginx\": ");
        report::AppendJsonBytes(out, counts.confirm.nginx);
        AppendOutput(out, ", \"version\": ");
        report::AppendJsonBytes(out, counts.confirm.version);
        AppendOutput(out, counts.confirm.confirmed ? ", \"confirmed\": true}, " : ", \"confirmed\": false}, ");
    }
    // Has to stay the last member of the summary, since it closes the object; a new count belongs
    // above it.
    count("checked", counts.checked, true);
    // For a change the member is there even when nothing was removed, as an empty array.
    if (counts.change) {
        AppendOutput(out, ",\n\"removed\": [");
        AppendOutput(out, writer.removed.bytes);
        AppendOutput(out, "\n]");
    }
    AppendOutput(out, writer.reach.bytes);
    AppendOutput(out, "}\n");
}

// Needs nothing from the request: the writer's defaults serve, and Close learns from the counts
// whether the run judged a change.
std::unique_ptr<EntryWriter> OpenJson(const report::Request& /*request*/, bool /*change*/) {
    return OpenFormat<JsonWriter>([](JsonWriter&) {});
}

}  // namespace check
