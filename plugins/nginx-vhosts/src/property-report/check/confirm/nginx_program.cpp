#include "check/confirm/nginx_program.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "check/confirm/nginx_run.h"
#include "common/quote.h"
#include "common/read_file.h"

namespace check {
namespace {

bool isProgram(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The name looked up in PATH's directories, as a shell would.
std::string onPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = directories.find(':');
        const std::string_view directory = directories.substr(0, colon);
        if (!directory.empty()) {
            std::string candidate = std::string(directory) + "/" + std::string(name);
            if (isProgram(candidate)) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        directories.remove_prefix(colon + 1);
    }
}

// The value of "--NAME=" among the configure arguments, to the next blank.
std::string configured(std::string_view said, std::string_view name) {
    const std::string key = " --" + std::string(name) + "=";
    const std::size_t at = said.find(key);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = said.substr(at + key.size());
    return std::string(rest.substr(0, rest.find_first_of(" \n")));
}

std::string absolute(std::string_view path, std::string_view against) {
    if (path.starts_with('/') || against.empty()) {
        return std::string(path);
    }
    return std::string(against) + (against.ends_with('/') ? "" : "/") + std::string(path);
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The load_module lines at the top of a configuration, and those of the
// files that it includes there (Debian's modules-enabled/*.conf).
void collectModules(const std::string& file, const NginxProgram& program, bool follow,
                    std::vector<std::string>& modules) {
    const common::internal::FileContent content = common::internal::readWholeFile(AT_FDCWD, file.c_str());
    if (!content.bytes) {
        return;
    }
    const std::string directory = file.substr(0, file.rfind('/'));
    int depth = 0;
    std::string_view text = *content.bytes;
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        line = trimmed(line.substr(0, line.find('#')));
        for (const char c : line) {
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        }
        if (depth != 0 || !line.ends_with(';')) {
            continue;
        }
        const std::string_view statement = trimmed(line.substr(0, line.size() - 1));
        const std::size_t blank = statement.find_first_of(" \t");
        if (blank == std::string_view::npos) {
            continue;
        }
        const std::string_view name = statement.substr(0, blank);
        const std::string_view argument = trimmed(statement.substr(blank));
        if (name == "load_module") {
            modules.push_back("load_module " + absolute(argument, program.prefix) + ";");
        } else if (name == "include" && follow) {
            glob_t found{};
            const std::string pattern = absolute(argument, directory);
            if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
                for (std::size_t i = 0; i < found.gl_pathc; ++i) {
                    collectModules(found.gl_pathv[i], program, false, modules);
                }
            }
            globfree(&found);
        }
    }
}

}  // namespace

NginxProgram FindNginx(std::optional<std::string_view> given, const nginx_vhosts::Host& host,
                       std::chrono::milliseconds limit) {
    NginxProgram program;
    if (given && given->find('/') != std::string_view::npos) {
        program.path = std::string(*given);
    } else if (given) {
        program.path = onPath(*given);
    } else if (host.openResty) {
        program.path = nginx_vhosts::openRestyPath;
    } else {
        program.path = onPath("nginx");
    }
    const std::string named = given ? std::string(*given) : std::string("nginx");
    if (program.path.empty()) {
        program.failed = "no " + common::QuoteText(named) + " on PATH";
        return program;
    }
    NginxRun run;
    run.argv = {program.path, "-V"};
    run.isolate = false;
    run.limit = limit;
    const NginxRan ran = RunNginx(run);
    const std::string shown = common::QuoteText(program.path);
    if (!ran.started) {
        program.failed = "Unable to run " + shown + ": " + ran.failed;
    } else if (ran.timedOut) {
        program.failed = shown + " -V did not end within " + std::to_string(limit.count() / 1000) + " s";
    } else if (ran.signal != 0) {
        program.failed = shown + " -V was ended by signal " + std::to_string(ran.signal);
    } else if (ran.status != 0) {
        program.failed = shown + " -V failed with status " + std::to_string(ran.status);
    }
    if (!program.failed.empty()) {
        return program;
    }
    // "nginx version: nginx/1.22.1" (or "openresty/1.21.4.1")
    const std::size_t said = ran.output.find("version: ");
    if (said != std::string::npos) {
        const std::string_view line = std::string_view(ran.output).substr(said + 9);
        const std::string_view name = line.substr(0, line.find_first_of(" \n"));
        program.version = std::string(name.substr(name.rfind('/') + 1));
    }
    program.prefix = configured(ran.output, "prefix");
    std::string configuration = configured(ran.output, "conf-path");
    if (configuration.empty()) {
        configuration = absolute("conf/nginx.conf", program.prefix);
    }
    collectModules(absolute(configuration, program.prefix), program, true, program.modules);
    return program;
}

}  // namespace check
