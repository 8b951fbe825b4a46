// The checker on any bytes, for any property: it never crashes, a value
// that passes never breaks out of its place, and a value of a kind that
// nginx reads as one word passes only as one word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/judges.h"
#include "check/tokens.h"
#include "fuzz_support.h"
#include "nginx-vhosts/catalogue.h"

namespace {

using nginx_vhosts::PlaceKind;

bool passes(const std::vector<check::Finding>& findings) {
    return std::none_of(findings.begin(), findings.end(),
                        [](const check::Finding& finding) { return finding.severity == check::Severity::error; });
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
    const std::vector<check::Finding> findings = check::Judge(property.placement, value, context);
    for (const check::Finding& finding : findings) {
        for (const char c : finding.message) {
            fuzz_support::check(static_cast<unsigned char>(c) >= 0x20U &&
                                c != 0x7F);  // no control byte reaches a terminal
        }
    }
    const PlaceKind kind = property.placement.kind;
    const bool bare = kind != PlaceKind::hstsMaxAge && kind != PlaceKind::boolean && kind != PlaceKind::sigilPath &&
                      kind != PlaceKind::listenIPv6 && kind != PlaceKind::listenIPv4;
    if (passes(findings) && bare) {
        const check::Arguments arguments = check::ReadArguments(value);
        fuzz_support::check(arguments.breakout == check::Breakout::none);
        const bool oneWord = kind != PlaceKind::buffers && kind != PlaceKind::errorLog &&
                             kind != PlaceKind::accessLogFormat && kind != PlaceKind::optionalHeader;
        fuzz_support::check(!oneWord || arguments.words.size() == 1);
    }
    if (passes(findings) && kind == PlaceKind::hstsMaxAge) {
        fuzz_support::check(value.find_first_of("\"\n\r\\") == std::string::npos);
    }
    // The catalogue's defaults pass, on this host.
    const nginx_vhosts::Host host{"/var/log/nginx", std::size_t{4096} << (data[0] % 6)};
    fuzz_support::check(passes(check::Judge(property.placement, property.hostDefault("app", host), context)));
    return 0;
}
