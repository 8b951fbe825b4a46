// The nginx that confirms the check: the one given, else the one this host
// would run (OpenResty where it is installed, then nginx on PATH); its
// version, the modules that its own configuration loads and the log
// formats that it defines.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nginx-vhosts/catalogue.h"

namespace check {

struct NginxProgram {
    std::string path;     // as run; empty when none was found
    std::string version;  // "1.22.1"; empty when -V did not say
    std::string prefix;   // the prefix it was built with, for relative module paths
    // The host's load_module lines, each "load_module PATH;", PATH made
    // absolute against the prefix.
    std::vector<std::string> modules;
    // The log_format definitions of its http block, each a statement.
    std::vector<std::string> logFormats;
    std::string failed;  // why it cannot confirm; empty when it can
};

// given: the NGINX of --confirm=NGINX, a path or a name looked up on PATH.
NginxProgram FindNginx(std::optional<std::string_view> given, const nginx_vhosts::Host& host,
                       std::chrono::milliseconds limit);

}  // namespace check
