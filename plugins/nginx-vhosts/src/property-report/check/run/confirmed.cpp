/*
 * Runs the values of each level past the host's nginx and merges its verdicts with the check's own
 * problems. ConfirmLevels comes first: it collects the values, with the requested changes applied,
 * and asks for the confirmation. NoteConfirmed then takes each problem of the check, extends its
 * message and records errors. ConfirmationProblems comes last, because it reads those recorded
 * errors to leave out rejections the check has already explained. The levels, their stored values,
 * their sources and nginx's verdicts are all matched by position.
 */
#include "check/run/confirmed.h"

#include <algorithm>
#include <chrono>

#include "check/run/change.h"
#include "nginx-vhosts/origin.h"

namespace check {
namespace {

using nginx_vhosts::PlaceKind;

// The subtraction holds only for a reference into the catalogue itself; a copy of a property would
// give a meaningless index.
std::size_t indexOf(const nginx_vhosts::Property& property) {
    return static_cast<std::size_t>(&property - nginx_vhosts::Catalogue().data());
}

// What nginx judges as the store holds it: not the platform's own
// switches and paths, nor the log paths, which the scratch moves (their
// directories stay the check's to judge).
bool judgedByNginx(const nginx_vhosts::Property& property) {
    const PlaceKind kind = property.placement.kind;
    return kind != PlaceKind::boolean && kind != PlaceKind::sigilPath && kind != PlaceKind::accessLogPath &&
           kind != PlaceKind::errorLog;
}

std::string nginxNamed(const Confirmation& confirmation) {
    return "this host's nginx" + (confirmation.version.empty() ? std::string() : " " + confirmation.version);
}

// A problem without an app matches only when the platform is the sole level of the run. With no
// match the caller leaves the problem as it is.
std::optional<std::size_t> levelOf(const Confirmed& confirmed, const Problem& problem) {
    if (!problem.app) {
        if (confirmed.levels.size() == 1 && !confirmed.levels.front().app) {
            return 0;
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i < confirmed.levels.size(); ++i) {
        if (confirmed.levels[i].app && *confirmed.levels[i].app == *problem.app) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

Confirmed ConfirmLevels(const report::Request& request, const std::vector<std::string>& apps,
                        const nginx_vhosts::Host& host, const Interfaces& interfaces) {
    Confirmed confirmed;
    std::vector<const nginx_vhosts::Property*> all(nginx_vhosts::catalogueSize);
    std::transform(nginx_vhosts::Catalogue().begin(), nginx_vhosts::Catalogue().end(), all.begin(),
                   [](const nginx_vhosts::Property& property) { return &property; });
    const nginx_vhosts::PlatformValues global = nginx_vhosts::StoredGlobalValues(all);
    // A change applies to each app named, else to the platform level.
    const bool atApps = !request.apps.empty();
    // Reads one level and appends its values, stored values and sources together, so that one
    // index fits all three vectors. With no app named in the request, a change replaces the
    // platform-wide value, also in the levels of the apps walked.
    const auto level = [&](std::optional<std::string> app) {
        LevelValues values{std::move(app), {}};
        std::array<std::string, nginx_vhosts::catalogueSize> stored{};
        std::array<nginx_vhosts::Source, nginx_vhosts::catalogueSize> sources{};
        const nginx_vhosts::OriginVisitor visit = [&](std::size_t i, const nginx_vhosts::Origin& origin) {
            const nginx_vhosts::Origin changed = ChangedOrigin(origin, *all[i], request.changes, atApps);
            // The rendered form is what goes to nginx; the stored form, which may still end in
            // line feeds, is kept apart for the entries. Both are copied because an origin holds
            // views.
            values.values[indexOf(*all[i])] = std::string(nginx_vhosts::RenderedValue(changed.value));
            stored[indexOf(*all[i])] = std::string(changed.value);
            sources[indexOf(*all[i])] = changed.source;
        };
        if (values.app) {
            (void)nginx_vhosts::VisitAppOrigins(all, *values.app, host, global.values, visit);
        } else {
            nginx_vhosts::VisitPlatformOrigins(all, host, global.values, visit);
        }
        confirmed.levels.push_back(std::move(values));
        confirmed.stored.push_back(std::move(stored));
        confirmed.sources.push_back(sources);
    };
    if (request.platform()) {
        level(std::nullopt);
    }
    for (const std::string& app : apps) {
        level(app);
    }
    ConfirmRequest asked;
    if (request.confirmNginx) {
        asked.nginx = *request.confirmNginx;
    }
    asked.host = &host;
    asked.interfaces = &interfaces;
    // Zero or less leaves the limit that ConfirmRequest starts with.
    if (request.confirmLimitSeconds > 0) {
        asked.limit = std::chrono::seconds(request.confirmLimitSeconds);
    }
    confirmed.confirmation = Confirm(confirmed.levels, asked);
    return confirmed;
}

// Changes only the message and the set of errors, never the rule or the fix. A problem with no
// matching level, or with no property found in the catalogue, passes through untouched.
void NoteConfirmed(Confirmed& confirmed, Problem& problem) {
    const std::optional<std::size_t> level = levelOf(confirmed, problem);
    if (!level || !problem.property) {
        return;
    }
    const nginx_vhosts::Property* property = nginx_vhosts::FindProperty(*problem.property);
    if (property == nullptr) {
        return;
    }
    const bool error = Info(problem.rule).severity == Severity::error;
    // Recorded before the returns below, so that an error on a value nginx does not judge, such as
    // a log path, still counts when ConfirmationProblems looks for one.
    if (error) {
        confirmed.errors.emplace(*level, indexOf(*property));
    }
    // A warning about what a value does is none about whether nginx takes
    // it; a listen's host name went to the loopback, unresolved.
    const PlaceKind kind = property->placement.kind;
    // The rendered value is tested here because it is the one nginx was given. An empty listen
    // holds no host name and so is not held back.
    const std::string& rendered = confirmed.levels[*level].values[indexOf(*property)];
    if (!judgedByNginx(*property) || Info(problem.rule).kind == RuleKind::aboutWhatItDoes ||
        ((kind == PlaceKind::listenIPv4 || kind == PlaceKind::listenIPv6) && !rendered.empty() &&
         !ListensWithoutName(rendered, kind == PlaceKind::listenIPv6))) {
        return;
    }
    // Acceptance is known for the level as a whole, so the note is added only when the entire
    // level was accepted.
    if (!confirmed.confirmation.levels[*level].accepted || problem.rule == Rule::nginxRejects) {
        return;
    }
    // A check error stays one: the platform's rules are not nginx's to
    // judge; that nginx takes it shows where the check's model may be wrong.
    problem.message += error ? "; " + nginxNamed(confirmed.confirmation) + " takes the value, which the check refuses"
                             : "; " + nginxNamed(confirmed.confirmation) + " accepts it";
}

// The problems about the run itself, a failed confirmation or untested addresses, come first and
// name no app or property; the rejections follow in level order.
std::vector<Problem> ConfirmationProblems(const Confirmed& confirmed) {
    std::vector<Problem> problems;
    const Confirmation& confirmation = confirmed.confirmation;
    if (!confirmation.failed.empty()) {
        Problem failed;
        failed.rule = Rule::unconfirmed;
        failed.message = "the host's nginx could not confirm the check: " + confirmation.failed;
        if (!confirmation.nginx.empty()) {
            failed.place = confirmation.nginx;
        }
        problems.push_back(std::move(failed));
    }
    if (confirmation.addressesUnconfirmed) {
        Problem unbound;
        unbound.rule = Rule::addressesUnconfirmed;
        unbound.message =
            "no network namespace could be had: the listens were tested on unix sockets, and the bind addresses "
            "are not confirmed";
        problems.push_back(std::move(unbound));
    }
    for (std::size_t i = 0; i < confirmation.levels.size(); ++i) {
        const LevelVerdict& verdict = confirmation.levels[i];
        if (!verdict.rejected) {
            continue;
        }
        // A verdict that names a property is dropped only for an error on that same property and
        // level: for level 1 and property 5 the set must hold {1, 5}, and {1, 7} does not count. A
        // verdict without a property is dropped for any error of its level, since nothing tells
        // which value caused it.
        const auto said = [&confirmed, i](std::size_t property) { return confirmed.errors.count({i, property}) > 0; };
        const bool anyError = std::any_of(confirmed.errors.begin(), confirmed.errors.end(),
                                          [i](const auto& each) { return each.first == i; });
        // What the check found an error in already: nginx agrees.
        if (verdict.property ? said(*verdict.property) : anyError) {
            continue;
        }
        Problem rejected;
        rejected.rule = Rule::nginxRejects;
        if (confirmed.levels[i].app) {
            rejected.app = *confirmed.levels[i].app;
        }
        if (verdict.property) {
            rejected.property = nginx_vhosts::Catalogue()[*verdict.property].name;
            // The app and the value are views into confirmed, which must therefore outlive the
            // returned problems and stay unchanged while they are used.
            rejected.value = confirmed.stored[i][*verdict.property];
            rejected.source = confirmed.sources[i][*verdict.property];
            rejected.message = nginxNamed(confirmation) + " rejects it: " + verdict.says;
        } else {
            rejected.message = nginxNamed(confirmation) + " rejects the " +
                               (confirmed.levels[i].app ? "app's" : "platform level's") +
                               " server block: " + verdict.says;
        }
        problems.push_back(std::move(rejected));
    }
    return problems;
}

}  // namespace check
