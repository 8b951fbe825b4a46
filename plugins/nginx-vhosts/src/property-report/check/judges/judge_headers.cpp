// Header values of proxy_set_header: one word whose variables nginx
// compiles, sent to the upstream as it is.
#include <algorithm>
#include <iterator>

#include "check/grammar/variables.h"
#include "check/judges/families.h"

namespace check {
namespace {

// Variables that a client fills and that can hold a line end, which in a
// header lets the client split it (tried on loopback where a client can be
// had: the upstream got the client's header of its own), with why.
struct Splitting {
    std::string_view name;
    // cppcheck-suppress unusedStructMember ; read through the iterator that find_if returns
    std::string_view why;
};

constexpr std::string_view decoded =
    " holds the request path as nginx decodes it, where a client's %0D%0A becomes a line end";

constexpr Splitting splitting[] = {
    {"binary_remote_addr",
     " holds the client's address as four bytes, which are line ends for addresses such as "
     "10.13.0.1"},
    {"document_uri", decoded},
    {"fastcgi_path_info", decoded},
    {"fastcgi_script_name", decoded},
    {"remote_user",
     " holds the user name of the client's Basic authorization as nginx decodes it from base64, "
     "line ends included"},
    {"request_body", " holds the request body as the client sent it, line ends included"},
    {"request_filename", decoded},
    {"ssl_client_cert", " holds the client's certificate in PEM, which is lines"},
    {"ssl_client_raw_cert", " holds the client's certificate in PEM, which is lines"},
    {"uri", decoded},
};

// Why the variable can split a header; empty when it cannot. A capture
// holds what the location's pattern took from the decoded path.
std::string_view splits(const std::string& name) {
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
        return " holds part of the request path as nginx decodes it, where a client's %0D%0A becomes a line end";
    }
    const auto* found = std::find_if(std::begin(splitting), std::end(splitting),
                                     [&name](const Splitting& entry) { return entry.name == name; });
    return found == std::end(splitting) ? std::string_view() : found->why;
}

// The client's own header that a property must not pass on alone (a
// family when it ends in "_"), and what the app should get instead.
struct Forgeable {
    std::string_view property;
    // cppcheck-suppress unusedStructMember ; read through the iterator that find_if returns
    std::string_view clientHeader;
    // cppcheck-suppress unusedStructMember ; read through the iterator that find_if returns
    std::string_view instead;
};

// Any of the client's headers alone ($http_x_real_ip as well as the
// X-Forwarded ones) is what the client chose.
constexpr Forgeable forgeable[] = {
    {"x-forwarded-for-value", "http_",
     "$proxy_add_x_forwarded_for (behind a proxy that sets the header) or $remote_addr"},
    {"x-forwarded-proto-value", "http_", "$scheme"},
    {"x-forwarded-port-value", "http_", "$server_port"},
    {"x-forwarded-ssl", "http_", "a value that nginx sets, such as $https"},
};

// The word is one variable and nothing else.
bool onlyVariable(std::string_view word, std::string_view name) {
    const std::size_t length = word.starts_with("${") ? name.size() + 3 : name.size() + 1;
    return word.size() == length;
}

}  // namespace

void JudgeHeader(const nginx_vhosts::Property& property, std::string_view value, Findings& findings) {
    const auto words = BareWords(property.placement, value, 1, findings);
    if (!words) {
        return;
    }
    const std::string& word = (*words)[0];
    if (word.find_first_of("\r\n") != std::string::npos) {
        Add(findings, Rule::headerLineEnd,
            Shown(value) +
                " puts a line end into the header value: nginx takes it, and the upstream gets the rest "
                "as a header of its own");
        return;
    }
    const std::vector<std::string> names = JudgeVariables(word, findings, true);
    const auto* rule = std::find_if(std::begin(forgeable), std::end(forgeable),
                                    [&property](const Forgeable& entry) { return entry.property == property.name; });
    if (rule != std::end(forgeable) && names.size() == 1 && onlyVariable(word, names[0])) {
        const std::string_view client = rule->clientHeader;
        if (client.ends_with('_') ? names[0].starts_with(client) : names[0] == client) {
            Add(findings, Rule::forgeableHeader,
                Shown(value) + " passes on what the client sent in its own header, which any client can forge: use " +
                    std::string(rule->instead));
        }
    }
    const auto split =
        std::find_if(names.begin(), names.end(), [](const std::string& name) { return !splits(name).empty(); });
    if (split != names.end()) {
        Add(findings, Rule::splittableHeader,
            "$" + *split + std::string(splits(*split)) + ", and a line end splits the header");
    }
}

}  // namespace check
