/*
 * Finds out which levels the installed nginx accepts by running its configuration test on a
 * scratch configuration. Confirm first tests all the levels together; when nginx refuses, the
 * message is traced to a level, or the levels are halved until one is left, and the rest are
 * tested again without it. Trial::run does a single test and turns its outcome into a Verdict,
 * which attribute completes with the level and property. The runs share one deadline, one scratch
 * directory and the isolate flag, which goes from true to false at most once.
 */
#include "check/confirm/confirm.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "check/confirm/nginx_run.h"
#include "common/errors.h"
#include "common/interrupted.h"
#include "common/quote.h"

namespace check {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// No one run of nginx takes longer than this, whatever the whole may.
constexpr milliseconds runLimit{15000};

// Everything under the directory, then the directory.
void removeTree(int parent, const char* name) {
    // O_NOFOLLOW keeps a symbolic link from leading the removal out of the tree. If the open
    // fails, the last step still tries to remove the name as an empty directory.
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // From here the stream owns fd and closedir closes it; only a failed fdopendir leaves it
        // to be closed by hand.
        DIR* directory = fdopendir(fd);
        if (directory == nullptr) {
            close(fd);
        } else {
            while (const dirent* entry = readdir(directory)) {
                const std::string_view entryName = entry->d_name;
                if (entryName == "." || entryName == "..") {
                    continue;
                }
                // Each entry is first unlinked as a file. Linux answers EISDIR for a directory and
                // POSIX allows EPERM, and only then does the removal go a level deeper; a link is
                // itself unlinked.
                if (unlinkat(dirfd(directory), entry->d_name, 0) != 0 && (errno == EISDIR || errno == EPERM)) {
                    removeTree(dirfd(directory), entry->d_name);
                }
            }
            closedir(directory);
        }
    }
    (void)unlinkat(parent, name, AT_REMOVEDIR);
}

// The scratch directory, only its owner's, removed whole at the end.
struct Scratch {
    // Set only once the directory exists, so the destructor removes nothing when mkdtemp failed. A
    // message in failed tells the caller not to go on.
    std::string path;
    std::string failed;
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        // A relative or empty TMPDIR is passed over for /tmp, because the path is also written
        // into the configuration and has to be absolute.
        std::string pattern = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/property-report.XXXXXX";
        // mkdtemp puts the chosen name in place of the X's, in pattern itself, and makes the
        // directory with mode 0700.
        if (mkdtemp(pattern.data()) == nullptr) {
            failed = "Unable to make a scratch directory in " +
                     common::QuoteText(pattern.substr(0, pattern.rfind('/'))) + ": " +
                     std::string(common::DescribeError(errno));
            return;
        }
        // Set before the logs directory is made, so that if that step fails the destructor still
        // removes what exists.
        path = pattern;
        if (mkdir((path + "/logs").c_str(), 0700) != 0) {
            failed = "Unable to make a scratch directory: " + std::string(common::DescribeError(errno));
        }
    }
    // A copy would remove the directory while the other object still used it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (!path.empty()) {
            removeTree(AT_FDCWD, path.c_str());
        }
    }
};

