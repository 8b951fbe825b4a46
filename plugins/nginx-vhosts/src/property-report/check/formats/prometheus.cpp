/*
 * Turns a run's entries into metrics text as they arrive. Open writes the header of the problems
 * family, Shown tallies each problem under its label set, and Close writes the tallies still held,
 * followed by the run's totals as gauges. Every tally has to leave before the first gauge, because
 * the format keeps a family's samples in one group under its header. Shown and Ignored also share
 * a flag that can only fall from true to false, and Close reports it as the success gauge.
 */
#include "check/formats/prometheus.h"

#include <ctime>
#include <string_view>
#include <utility>

#include "check/formats/entry.h"
#include "check/formats/entry_writer.h"

namespace check {
namespace {

using common::AppendOutput;

// A label's value: valid UTF-8, with backslash, double quote and line feed
// escaped.
void appendLabelValue(common::OutputBuffer& out, std::string_view text) {
    // A bare quote would end the label early and a bare line feed would end the sample, so a"b
    // leaves as a\"b.
    for (const char c : ValidUtf8(text)) {
        switch (c) {
            case '\\': AppendOutput(out, "\\\\"); break;
            case '"': AppendOutput(out, "\\\""); break;
            case '\n': AppendOutput(out, "\\n"); break;
            default: AppendOutput(out, c);
        }
    }
}

// The help text goes out as it is, so callers must pass it without backslashes or line feeds;
// double quotes need no escape there.
void family(common::OutputBuffer& out, std::string_view name, std::string_view help) {
    AppendOutput(out, "# HELP ");
    AppendOutput(out, name);
    AppendOutput(out, " ");
    AppendOutput(out, help);
    AppendOutput(out, "\n# TYPE ");
    AppendOutput(out, name);
    AppendOutput(out, " gauge\n");
}

// A family with a single sample and no labels. The value must already be formatted as a number.
void gauge(common::OutputBuffer& out, std::string_view name, std::string_view help, std::string_view value) {
    family(out, name, help);
    AppendOutput(out, name);
    AppendOutput(out, " ");
    AppendOutput(out, value);
    AppendOutput(out, "\n");
}

// Writes one line per label set, in the map's sorted order, and empties the map so that a later
// call cannot repeat a sample. The names here must stay in the order in which Shown fills the
// labels, since they are paired by index.
void samples(common::OutputBuffer& out, std::map<PrometheusWriter::Labels, std::size_t>& kept) {
    static constexpr std::array<std::string_view, 4> names{"app", "property", "code", "severity"};
    for (const auto& [labels, count] : kept) {
        AppendOutput(out, "property_check_problems{");
        for (std::size_t i = 0; i < names.size(); ++i) {
            AppendOutput(out, i == 0 ? "" : ",");
            AppendOutput(out, names[i]);
            AppendOutput(out, "=\"");
            appendLabelValue(out, labels[i]);
            AppendOutput(out, "\"");
        }
        AppendOutput(out, "} ");
        AppendOutput(out, std::to_string(count));
        AppendOutput(out, "\n");
    }
    kept.clear();
}

}  // namespace

// Only the header is written here, so a run without problems leaves the family with no samples.
void Open(PrometheusWriter& writer) {
    family(writer.out, "property_check_problems",
           "Entries of the nginx property check, by app, property, rule code and severity (\"\" for the platform, "
           "the store or the host); ignored entries are left out.");
}

void Shown(PrometheusWriter& writer, const Problem& problem) {
    writer.judged = writer.judged && !Blocking(problem);
    const RuleInfo& rule = Info(problem.rule);
    // The labels own their text, because they stay in the map after this call. An absent app or
    // property becomes an empty label.
    PrometheusWriter::Labels labels{std::string(problem.app.value_or("")), std::string(problem.property.value_or("")),
                                    std::string(rule.code), std::string(SeverityName(rule.severity))};
    if (!problem.app) {
        ++writer.platformSamples[std::move(labels)];
        return;
    }
    // Entries must come grouped by app: if one came back after another app, its label sets could
    // be written twice. With entries for a, a, b, both of a's are tallied and leave when b
    // arrives. At the first app the map is still empty, so nothing is written.
    if (*problem.app != writer.app) {
        samples(writer.out, writer.appSamples);
        writer.app = *problem.app;
    }
    // A new label set starts from zero, so its first problem makes it 1.
    ++writer.appSamples[std::move(labels)];
}

// What was left out on purpose still says whether the store was judged.
void Ignored(PrometheusWriter& writer, const Problem& problem) { writer.judged = writer.judged && !Blocking(problem); }

// A change is no state to watch: the options refuse one with this format.
void Removed(PrometheusWriter&, const Problem&) {}
void Reached(PrometheusWriter&, std::span<const Reach>) {}

void Close(PrometheusWriter& writer, const Counts& counts) {
    common::OutputBuffer& out = writer.out;
    // No further app comes to push out the last one's samples, so they are written here.
    samples(out, writer.appSamples);
    samples(out, writer.platformSamples);
    gauge(out, "property_check_errors", "Errors that the nginx property check found.", std::to_string(counts.errors));
    gauge(out, "property_check_warnings", "Warnings that the nginx property check found.",
          std::to_string(counts.warnings));
    gauge(out, "property_check_ignored", "Entries of the nginx property check left out by --ignore.",
          std::to_string(counts.ignored));
    gauge(out, "property_check_values_checked", "Values that the nginx property check judged.",
          std::to_string(counts.checked));
    gauge(out, "property_check_success",
          "1 when the nginx property check could judge the whole store, 0 when it could not (no store, or a store, "
          "a level or the list of apps that cannot be read).",
          writer.judged ? "1" : "0");
    // Left out when no confirmation was asked for, so that 0 always means one was asked for and
    // not obtained.
    if (counts.confirm.asked) {
        gauge(out, "property_check_confirmed",
              "1 when the host's nginx gave its verdict on the values (--confirm), 0 when it could not.",
              counts.confirm.confirmed ? "1" : "0");
    }
    // The time is taken as the output closes, not when the run began.
    gauge(out, "property_check_last_run_timestamp_seconds", "When the nginx property check ran, in Unix seconds.",
          std::to_string(static_cast<long long>(std::time(nullptr))));
}

std::unique_ptr<EntryWriter> OpenPrometheus(const report::Request& /*request*/, bool /*change*/) {
    return OpenFormat<PrometheusWriter>([](PrometheusWriter&) {});
}

}  // namespace check
