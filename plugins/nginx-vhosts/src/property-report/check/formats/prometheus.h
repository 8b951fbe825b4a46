// The check as metrics in Prometheus's text exposition format (0.0.4), for
// node_exporter's textfile collector: the entries counted by app, property,
// code and severity, the summary's counts, whether the whole store could be
// judged, and when the run was.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>

#include "check/formats/counts.h"
#include "check/formats/problem.h"
#include "common/output.h"

namespace check {

struct PrometheusWriter {
    common::OutputBuffer out;
    // The samples of the problems family, by label set (app, property,
    // code, severity). An app's entries come together, level by level, so
    // its samples leave once the next app's come; those of the platform,
    // the store and the host (app "") come before the apps and after them,
    // and wait for the close.
    using Labels = std::array<std::string, 4>;
    std::map<Labels, std::size_t> appSamples;
    std::string app;  // whose samples appSamples holds
    std::map<Labels, std::size_t> platformSamples;
    bool judged = true;  // no entry kept the store, or a level, from being judged
};

void Open(PrometheusWriter& writer);
void Shown(PrometheusWriter& writer, const Problem& problem);
// Not sampled; counted in property_check_ignored.
void Ignored(PrometheusWriter& writer, const Problem& problem);
void Removed(PrometheusWriter& writer, const Problem& problem);
void Reached(PrometheusWriter& writer, std::span<const Reach> reach);
void Close(PrometheusWriter& writer, const Counts& counts);

}  // namespace check
