/*
 * Builds the problems that concern the store, the host, the list of apps or a whole level rather
 * than one value. They leave the property unset, and Already relies on that to show them even when
 * a change leaves them as they were. StoreReported tells whether the store's entry already
 * explains the state of the levels; LevelEntries then adds nothing. KeepStrays gathers file names
 * while a directory is listed, and StrayFiles turns them into problems afterwards.
 */
#include "check/run/level_entries.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "check/rules/finding.h"
#include "display.h"
#include "names.h"

namespace check {
namespace {

// place: the directory (ending in "/") or the path that the entry is
// about.
Problem levelProblem(std::optional<std::string_view> app, Rule rule, std::string message, std::string place) {
    Problem problem;
    problem.app = app;
    problem.rule = rule;
    problem.message = std::move(message);
    problem.place = std::move(place);
    return problem;
}

// Ends the path in exactly one added slash when it has none: "/a/b" becomes "/a/b/", and "/a/b/"
// stays as it is.
std::string directoryPlace(std::string_view directory) {
    std::string place(directory);
    if (!place.ends_with('/')) {
        place.push_back('/');
    }
    return place;
}

// The result of FindProperty is used unchecked, so each name given must be one of the catalogue.
bool anySelected(const Members& selected, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&selected](std::string_view name) {
        return selected.test(CatalogueIndex(*nginx_vhosts::FindProperty(name)));
    });
}

}  // namespace

// The entry of the store when it is not as it should be: not there, empty,
// or out of reach.
std::optional<Problem> StoreProblem(const common::StoreState& store) {
    using Kind = common::StoreState::Kind;
    // The message takes the display form of the directory, while the place is built from the raw
    // path.
    const std::string directory = Shown(store.directory);
    const std::string problem(store.problem);
    const std::string place = directoryPlace(store.directory);
    switch (store.kind) {
        case Kind::present: break;
        case Kind::noRoot:
            // One rule covers two cases: a root that is absent leaves the defaults to be checked,
            // while one that is there but cannot be used makes each value render as empty.
            return levelProblem(std::nullopt, Rule::noLibraryRoot,
                                "the library root " + directory + " (ZUVRA_LIB_ROOT) " + problem +
                                    (store.absent ? ": the values checked are the defaults, not a store of the "
                                                    "platform's"
                                                  : ": no value can be read under it, and the render uses the "
                                                    "empty value for each"),
                                place);
        case Kind::empty:
            return levelProblem(std::nullopt, Rule::nothingStored,
                                directory + " " + problem + ": nothing is stored, and every value is a default", place);
        case Kind::unreadable:
            return levelProblem(
                std::nullopt, Rule::storeUnreadable,
                "no value in " + directory + " can be read (" + problem + "): the render uses the empty value for each",
                place);
        case Kind::unknown:
            return levelProblem(std::nullopt, Rule::storeUnlooked,
                                directory + " could not be looked at (" + problem +
                                    "): each value is read on its own, and one that cannot be read is an error of "
                                    "its own",
                                place);
    }
    return std::nullopt;
}

// An empty store counts as reported too, so an app without a directory in it gets no entry of its
// own. After a failed look (unknown) the levels still speak for themselves.
bool StoreReported(const common::StoreState& store) {
    return store.kind != common::StoreState::Kind::present && store.kind != common::StoreState::Kind::unknown;
}

std::vector<Problem> HostProblems(const nginx_vhosts::Host& host, const Interfaces& interfaces,
                                  const Members& selected) {
    std::vector<Problem> problems;
    // A failed probe is told only when a selected property depends on it: a run on
    // bind-address-ipv4 alone says nothing of a failed look for OpenResty.
    if (!host.openRestyUnknown.empty() && anySelected(selected, {"access-log-path", "error-log-path"})) {
        problems.push_back(levelProblem(
            std::nullopt, Rule::openRestyUnknown,
            Join({"the look for OpenResty at \"", nginx_vhosts::openRestyPath, "\" failed (", host.openRestyUnknown,
                  "): the default log paths are judged as on a host without it, under ", Shown(host.logRoot)}),
            nginx_vhosts::openRestyPath));
    }
    if (!interfaces.unavailable.empty() && anySelected(selected, {"bind-address-ipv4", "bind-address-ipv6"})) {
        problems.push_back(
            levelProblem(std::nullopt, Rule::interfacesUnknown,
                         Join({"the list of this host's interfaces could not be had (", interfaces.unavailable,
                               "): no listen address was held against the host's addresses"}),
                         // The kernel's own list of them.
                         "/sys/class/net/"));
    }
    return problems;
}

