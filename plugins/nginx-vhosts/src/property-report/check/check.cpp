/*
 * Judges the property values of one level and reports the problems in property order. StartLevel
 * opens the state, CheckValue takes the values one at a time, and FinishLevel must come last,
 * since it runs the judgements that need several values. Between these calls LevelCheck carries
 * copies of the values needed later and the problems found so far, each paired with its property's
 * index.
 */
#include "check.h"

#include <algorithm>

#include "common/quote.h"
#include "relations.h"
#include "tokens.h"

namespace check {
namespace {

using nginx_vhosts::PlaceKind;
using nginx_vhosts::Source;

// The value is copied into each problem, while app and property stay views, so the text behind
// level.app and the property name must outlive the problems.
void addFindings(LevelCheck& level, std::size_t index, std::string_view property, Source source, std::string_view value,
                 std::vector<Finding> findings) {
    for (Finding& finding : findings) {
        Problem problem{level.platform ? std::nullopt : std::optional<std::string_view>(level.app),
                        property,
                        source,
                        std::string(value),
                        finding.severity,
                        std::move(finding.message)};
        level.problems.emplace_back(index, std::move(problem));
    }
}

// Copies the value, so the origin need not live until FinishLevel. A second call for the same slot
// replaces the first.
void keep(LevelCheck::Kept& kept, std::size_t index, const nginx_vhosts::Origin& origin) {
    kept.index = index;
    kept.value.assign(origin.value);
    kept.source = origin.source;
    kept.seen = true;
}

// A value is judged where it is stored: an app's own value at the app, a
// platform-wide one (and an app-independent default) once, at the platform
// level. Log-path defaults are made from the app's name, so at an app
// they are the app's.
bool belongsTo(const LevelCheck& level, const nginx_vhosts::Property& property, Source source) {
    if (level.platform || source == Source::app) {
        return true;
    }
    const PlaceKind kind = property.placement.kind;
    // An app that inherits the default log path gets a path with its own name in it, so the
    // platform level cannot judge it on the app's behalf.
    return source == Source::platformDefault && (kind == PlaceKind::accessLogPath || kind == PlaceKind::errorLog);
}

void checkBuffers(LevelCheck& level) {
    const LevelCheck::Kept& bufferSize = level.bufferSize;
    const LevelCheck::Kept& buffers = level.buffers;
    const LevelCheck::Kept& busy = level.busyBuffersSize;
    if (!bufferSize.seen || !buffers.seen || !busy.seen) {
        return;  // the rule needs all three
    }
    const bool own = bufferSize.source == Source::app || buffers.source == Source::app || busy.source == Source::app;
    // Two cases stop here: an app where all three values are inherited (false == false), and the
    // platform level if a value were an app's own (true == true). An app that sets only
    // proxy-buffers gives false against true and is judged with its two inherited values.
    if (level.platform == own) {
        return;  // judged at the app when one of them is its own, else once at the platform level
    }
    // Each value must be of its kind first; those that are not are reported
    // on their own.
    const Arguments sizeWords = ReadArguments(bufferSize.value);
    const Arguments buffersWords = ReadArguments(buffers.value);
    const Arguments busyWords = ReadArguments(busy.value);
    // proxy-buffers takes a count and a size, as in "8 4k"; the other two take a single size.
    if (sizeWords.words.size() != 1 || buffersWords.words.size() != 2 || busyWords.words.size() != 1) {
        return;
    }
    const std::optional<std::uint64_t> size = ParseSize(sizeWords.words[0], false);
    const std::optional<std::uint64_t> busySize = ParseSize(busyWords.words[0], false);
    const std::optional<std::uint64_t> count = ParseCount(buffersWords.words[0]);
    const std::optional<std::uint64_t> one = ParseSize(buffersWords.words[1], false);
    if (!size || !busySize || !count || !one) {
        return;
    }
    // The order is buffer size, count, size of one buffer, busy size. An empty answer means that
    // the rule holds.
    const std::string broken = BrokenBufferRule({*size, *count, *one, *busySize});
    if (broken.empty()) {
        return;
    }
    // Filed under the index of proxy-busy-buffers-size, so the sort puts it beside that property's
    // own findings, though the value at fault may be one of the other two.
    addFindings(
        level, busy.index, "proxy-busy-buffers-size", busy.source, busy.value,
        {{Severity::error, "with proxy-buffer-size " + common::QuoteText(bufferSize.value) + ", proxy-buffers " +
                               common::QuoteText(buffers.value) + " and proxy-busy-buffers-size " +
                               common::QuoteText(busy.value) + ", nginx refuses the configuration: " + broken}});
}

}  // namespace

// Only a view of the name is kept, so the caller's string has to outlive the level.
LevelCheck StartLevel(bool platform, std::string_view app) {
    LevelCheck level;
    level.platform = platform;
    level.app = app;
    return level;
}

void CheckValue(LevelCheck& level, std::size_t index, const nginx_vhosts::Property& property,
                const nginx_vhosts::Origin& origin, const Context& context) {
    // Keeping comes before the belongsTo test on purpose: an inherited path or buffer size is not
    // judged at the app, yet the app's own format or buffers are judged against it.
    if (property.placement.kind == PlaceKind::accessLogPath) {
        keep(level.accessLogPath, index, origin);
    }
    if (property.name == "proxy-buffer-size") {
        keep(level.bufferSize, index, origin);
    } else if (property.name == "proxy-buffers") {
        keep(level.buffers, index, origin);
    } else if (property.name == "proxy-busy-buffers-size") {
        keep(level.busyBuffersSize, index, origin);
    }
    if (!belongsTo(level, property, origin.source)) {
        return;
    }
    // Counts the format too, although its judgement waits for FinishLevel. The buffer rule adds
    // nothing to the count.
    ++level.checked;
    if (property.placement.kind == PlaceKind::accessLogFormat) {
        // Judged at the end, beside the access-log path that applies.
        keep(level.accessLogFormat, index, origin);
        return;
    }
    addFindings(level, index, property.name, origin.source, origin.value,
                Judge(property.placement, origin.value, context));
}

void FinishLevel(LevelCheck& level, const Context& context, const std::function<void(const Problem&)>& report) {
    if (level.accessLogFormat.seen) {
        const nginx_vhosts::Property* format = nginx_vhosts::FindProperty("access-log-format");
        Context beside = context;
        // The format is judged with the path of this same level, so the caller's context is copied
        // and only the path changed. The view points into level, which outlives the call to Judge.
        beside.accessLogPath = level.accessLogPath.seen ? std::string_view(level.accessLogPath.value) : "";
        addFindings(level, level.accessLogFormat.index, format->name, level.accessLogFormat.source,
                    level.accessLogFormat.value, Judge(format->placement, level.accessLogFormat.value, beside));
    }
    checkBuffers(level);
    // The format and buffer problems were appended last and have to move to their property's
    // place. Indexes 2, 7, 7, 4 become 2, 4, 7, 7, and the stable sort keeps the two findings of
    // property 7 in the order they were made.
    std::stable_sort(level.problems.begin(), level.problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, problem] : level.problems) {
        report(problem);
    }
    level.problems.clear();
}

}  // namespace check
