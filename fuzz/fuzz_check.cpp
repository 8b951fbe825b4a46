// The check on any bytes, for any property, stored at the platform level
// beside the defaults: it never crashes; no control byte reaches a message;
// a value that passes holds no word longer than nginx reads and, in a
// header, no line end, NUL byte or break-out; every fix passes the check in
// the same place; and the catalogue's defaults pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/grammar/tokens.h"
#include "check/judges/judges.h"
#include "check/rules/rules.h"
#include "check/run/check.h"
#include "fuzz_support.h"
#include "nginx-vhosts/catalogue.h"
#include "nginx-vhosts/origin.h"

namespace {

using nginx_vhosts::PlaceKind;

struct Found {
    check::Rule rule;
    std::string message;
    std::optional<std::string> fix;
    bool onlyThisValue;  // not a rule between values
};

// The problems of the platform level with the value stored for the
// property, every other value at its default.
std::vector<Found> checkStored(const nginx_vhosts::Property& tested, std::string_view value,
                               const nginx_vhosts::Host& host, const check::Context& context) {
    check::Members all;
    all.set();
    check::LevelCheck level = check::StartLevel(true, {}, all);
    std::vector<Found> found;
    const check::Sink sink = [&](const check::Problem& problem, const check::Members& involved) {
        found.push_back({problem.rule, problem.message, problem.fix, involved.count() == 1});
    };
    for (const nginx_vhosts::Property& property : nginx_vhosts::Catalogue()) {
        const std::string defaultValue = property.hostDefault("", host);
        const std::optional<std::string_view> stored =
            &property == &tested ? std::optional<std::string_view>(value) : std::nullopt;
        check::CheckValue(level, property, nginx_vhosts::DecideOrigin(std::nullopt, stored, defaultValue), context,
                          sink);
    }
    check::FinishLevel(level, context, sink);
    return found;
}

bool anError(const std::vector<Found>& found) {
    return std::any_of(found.begin(), found.end(), [](const Found& problem) {
        return check::Info(problem.rule).severity == check::Severity::error;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto catalogue = nginx_vhosts::Catalogue();
    const nginx_vhosts::Property& property = catalogue[data[0] % catalogue.size()];
    const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
    check::Interfaces interfaces;
    check::Context context;
    context.interfaces = &interfaces;
    const nginx_vhosts::Host host{"/var/log/nginx", std::size_t{4096} << (data[0] % 6), {}};
    const std::vector<Found> found = checkStored(property, value, host, context);
    for (const Found& problem : found) {
        for (const char c : problem.message) {
            fuzz_support::check(static_cast<unsigned char>(c) >= 0x20U && c != 0x7F);  // nothing reaches a terminal
        }
        if (problem.fix) {
            fuzz_support::check(!check::Info(problem.rule).title.empty());
            // The fix, stored in its place, breaks none of the rules of
            // that value but the warnings about what the value meant does
            // (no limit on bodies for 0, underscores let through for on).
            // A warning of the host that the fix draws is said with it.
            const bool said = problem.message.find("; the fix draws a warning: ") != std::string::npos;
            for (const Found& again : checkStored(property, *problem.fix, host, context)) {
                fuzz_support::check(!again.onlyThisValue || check::AboutWhatItDoes(again.rule) ||
                                    (said && check::DependsOnHost(again.rule)));
            }
        }
    }
    const std::string_view rendered = nginx_vhosts::RenderedValue(value);
    const PlaceKind kind = property.placement.kind;
    const bool bare = kind != PlaceKind::hstsMaxAge && kind != PlaceKind::boolean && kind != PlaceKind::sigilPath;
    if (!anError(found) && bare) {
        const check::Arguments arguments = check::ReadArguments(rendered);
        fuzz_support::check(arguments.breakout == check::Breakout::none);
        fuzz_support::check(!arguments.tooLong);
        fuzz_support::check(value.find('\0') == std::string::npos);
        const bool header = kind == PlaceKind::header || kind == PlaceKind::optionalHeader;
        for (const std::string& word : arguments.words) {
            fuzz_support::check(!header || word.find_first_of("\r\n") == std::string::npos);
        }
        const bool oneWord = kind == PlaceKind::offset || kind == PlaceKind::size || kind == PlaceKind::flag ||
                             kind == PlaceKind::time || kind == PlaceKind::header || kind == PlaceKind::accessLogPath;
        fuzz_support::check(!oneWord || arguments.count == 1);
    }
    if (!anError(found) && kind == PlaceKind::hstsMaxAge) {
        fuzz_support::check(rendered.find_first_of("\"\n\r\\") == std::string::npos);
    }
    // The catalogue's defaults pass, on this host.
    fuzz_support::check(checkStored(property, property.hostDefault("", host), host, context).empty());
    return 0;
}