// RunCheck leaves this entry out when the store's own entry has been reported.
Problem AppsUnlistable(const nginx_vhosts::AppList& listed) {
    return levelProblem(std::nullopt, Rule::appsUnlistable,
                        "the apps in " + Shown(listed.directory) + " cannot be listed (" +
                            std::string(listed.unlistable) + "): no app is checked",
                        directoryPlace(listed.directory));
}

// Every bit is set, so the result overlaps any set of properties that is not empty.
Members WholeLevel() { return ~Members(); }

// The visitor refers to the caller's vector, which must outlive it. The file name is copied, but
// the property meant stays a view.
nginx_vhosts::EntryVisitor KeepStrays(std::vector<Stray>& strays) {
    return [&strays](std::string_view name) {
        if (const std::string_view meant = report::PropertyMeant(name); !meant.empty()) {
            strays.push_back({std::string(name), meant});
        }
    };
}

void LevelEntries(const LevelCheck& level, const nginx_vhosts::LevelLook& look, bool storeReported, bool firstValue,
                  const Sink& sink) {
    if (storeReported) {
        return;
    }
    const std::optional<std::string_view> app =
        level.platform ? std::nullopt : std::optional<std::string_view>(level.app);
    const std::string place = directoryPlace(nginx_vhosts::LevelDirectoryPath(level.platform ? "--global" : level.app));
    const bool missing = look.directory == nginx_vhosts::LevelDirectory::missing;
    // The three checks from here on are independent: an app whose directory could not be opened
    // and is found missing gets both this entry and the one for having no directory.
    if (!look.unlisted.empty()) {
        const std::string directoryName = nginx_vhosts::LevelDirectoryPath(level.platform ? "--global" : level.app);
        sink(levelProblem(
                 app, Rule::levelUnlisted,
                 missing
                     ? "the directory " + Shown(directoryName) + " could not be opened (" + std::string(look.unlisted) +
                           "), and a status query finds it absent: its values are taken as absent"
                     : "the directory " + Shown(directoryName) + " could not be listed (" + std::string(look.unlisted) +
                           "): each value is read on its own, and no stray file (ZN012) is looked for",
                 place),
             WholeLevel());
    }
    // Only an app gets this entry; a missing platform directory adds none here.
    if (!level.platform && missing) {
        const std::string name = report::DisplayForm(level.app);
        // A slip of the name looks the same: the app meant, when the store
        // has one plainly so.
        const nginx_vhosts::AppList stored = nginx_vhosts::AppNamesStored();
        // The name meant may point into the list just read, so the hint is built as a string of
        // its own while that list is alive.
        const std::string_view meant = report::NameMeant(level.app, stored.apps);
        const std::string hint = meant.empty() ? std::string() : "; did you mean " + report::DisplayForm(meant) + "?";
        // The rule is the same with firstValue and without it, so Compare can still pair the two
        // sides in its second round, though their messages differ.
        sink(levelProblem(app, Rule::noAppDirectory,
                          firstValue ? "no values are stored for " + name +
                                           ": the change would be its first value (is the name right?)" + hint
                                     : "no values are stored for " + name + ": every value is the platform's" + hint,
                          place),
             WholeLevel());
    }
    // The fallback depends on the level: an app falls back to the platform's values, but the
    // platform level has nothing below it and renders as empty.
    if (!level.levelUnreadable.empty()) {
        const std::string directoryName = nginx_vhosts::LevelDirectoryPath(level.platform ? "--global" : level.app);
        sink(levelProblem(app, Rule::levelUnreadable,
                          "the values in " + Shown(directoryName) + " cannot be read (" +
                              std::string(level.levelUnreadable) + "): the render uses " +
                              (level.platform ? "the empty value for each" : "the platform's values in their place"),
                          place),
             WholeLevel());
    }
}

std::vector<Problem> StrayFiles(const LevelCheck& level, const std::vector<Stray>& strays) {
    std::vector<Problem> problems;
    const std::string_view app = level.platform ? std::string_view("--global") : level.app;
    for (const auto& [name, meant] : strays) {
        // The selection is tested on the property meant, since the stray name itself is in no
        // catalogue. A stray that means an unselected property is passed over.
        if (!level.selected.test(CatalogueIndex(*nginx_vhosts::FindProperty(meant)))) {
            continue;
        }
        const std::string directory = nginx_vhosts::LevelDirectoryPath(app);
        Problem problem =
            levelProblem(level.platform ? std::nullopt : std::optional<std::string_view>(level.app), Rule::strayFile,
                         "the file " + Shown(name) + " in " + Shown(directory) +
                             " is read by neither the platform nor nginx: did you mean " + std::string(meant) + "?",
                         directoryPlace(directory));
        // The file names the stray itself, while the place stays the directory that holds it.
        problem.file = Join({directory, "/", name});
        problems.push_back(std::move(problem));
    }
    return problems;
}

}  // namespace check
