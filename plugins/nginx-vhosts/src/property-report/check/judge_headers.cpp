// Header values of proxy_set_header: one word whose variables nginx
// compiles, sent to the upstream as it is.
#include <algorithm>
#include <iterator>

#include "families.h"
#include "variables.h"

namespace check {
namespace {

// Variables that nginx makes from the request path as it decodes it, where
// %0D%0A becomes a line end: in a header they let a client split it (tried
// on loopback: the upstream got the client's header of its own). The raw
// $request_uri, $args and $arg_ keep the escapes.
constexpr std::string_view decodedVariables[] = {"document_uri", "fastcgi_path_info", "fastcgi_script_name",
                                                 "request_filename", "uri"};

bool splittable(const std::string& name) {
    return (name.size() == 1 && name[0] >= '1' && name[0] <= '9') ||
           std::find(std::begin(decodedVariables), std::end(decodedVariables), name) != std::end(decodedVariables);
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

constexpr Forgeable forgeable[] = {
    {"x-forwarded-for-value", "http_x_forwarded_for",
     "$proxy_add_x_forwarded_for (behind a proxy that sets the header) or $remote_addr"},
    {"x-forwarded-proto-value", "http_x_forwarded_proto", "$scheme"},
    {"x-forwarded-port-value", "http_x_forwarded_port", "$server_port"},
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
    const std::vector<std::string> names = JudgeVariables(word, findings);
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
    const auto split = std::find_if(names.begin(), names.end(), splittable);
    if (split != names.end()) {
        Add(findings, Rule::splittableHeader,
            "$" + *split +
                " holds the request path as nginx decodes it, where a client's %0D%0A becomes a line end "
                "that splits the header");
    }
}

}  // namespace check
