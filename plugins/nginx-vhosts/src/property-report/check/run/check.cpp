#include "check/run/check.h"

#include <algorithm>
#include <new>

#include "check/grammar/tokens.h"
#include "check/judges/relations.h"
#include "check/run/change.h"

namespace check {
namespace {

using nginx_vhosts::PlaceKind;
using nginx_vhosts::Source;

// A value longer than this cannot be one that the rules between values
// take (no word is), so it is not kept for them.
constexpr std::size_t keptForRules = 8192;

const nginx_vhosts::Property& propertyAt(std::size_t index) { return nginx_vhosts::Catalogue()[index]; }

bool isLogPath(const nginx_vhosts::Property& property) {
    const PlaceKind kind = property.placement.kind;
    return kind == PlaceKind::accessLogPath || kind == PlaceKind::errorLog;
}

bool isMember(std::string_view property) {
    const auto groups = RelationGroups();
    return std::any_of(groups.begin(), groups.end(), [property](std::span<const std::string_view> group) {
        return std::find(group.begin(), group.end(), property) != group.end();
    });
}

Members only(const nginx_vhosts::Property& property) {
    Members members;
    members.set(CatalogueIndex(property));
    return members;
}

// Where a value comes from, as an entry names it.
struct Sourced {
    Source source;
    bool given = false;
};

Problem problemOf(const LevelCheck& level, const nginx_vhosts::Property& property, Sourced source,
                  std::optional<std::string_view> value, Finding finding) {
    Problem problem;
    problem.app = level.platform ? std::nullopt : std::optional<std::string_view>(level.app);
    problem.property = property.name;
    problem.source = source.source;
    problem.given = source.given;
    problem.value = value;
    problem.rule = finding.rule;
    problem.message = std::move(finding.message);
    problem.fix = std::move(finding.fix);
    problem.at = finding.at;
    return problem;
}

// A fix is offered only when it passes in the same place, as the scripts
// would receive it: no NUL byte, no trailing line feed.
void keepPassingFix(Finding& finding, const nginx_vhosts::Property& property, const Context& context) {
    if (finding.fix) {
        std::string warned;
        std::string unmeant;
        finding.fix = PassingFix(property, *finding.fix, context, finding.fixIsMeant ? &warned : nullptr, &unmeant);
        finding.message += finding.fix ? warned : (unmeant.empty() ? std::string() : "; " + unmeant);
    }
}

// What the render uses for a value of the level that cannot be read.
std::string inPlaceOf(const LevelCheck& level, const nginx_vhosts::Origin& origin) {
    if (level.platform) {
        return "the empty value";
    }
    return Shown(origin.value) + " (" + std::string(SourceShown(origin.source, origin.given)) + ")";
}

// Sinks the problem, or keeps it for the end of the level when its fix must
// also keep the rules between values with the others of its group.
void deliver(LevelCheck& level, const nginx_vhosts::Property& property, Problem problem, const Sink& sink) {
    const std::size_t index = CatalogueIndex(property);
    const LevelCheck::Kept& kept = level.kept[index];
    if (problem.fix && isMember(property.name) && kept.seen && kept.judged) {
        problem.value = kept.stored;
        level.pendingFixes.push_back({std::move(problem), index});
        return;
    }
    sink(problem, only(property));
}

void judgeStored(LevelCheck& level, const nginx_vhosts::Property& property, std::string_view stored, Sourced source,
                 const Context& context, const Sink& sink) {
    if (stored.find('\0') != std::string_view::npos) {
        std::string without(nginx_vhosts::RenderedValue(stored));
        without.erase(std::remove(without.begin(), without.end(), '\0'), without.end());
        Finding finding{Rule::nulByte,
                        Shown(stored) +
                            " holds a NUL byte, which no shell variable holds: the platform's scripts "
                            "never get the value as it is stored",
                        std::move(without)};
        keepPassingFix(finding, property, context);
        deliver(level, property, problemOf(level, property, source, stored, std::move(finding)), sink);
        return;
    }
    const std::string_view rendered = nginx_vhosts::RenderedValue(stored);
    const bool lineFeedsOnly = !stored.empty() && rendered.empty();
    Findings findings = Judge(property, rendered, context);
    for (Finding& finding : findings) {
        keepPassingFix(finding, property, context);
        if (lineFeedsOnly) {
            finding.message += " (the value is only line feeds, which the scripts' $(...) drops)";
        }
    }
    if (lineFeedsOnly) {
        Add(findings, Rule::onlyLineFeeds,
            Shown(stored) + " is only line feeds: the platform's scripts get the empty value, and the file hides " +
                (level.platform ? std::string("the default") : std::string("the platform-wide value")));
    }
    for (Finding& finding : findings) {
        deliver(level, property, problemOf(level, property, source, stored, std::move(finding)), sink);
    }
}

// A fix of a value of a group that breaks a rule between values beside the
// others as they are is no fix: the message says what must change with it.
void settleFix(const LevelCheck& level, LevelCheck::PendingFix& pending, const MemberLookup& member) {
    Problem& problem = pending.problem;
    const std::string_view name = propertyAt(pending.index).name;
    const std::string fix = *problem.fix;
    const LevelCheck::Kept& kept = level.kept[pending.index];
    const MemberLookup withFix = [&](std::string_view other) -> std::optional<Member> {
        if (other == name) {
            return Member{fix, kept.source, kept.given, "fix"};
        }
        return member(other);
    };
    // A fix that would only draw a warning is offered, with the warning
    // said; one that would break a rule is none.
    std::string warned;
    for (const RelationFinding& relation : JudgeRelations(withFix, [](std::string_view) { return true; })) {
        if (std::find(relation.involved.begin(), relation.involved.end(), name) == relation.involved.end()) {
            continue;
        }
        if (Info(relation.rule).severity == Severity::warning) {
            warned += Join({"; the fix draws a warning: ", relation.message, " (", Info(relation.rule).code, ")"});
            continue;
        }
        // The buffer sizes: the others changed least with which the fix
        // holds, named, and offered to set together with the fix, which
        // alone is none.
        if (relation.rule == Rule::bufferRule) {
            problem.companions = BufferCompanions(withFix, name);
        }
        std::string others;
        for (const auto& [other, value] : problem.companions) {
            others += std::string(others.empty() ? "" : " and ") + std::string(other) + " " + Shown(value);
        }
        if (!problem.companions.empty()) {
            problem.companions.insert(problem.companions.begin(), {name, fix});
        }
        if (!others.empty()) {
            others.insert(0, "it holds with ");
        } else {
            for (const std::string_view other : relation.involved) {
                if (other != name) {
                    others += std::string(others.empty() ? "" : " or ") + std::string(other);
                }
            }
            others += " must change with it";
        }
        problem.message += "; " + Shown(fix) + " would be one, but " + relation.message + ": " + others;
        problem.fix.reset();
        return;
    }
    problem.message += warned;
}

void keep(LevelCheck::Kept& kept, const nginx_vhosts::Origin& origin) {
    kept.seen = true;
    kept.source = origin.source;
    kept.given = origin.given;
    kept.judged = origin.value.size() <= keptForRules && origin.value.find('\0') == std::string_view::npos;
    if (kept.judged) {
        kept.stored.assign(origin.value);
        kept.value.assign(nginx_vhosts::RenderedValue(origin.value));
    }
}

bool isOff(std::string_view value) {
    const Arguments arguments = ReadArguments(nginx_vhosts::RenderedValue(value));
    return arguments.breakout == Breakout::none && !arguments.tooLong && arguments.count == 1 &&
           arguments.words[0] == "off";
}

}  // namespace

std::size_t CatalogueIndex(const nginx_vhosts::Property& property) {
    return static_cast<std::size_t>(&property - nginx_vhosts::Catalogue().data());
}

LevelCheck StartLevel(bool platform, std::string_view app, const Members& selected) {
    LevelCheck level;
    level.platform = platform;
    level.app = app;
    level.selected = selected;
    return level;
}

std::size_t Checked(const LevelCheck& level) { return (level.own & level.selected).count(); }

void CheckValue(LevelCheck& level, const nginx_vhosts::Property& property, const nginx_vhosts::Origin& origin,
                const Context& context, const Sink& sink) {
    const std::size_t index = CatalogueIndex(property);
    const bool format = property.placement.kind == PlaceKind::accessLogFormat;
    const std::string_view unreadable = level.platform ? origin.globalUnreadable : origin.appUnreadable;
    // A log path's default is made from the app's name: at an app it is the
    // app's own.
    const bool own = level.platform || origin.source == Source::app ||
                     (origin.source == Source::platformDefault && isLogPath(property));
    if (own || !unreadable.empty()) {
        level.own.set(index);
    }
    LevelCheck::Kept& kept = level.kept[index];
    if (isMember(property.name)) {
        keep(kept, origin);
    }
    if (property.placement.kind == PlaceKind::accessLogPath && !level.platform) {
        kept.platformOff = origin.globalValue && isOff(*origin.globalValue);
    }
    if (!level.selected.test(index) || !level.own.test(index)) {
        return;
    }
    if (!unreadable.empty() && (level.platform ? origin.globalLevelUnreadable : origin.appLevelUnreadable)) {
        level.levelUnreadable = unreadable;
        return;
    }
    if (!unreadable.empty()) {
        const Source stored = level.platform ? Source::global : Source::app;
        Finding finding{Rule::unreadable,
                        "the stored value cannot be read (" + std::string(unreadable) + "): the render uses " +
                            inPlaceOf(level, origin) + " in its place",
                        std::nullopt};
        sink(problemOf(level, property, {stored}, std::nullopt, std::move(finding)), only(property));
        return;
    }
    const LevelCheck::Kept& path = level.kept[CatalogueIndex(*nginx_vhosts::FindProperty("access-log-path"))];
    if (format && path.seen) {
        Context beside = context;
        beside.accessLogPath = path.judged ? std::string_view(path.value) : "";
        judgeStored(level, property, origin.value, {origin.source, origin.given}, beside, sink);
        return;
    }
    if (format) {
        // Read before its path: judged at the end, beside the path that
        // applies, as stored whatever its length.
        try {
            kept.stored.assign(origin.value);
            level.formatPending = true;
        } catch (const std::bad_alloc&) {
            Finding finding{Rule::unreadable,
                            "the stored value cannot be held beside the access-log path (larger than the memory "
                            "this run may use)",
                            std::nullopt};
            sink(problemOf(level, property, {origin.source, origin.given}, std::nullopt, std::move(finding)),
                 only(property));
        }
        return;
    }
    Context here = context;
    here.isDefault = origin.source == Source::platformDefault;
    judgeStored(level, property, origin.value, {origin.source, origin.given}, here, sink);
}

void FinishLevel(LevelCheck& level, const Context& context, const Sink& sink) {
    const nginx_vhosts::Property& formatProperty = *nginx_vhosts::FindProperty("access-log-format");
    const nginx_vhosts::Property& pathProperty = *nginx_vhosts::FindProperty("access-log-path");
    const std::size_t formatIndex = CatalogueIndex(formatProperty);
    const std::size_t pathIndex = CatalogueIndex(pathProperty);
    LevelCheck::Kept& format = level.kept[formatIndex];
    const LevelCheck::Kept& path = level.kept[pathIndex];
    // An app's own path that is not off puts to use a platform-wide format
    // that the platform level, whose path is off, leaves out: it is judged
    // here.
    const bool putToUse =
        !level.platform && level.own.test(pathIndex) && path.platformOff && path.judged && !isOff(path.value);
    const bool formatSelected = level.selected.test(formatIndex) || level.selected.test(pathIndex);
    if (level.formatPending ||
        (putToUse && formatSelected && format.seen && format.judged && !level.own.test(formatIndex))) {
        Context beside = context;
        beside.accessLogPath = path.seen && path.judged ? std::string_view(path.value) : "";
        judgeStored(level, formatProperty, format.stored, {format.source, format.given}, beside, sink);
    }
    const MemberLookup member = [&level](std::string_view name) -> std::optional<Member> {
        const LevelCheck::Kept& kept = level.kept[CatalogueIndex(*nginx_vhosts::FindProperty(name))];
        if (!kept.seen || !kept.judged) {
            return std::nullopt;
        }
        return Member{kept.value, kept.source, kept.given, {}};
    };
    for (LevelCheck::PendingFix& pending : level.pendingFixes) {
        settleFix(level, pending, member);
        sink(pending.problem, only(propertyAt(pending.index)));
    }
    level.pendingFixes.clear();
    const auto selected = [&level](std::string_view name) {
        return level.selected.test(CatalogueIndex(*nginx_vhosts::FindProperty(name)));
    };
    for (const RelationFinding& relation : JudgeRelations(member, selected)) {
        Members involved;
        for (const std::string_view name : relation.involved) {
            involved.set(CatalogueIndex(*nginx_vhosts::FindProperty(name)));
        }
        // At an app, what involves none of its own values is the platform's.
        if (!level.platform && (involved & level.own).none()) {
            continue;
        }
        // Reported on the values stored at this level: the app's own, or the
        // platform-wide ones; on every value involved when none is.
        const Source storedHere = level.platform ? Source::global : Source::app;
        Members blamed;
        for (std::size_t i = 0; i < catalogueSize; ++i) {
            if (involved.test(i) && level.kept[i].source == storedHere) {
                blamed.set(i);
            }
        }
        if (blamed.none()) {
            blamed = level.platform ? involved : (involved & level.own);
        }
        for (std::size_t i = 0; i < catalogueSize; ++i) {
            if (!blamed.test(i)) {
                continue;
            }
            const LevelCheck::Kept& kept = level.kept[i];
            const std::string_view value = kept.stored;
            Problem problem = problemOf(level, propertyAt(i), {kept.source, kept.given}, value,
                                        {relation.rule, relation.message, std::nullopt});
            if (relation.rule == Rule::bufferRule) {
                problem.companions = BufferCompanions(member, propertyAt(i).name);
            }
            sink(problem, involved);
        }
    }
}

}  // namespace check