bool writeFile(const std::string& path, const std::string& text) {
    // Each run writes the same path again, and O_TRUNC drops the longer text an earlier run may
    // have left.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    // write may take only a part: of 10000 bytes it may accept 4096, and the next turn starts at
    // byte 4096.
    while (done < text.size()) {
        const ssize_t wrote =
            common::RetryInterrupted([&] { return write(fd, text.data() + done, text.size() - done); });
        if (wrote <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    return close(fd) == 0;
}

// What one run of nginx on some of the levels said.
struct Verdict {
    // Read in this order: unisolated or a non-empty failed means no judgement was made; then
    // passed; otherwise nginx refused, and says holds its message, with level and property where
    // they could be traced.
    bool passed = false;
    std::string failed;  // it gave no verdict: not run, killed, out of time, no message
    bool unisolated = false;
    std::optional<std::size_t> level;  // the level its message points at
    std::optional<std::size_t> property;
    std::string says;
};

std::string replaced(std::string text, const std::string& from, std::string_view to) {
    // The search goes on after the inserted text, so a replacement that contained from would not
    // be replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The text between the quotes that follow what, in the line.
std::optional<std::string> quotedAfter(std::string_view line, std::string_view what) {
    // For the line 'open() "/a/b" failed' and what "open() " the result is /a/b. A missing opening
    // or closing quote gives nothing.
    const std::size_t at = line.find(what);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t open = line.find('"', at + what.size());
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(line.substr(open + 1, close - open - 1));
}

std::size_t indexOf(std::string_view name) {
    return static_cast<std::size_t>(nginx_vhosts::FindProperty(name) - nginx_vhosts::Catalogue().data());
}

// Holds references and a span only, so the levels, program, request and scratch must outlive it.
// run changes nothing but the run count; Confirm clears isolate.
struct Trial {
    std::span<const LevelValues> levels;
    const NginxProgram& program;
    const ConfirmRequest& request;
    const Scratch& scratch;
    Clock::time_point deadline;
    bool isolate = true;
    std::size_t runs = 0;

    // Where nginx's message points: a line of the configuration, a file it
    // names, an address it could not bind, a variable it does not know.
    void attribute(Verdict& verdict, std::string_view line, const Rendered& rendered,
                   std::span<const std::size_t> active) const {
        // The clues are tried from the most exact to the least. nginx ends a configuration error
        // with the file and line, so " in SCRATCH/nginx.conf:12" leads to lines[11].
        const std::string in = " in " + scratch.path + "/nginx.conf:";
        if (const std::size_t at = line.find(in); at != std::string_view::npos) {
            // strtoul stops at the first character that is no digit and gives 0 when there is
            // none, which the range test below turns away.
            const std::size_t number = std::strtoul(std::string(line.substr(at + in.size())).c_str(), nullptr, 10);
            if (number >= 1 && number <= rendered.lines.size()) {
                verdict.level = rendered.lines[number - 1].level;
                verdict.property = rendered.lines[number - 1].property;
                // A line of the scratch's own has no level, so the search goes on with the other
                // clues.
                if (verdict.level) {
                    return;
                }
            }
        }
        if (const std::optional<std::string> file = quotedAfter(line, "open() ")) {
            // The paths were stored as they were written into the configuration, so a plain
            // comparison is enough.
            for (const auto& [path, owner] : rendered.files) {
                if (*file == path) {
                    verdict.level = owner.level;
                    verdict.property = owner.property;
                    return;
                }
            }
        }
        if (const std::size_t bind = line.find("bind() to "); bind != std::string_view::npos) {
            // 10 is the length of "bind() to ". From "bind() to [::1]:80 failed" this takes
            // "[::1]:80", up to the next blank.
            const std::string_view address = line.substr(bind + 10, line.find(' ', bind + 10) - bind - 10);
            // The last colon parts host from port, since an IPv6 address has colons of its own.
            const std::size_t colon = address.rfind(':');
            const std::string_view host = address.substr(0, colon);
            // When several active levels hold the same address, the first of them is named.
            for (const std::size_t at : active) {
                const LevelValues& level = levels[at];
                if (host == level.values[indexOf("bind-address-ipv4")]) {
                    verdict.level = at;
                    verdict.property = indexOf("bind-address-ipv4");
                    return;
                }
                if (host == "[" + level.values[indexOf("bind-address-ipv6")] + "]") {
                    verdict.level = at;
                    verdict.property = indexOf("bind-address-ipv6");
                    return;
                }
            }
        }
        // The message names the variable without its dollar sign, so the values are searched for
        // both spellings, $name and ${name}. The first match in level and then catalogue order is
        // taken.
        if (const std::optional<std::string> variable = quotedAfter(line, "unknown ")) {
            for (const std::size_t at : active) {
                for (std::size_t i = 0; i < levels[at].values.size(); ++i) {
                    const std::string& value = levels[at].values[i];
                    if (value.find("$" + *variable) != std::string::npos ||
                        value.find("${" + *variable + "}") != std::string::npos) {
                        verdict.level = at;
                        verdict.property = i;
                        return;
                    }
                }
            }
        }
    }

    Verdict run(std::span<const std::size_t> active) {
        Verdict verdict;
        // Measured anew for each run, so many short runs together still keep to the limit of the
        // whole.
        const milliseconds left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            verdict.failed = "it did not end within " + std::to_string(request.limit.count() / 1000) + " s";
            return verdict;
        }
        // User namespaces are asked for only when isolating without being root; the renderer then
        // adds the "user root root" line.
        RenderOptions options{scratch.path, program.modules, program.logFormats, isolate, isolate && geteuid() != 0};
        const Rendered rendered = RenderConfiguration(levels, active, options);
        const std::string configuration = scratch.path + "/nginx.conf";
        if (!writeFile(configuration, rendered.text)) {
            verdict.failed = "Unable to write the scratch configuration: " + std::string(common::DescribeError(errno));
            return verdict;
        }
        NginxRun call;
        // -t only tests, and -q drops messages that are not errors. The prefix and the -e error
        // log point into the scratch, so nginx does not open its built-in log path before it has
        // read the configuration.
        call.argv = {
            program.path, "-t", "-q", "-p", scratch.path + "/", "-c", configuration, "-e", scratch.path + "/error.log"};
        if (request.interfaces != nullptr) {
            call.ipv4 = request.interfaces->ipv4;
            call.ipv6 = request.interfaces->ipv6;
        }
        call.isolate = isolate;
        // With 40 s left a run gets 15 s; with 6 s left it gets 6 s, and the message for a timeout
        // below then names the whole limit instead.
        call.limit = std::min(left, runLimit);
        const NginxRan ran = RunNginx(call);
        ++runs;
        const std::string shown = common::QuoteText(program.path);
        // Tested first and kept apart from failed, because Confirm answers it with a second try
        // and not by giving up.
        if (ran.unisolated) {
            verdict.unisolated = true;
        } else if (!ran.started) {
            verdict.failed = "Unable to run " + shown + ": " + ran.failed;
        } else if (ran.timedOut) {
            verdict.failed =
                shown + " -t did not end within " +
                (call.limit == runLimit
                     ? std::to_string(runLimit.count() / 1000) + " s, the most one run may take"
                     : "the " + std::to_string(request.limit.count() / 1000) + " s that the confirmation may take") +
                ", and was killed";
        } else if (ran.signal != 0) {
            verdict.failed = shown + " -t was ended by signal " + std::to_string(ran.signal);
        } else if (ran.status == 0) {
            verdict.passed = true;
        } else {
            // The first line that says why: nginx's emerg, alert or crit.
            std::string_view output = ran.output;
            std::string_view said;
            while (!output.empty()) {
                const std::string_view line = output.substr(0, output.find('\n'));
                // The last line may lack a newline, and then line.size() + 1 is more than remains,
                // which remove_prefix does not allow; min prevents that.
                output.remove_prefix(std::min(output.size(), line.size() + 1));
                if (line.find("[emerg]") != std::string_view::npos || line.find("[alert]") != std::string_view::npos ||
                    line.find("[crit]") != std::string_view::npos) {
                    said = line;
                    break;
                }
            }
            if (said.empty()) {
                verdict.failed = shown + " -t failed with status " + std::to_string(ran.status) + " and no message";
            } else {
                // Drops what stands before the severity: "nginx: [emerg] unknown directive"
                // becomes "[emerg] unknown directive".
                std::string_view words = said.substr(said.find('[') == std::string_view::npos ? 0 : said.find('['));
                // The scratch name differs on each call, so the shown text gets a fixed word for
                // it. attribute below needs the unchanged line, as it compares real paths.
                verdict.says = replaced(std::string(words), scratch.path, "SCRATCH");
                attribute(verdict, said, rendered, active);
            }
        }
        return verdict;
    }

    // The level that nginx rejects among those active, by halving: the half
    // that fails holds one.
    Verdict halve(std::vector<std::size_t> active, Verdict last) {
        // The last refusal narrows the search: a half that passes is dropped, a half that fails
        // replaces the whole. With levels 0 to 4, {0, 1} passing leaves {2, 3, 4}; {2} passing
        // leaves {3, 4}; {3} failing ends with 3. Eight levels take three runs.
        while (active.size() > 1) {
            const std::vector<std::size_t> half(active.begin(), active.begin() + static_cast<long>(active.size() / 2));
            Verdict verdict = run(half);
            if (!verdict.failed.empty() || verdict.unisolated) {
                // Without a judgement neither half can be ruled out, so the search ends and the
                // caller sees why.
                return verdict;
            }
            if (!verdict.passed) {
                if (verdict.level) {
                    // The smaller configuration may draw a message that can be traced, which makes
                    // further halving needless.
                    return verdict;
                }
                active = half;
                last = std::move(verdict);
            } else {
                active.erase(active.begin(), active.begin() + static_cast<long>(half.size()));
            }
        }
        if (!active.empty()) {
            // The level comes from elimination and may not have been run alone; the message is
            // that of the latest refusal, and property stays empty.
            last.level = active.front();
        }
        return last;
    }
};

}  // namespace

Confirmation Confirm(std::span<const LevelValues> levels, const ConfirmRequest& request) {
    Confirmation confirmation;
    confirmation.levels.resize(levels.size());
    // Taken before the search for nginx, so the time spent finding it comes out of the same limit.
    const Clock::time_point deadline = Clock::now() + request.limit;
    const NginxProgram program = FindNginx(request.nginx, *request.host, std::min(request.limit, milliseconds{10000}));
    confirmation.nginx = program.path;
    confirmation.version = program.version;
    if (!program.failed.empty()) {
        confirmation.failed = program.failed;
        return confirmation;
    }
    // Lives until Confirm returns, so the directory is removed on each way out from here. The
    // Trial below refers to it and is therefore declared after it.
    const Scratch scratch;
    if (!scratch.failed.empty()) {
        confirmation.failed = scratch.failed;
        return confirmation;
    }
    Trial judge{levels, program, request, scratch, deadline};
    std::vector<std::size_t> active(levels.size());
    for (std::size_t i = 0; i < active.size(); ++i) {
        active[i] = i;
    }
    // Each turn ends the loop, drops one level or clears isolate, so it comes to an end. With
    // levels 0, 1, 2 and a fault in 1, the first run rejects 1 and the second passes {0, 2}, which
    // are both accepted.
    while (!active.empty()) {
        Verdict verdict = judge.run(active);
        // The same levels are tried again, with unix sockets. The test of judge.isolate lets this
        // happen only once.
        if (verdict.unisolated && judge.isolate) {
            // No namespace: listens on unix sockets, the addresses unjudged.
            judge.isolate = false;
            confirmation.addressesUnconfirmed = true;
            continue;
        }
        if (!verdict.failed.empty()) {
            // Rejections found so far are kept, while the levels still active end up neither
            // accepted nor rejected.
            confirmation.failed = verdict.failed;
            break;
        }
        if (verdict.passed) {
            for (const std::size_t at : active) {
                confirmation.levels[at].accepted = true;
            }
            break;
        }
        if (!verdict.level) {
            verdict = judge.halve(active, verdict);
            if (!verdict.failed.empty()) {
                confirmation.failed = verdict.failed;
                break;
            }
        }
        // Only an active level can be dropped, and without one to drop the next run would repeat
        // this one. The erase at the end of the loop relies on this test.
        if (!verdict.level || std::find(active.begin(), active.end(), *verdict.level) == active.end()) {
            confirmation.failed = "nginx rejects what no level of the configuration makes: " + verdict.says;
            break;
        }
        LevelVerdict& rejected = confirmation.levels[*verdict.level];
        rejected.rejected = true;
        // Empty when the message led only to the level's block, or when the level was found by
        // halving.
        rejected.property = verdict.property;
        rejected.says = verdict.says;
        // nginx stops at its first error, so the faults of other levels show only once this one is
        // gone.
        active.erase(std::find(active.begin(), active.end(), *verdict.level));
    }
    confirmation.runs = judge.runs;
    return confirmation;
}

}  // namespace check
