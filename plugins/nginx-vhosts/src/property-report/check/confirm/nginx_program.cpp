/*
 * Settles which nginx binary to run, runs it with -V, and takes the version, the build prefix and
 * the path of the main configuration from what it prints. That configuration is then split into
 * statements and walked through its includes, and the load_module and log_format statements found
 * are gathered in the NginxProgram being filled. The order matters: the prefix must be known
 * before the walk, because relative module paths are resolved against it. A program that is not
 * found, or a -V that fails, sets the failed text and returns before any configuration is read.
 */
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

// stat follows symbolic links, so a link to a program counts. The test for a regular file keeps
// out directories, whose execute bit only means that they can be searched.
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
        // An empty entry, as between the colons of "/bin::/usr/bin", is passed over.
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
    // The blank and the dashes belong to the key, so that a name matches only as a whole argument:
    // "prefix" is not found inside "--some-prefix=". From " --prefix=/etc/nginx --with-x" the
    // result is "/etc/nginx"; a value that ends the text is taken to its end.
    const std::string key = " --" + std::string(name) + "=";
    const std::size_t at = said.find(key);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = said.substr(at + key.size());
    return std::string(rest.substr(0, rest.find_first_of(" \n")));
}

// "conf/nginx.conf" against "/usr/share/nginx" becomes "/usr/share/nginx/conf/nginx.conf". With
// nothing to resolve against, a relative path stays relative.
std::string absolute(std::string_view path, std::string_view against) {
    if (path.starts_with('/') || against.empty()) {
        return std::string(path);
    }
    return std::string(against) + (against.ends_with('/') ? "" : "/") + std::string(path);
}

// The result is a view into the given text, so that text must outlive it.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The statements of a configuration file, comments out, each with the
// depth of braces it stands at and the block it stands in.
struct Statement {
    std::string text;   // without its ";"
    std::string block;  // the name of the block it is in; "" at the top
};

// One pass over the characters: ";" ends a statement, "{" opens a block named by what stands
// before it, "}" closes one, and the rest gathers in current. outer names the block that the whole
// text stands in, so that an included file's top statements count as being where the include was.
// Text left at the end without a ";" is dropped.
std::vector<Statement> statementsOf(std::string_view text, const std::string& outer) {
    std::vector<Statement> statements;
    std::vector<std::string> blocks{outer};
    std::string current;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            current.push_back(c);
            // An escaped character is taken along with its backslash, so that \" inside a quoted
            // string does not end it. Within quotes, ";", "{", "}" and "#" are plain text.
            if (c == '\\' && i + 1 < text.size()) {
                current.push_back(text[++i]);
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            // The blank stands in for the comment and its newline, which the loop steps over;
            // without it the words before and after would run together.
            current.push_back(' ');
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            current.push_back(c);
        } else if (c == ';') {
            statements.push_back({std::string(trimmed(current)), blocks.back()});
            current.clear();
        } else if (c == '{') {
            const std::string_view head = trimmed(current);
            // Only the first word names the block: "location /a {" is kept as "location".
            blocks.emplace_back(head.substr(0, head.find_first_of(" \t\r\n")));
            current.clear();
        } else if (c == '}') {
            // The outermost entry is never popped, so blocks.back() stays valid even when the text
            // has more "}" than "{".
            if (blocks.size() > 1) {
                blocks.pop_back();
            }
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    return statements;
}

// The host's configuration as far as the scratch needs it: the load_module
// lines at its top and the log_format definitions of its http block, also
// in the files that it includes there (modules-enabled/*.conf, conf.d).
void readHostConfiguration(const std::string& file, const std::string& block, NginxProgram& program,
                           std::size_t depth) {
    // A file that cannot be read adds nothing and is no error. The depth limit ends includes that
    // lead back to themselves; the main file is depth 0.
    const common::internal::FileContent content = common::internal::readWholeFile(AT_FDCWD, file.c_str());
    if (!content.bytes || depth > 8) {
        return;
    }
    const std::string directory = file.substr(0, file.rfind('/'));
    for (const Statement& statement : statementsOf(*content.bytes, block)) {
        const std::size_t blank = statement.text.find_first_of(" \t\r\n");
        // A statement of a single word has no argument, and none of the three looked for below is
        // complete without one.
        if (blank == std::string::npos) {
            continue;
        }
        const std::string name = statement.text.substr(0, blank);
        const std::string_view argument = trimmed(std::string_view(statement.text).substr(blank));
        if (name == "load_module" && statement.block.empty()) {
            program.modules.push_back("load_module " + absolute(argument, program.prefix) + ";");
        } else if (name == "log_format" && statement.block == "http") {
            program.logFormats.push_back(statement.text + ";");
        } else if (name == "include" && (statement.block.empty() || statement.block == "http")) {
            glob_t found{};
            const std::string pattern = absolute(argument, directory);
            // A pattern without matches makes glob return nonzero, so an empty directory of
            // snippets is simply skipped. Matches come sorted by name, which keeps the order of
            // the modules the same from run to run.
            if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
                for (std::size_t i = 0; i < found.gl_pathc; ++i) {
                    // The block is handed on: a log_format at the top of a file included from http
                    // is then seen as standing in http.
                    readHostConfiguration(found.gl_pathv[i], statement.block, program, depth + 1);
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
    // A name with a slash is taken as a path without being looked at; if it cannot be run,
    // RunNginx reports that below.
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
    // -V only prints and opens no listening sockets, so it needs no network namespace.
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
    // Of the four cases above at most one has set the text; whatever was printed by a run that
    // failed is not parsed.
    if (!program.failed.empty()) {
        return program;
    }
    // "nginx version: nginx/1.22.1" (or "openresty/1.21.4.1")
    const std::size_t said = ran.output.find("version: ");
    if (said != std::string::npos) {
        // 9 is the length of "version: ". The name ends at the first blank or newline, and what
        // follows its last slash is the version: "nginx/1.22.1" gives "1.22.1". Without a slash,
        // rfind gives npos, npos + 1 wraps to 0, and the whole name is kept.
        const std::string_view line = std::string_view(ran.output).substr(said + 9);
        const std::string_view name = line.substr(0, line.find_first_of(" \n"));
        program.version = std::string(name.substr(name.rfind('/') + 1));
    }
    program.prefix = configured(ran.output, "prefix");
    std::string configuration = configured(ran.output, "conf-path");
    // A build without --conf-path has its configuration at conf/nginx.conf under the prefix.
    if (configuration.empty()) {
        configuration = absolute("conf/nginx.conf", program.prefix);
    }
    readHostConfiguration(absolute(configuration, program.prefix), "", program, 0);
    return program;
}

}  // namespace check
