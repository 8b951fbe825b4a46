// error_log and access_log: the path (a file, off, stderr, or a syslog: or
// memory: target), the levels of error_log, the format and parameters of
// access_log.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <algorithm>
#include <array>
#include <iterator>

#include "check/grammar/addresses.h"
#include "check/grammar/numbers.h"
#include "check/grammar/slips.h"
#include "check/grammar/variables.h"
#include "check/judges/families.h"
#include "common/errors.h"
#include "common/interrupted.h"

namespace check {
namespace {

// This list serves twice: as the severities that judgeSyslog takes after severity= and as the
// plain levels that judgeLevels takes. A word added here is accepted in both places, while the
// texts of the findings spell the levels out and must be changed by hand.
constexpr std::string_view logLevels[] = {"emerg", "alert", "crit", "error", "warn", "notice", "info", "debug"};
// These are read by judgeLevels alone, so severity=debug_http in a syslog target is refused.
constexpr std::string_view debugLevels[] = {"debug_core", "debug_alloc", "debug_mutex", "debug_event",
                                            "debug_http", "debug_mail",  "debug_stream"};
constexpr std::string_view facilities[] = {"kern",   "user",   "mail",   "daemon", "auth",     "intern",
                                           "lpr",    "news",   "uucp",   "clock",  "authpriv", "ftp",
                                           "ntp",    "audit",  "alert",  "cron",   "local0",   "local1",
                                           "local2", "local3", "local4", "local5", "local6",   "local7"};

// A memory: buffer holds one message and the path of the configuration
// file: 2099 bytes and that path, at least one byte and at most PATH_MAX.
// Above 1024m a log buffer depends on the host's memory.
constexpr std::uint64_t smallestMemoryLog = 2099 + 1;
// This is 6195 bytes, and smallestMemoryLog is 2100. judgeMemory writes both numbers out in its
// messages, so a change here needs a change there too.
constexpr std::uint64_t safeMemoryLog = 2099 + 4096;
// The shift makes 1073741824 bytes, which is 1024m. Both judgeMemory and the buffer= of access_log
// compare with ">", so a buffer of exactly 1024m gets no finding.
constexpr std::uint64_t largeLogBuffer = std::uint64_t{1024} << 20U;

// Linux's limit on one name in a path.
constexpr std::size_t longestName = 255;

// Taking the array by reference lets the compiler deduce its size, so the lists above can grow
// without a count to keep in step. The comparison is exact, case included.
template <std::size_t size>
bool among(const std::string_view (&list)[size], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// The ranges are spelled out because isalnum depends on the locale and is undefined for a negative
// char, which a byte above 127 can be.
bool isTagCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_'; }

// Building on the tag's characters lets the underscore through in host names as well.
bool isHostNameCharacter(char c) { return isTagCharacter(c) || c == '-' || c == '.'; }

// Errors added here carry no fix. The severity= case of judgeSyslog calls Add itself because it
// can offer one.
void syslogError(const std::string& target, const std::string& why, Findings& findings) {
    Add(findings, Rule::syslogTarget, Shown(target) + ": " + why);
}

// The host of a syslog server=, with its port; false after an error.
bool judgeSyslogServer(const std::string& target, std::string_view server, Findings& findings) {
    // unix: in any case; the path must fit a socket address with its NUL.
    if (LowerCase(server.substr(0, 5)) == "unix:") {
        // The socket path keeps its own case, since only the five bytes of the prefix were
        // compared in lower case. This branch has to come before the search for "/" below, which
        // would refuse every absolute socket path.
        const std::string_view path = server.substr(5);
        if (path.empty()) {
            syslogError(target, "server=unix: names no socket (nginx: no path in the unix domain socket)", findings);
            return false;
        }
        // On Linux sun_path has 108 bytes, so a path of 107 bytes passes and one of 108 is
        // refused, as its closing NUL would not fit.
        if (path.size() >= sizeof(sockaddr_un::sun_path)) {
            syslogError(target,
                        "the socket path of server=unix: is " + std::to_string(path.size()) +
                            " bytes, and a socket address holds at most " +
                            std::to_string(sizeof(sockaddr_un::sun_path) - 1) +
                            " (nginx: too long path in the unix domain socket)",
                        findings);
            return false;
        }
        return true;
    }
    // nginx reads what follows a "/" as a path, which a syslog server has
    // none of.
    if (server.find('/') != std::string_view::npos) {
        syslogError(
            target,
            "server= holds a \"/\", and a syslog server is a host and a port (nginx: invalid host in syslog server)",
            findings);
        return false;
    }
    std::string_view host = server;
    // Unset means that no colon introduced a port, and the range check is skipped. "host:" sets it
    // to an empty text, which is still handed to ParseNumber.
    std::optional<std::string_view> port;
    const bool bracketed = server.starts_with('[');
    if (bracketed) {
        const std::size_t close = server.find(']');
        if (close == std::string_view::npos) {
            syslogError(target, "the IPv6 address of server= is not closed by \"]\" (nginx: invalid host)", findings);
            return false;
        }
        // For "[::1]:514" the bracket closes at index 4, so the host is the three bytes "::1", the
        // rest is ":514" and the port becomes "514".
        host = server.substr(1, close - 1);
        const std::string_view rest = server.substr(close + 1);
        // After the bracket nothing or a colon may follow: "[::1]514" stops here instead of losing
        // its last three digits silently.
        if (!rest.empty() && !rest.starts_with(':')) {
            syslogError(target, "server= goes on after \"]\" (nginx: invalid host)", findings);
            return false;
        }
        if (!rest.empty()) {
            port = rest.substr(1);
        }
        if (!ReadIPv6(host)) {
            syslogError(target,
                        "server= holds no IPv6 address in its brackets (nginx: invalid IPv6 address in syslog server)",
                        findings);
            return false;
        }
    } else if (const std::size_t colon = server.find(':'); colon != std::string_view::npos) {
        // The cut is at the first colon, so an IPv6 address without brackets does not survive it:
        // "::1" gives an empty host and ":1" as its port.
        host = server.substr(0, colon);
        port = server.substr(colon + 1);
    }
    if (port) {
        // 65535 is the upper bound handed to ParseNumber; zero is within that bound and has to be
        // refused separately.
        const std::optional<std::uint64_t> number = ParseNumber(*port, 65535);
        if (!number || *number == 0) {
            syslogError(target,
                        "the port of server= is not a number from 1 to 65535 (nginx: invalid port in syslog server)",
                        findings);
            return false;
        }
    }
    // This must come before the tests below, because an empty host would pass them: a search for a
    // byte other than digits and dots finds none in it, and all_of is true for an empty range.
    if (host.empty()) {
        syslogError(target, "server= names no host (nginx: no host in syslog server)", findings);
        return false;
    }
    // ReadIPv6 has already accepted this host. Its colons would fail the host name test further
    // down, so it must leave here.
    if (bracketed) {
        return true;
    }
    const bool numeric = host.find_first_not_of("0123456789.") == std::string_view::npos;
    if (numeric) {
        in_addr parsed{};
        if (!ReadIPv4(host) && inet_aton(std::string(host).c_str(), &parsed) == 0) {
            syslogError(target,
                        "server= is digits and dots but no IPv4 address, and no host name either (nginx: "
                        "host not found in syslog server)",
                        findings);
            return false;
        }
        return true;
    }
    if (!std::all_of(host.begin(), host.end(), isHostNameCharacter)) {
        syslogError(target, "server= names no host (nginx: invalid host)", findings);
        return false;
    }
    in_addr parsed{};
    // A host with letters can still be a numeric address, since inet_aton reads hexadecimal parts
    // such as 0x7f.1. Such a host needs no lookup, so it gets no finding.
    if (inet_aton(std::string(host).c_str(), &parsed) == 0) {
        Add(findings, Rule::syslogHostName,
            Shown(target) +
                ": server= is a host name, which nginx resolves when it starts, so it depends on this "
                "host");
        // back() is the finding added just above, so nothing may be added to findings between the
        // two statements.
        findings.back().named = host;
    }
    // A host name is reported but is no error: the caller gets true and goes on with the
    // parameters that follow.
    return true;
}

// "syslog:" and its comma list of parameters.
void judgeSyslog(const std::string& target, Findings& findings) {
    // The target must start with "syslog:", seven bytes, which both callers check first. With
    // nothing after it, the first parameter is empty and is refused below as unknown.
    std::string_view rest = std::string_view(target).substr(7);
    bool server = false;
    bool facility = false;
    bool severity = false;
    bool tag = false;
    // Marks a parameter as seen, or reports it and returns false when it was seen before.
    // nohostname does not go through here, so it may be repeated.
    const auto once = [&](bool& seen, std::string_view name) {
        if (seen) {
            syslogError(target, Join({"\"", name, "\" is given twice (nginx: duplicate syslog \"", name, "\")"}),
                        findings);
            return false;
        }
        seen = true;
        return true;
    };
    // Each turn judges the text up to the next comma, and the first error ends the whole function,
    // so a target gets at most one error. A trailing comma leaves an empty parameter for the last
    // turn, which is refused as unknown.
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view parameter = rest.substr(0, comma);
        if (parameter.starts_with("server=")) {
            // The order of the two calls matters: a second server= is reported as a duplicate and
            // its host is not judged. The || keeps the second call from running then.
            if (!once(server, "server") || !judgeSyslogServer(target, parameter.substr(7), findings)) {
                return;
            }
        } else if (parameter.starts_with("facility=")) {
            if (!once(facility, "facility")) {
                return;
            }
            if (!among(facilities, parameter.substr(9))) {
                syslogError(target,
                            "facility=" + std::string(parameter.substr(9)) +
                                " is not a facility of syslog: kern, user, mail, daemon, auth, intern, lpr, news, "
                                "uucp, clock, authpriv, ftp, ntp, audit, alert, cron or local0 to local7 (nginx: "
                                "unknown syslog facility)",
                            findings);
                return;
            }
        } else if (parameter.starts_with("severity=")) {
            if (!once(severity, "severity")) {
                return;
            }
            if (!among(logLevels, parameter.substr(9))) {
                // The target with nginx's word for the level: the callers
                // make a fix of the whole value of it.
                const std::optional<std::string> meant = LevelMeant(parameter.substr(9));
                // The subtraction works because parameter is a view into target's own bytes; with
                // a copy it would mean nothing. In "syslog:server=a,severity=warning" the
                // parameter starts at 16, so a fix keeps the first 16 bytes, writes severity= with
                // the level meant and adds whatever came after the parameter.
                const std::size_t at = static_cast<std::size_t>(parameter.data() - target.data());
                Add(findings, Rule::syslogTarget,
                    Shown(target) + ": severity=" + std::string(parameter.substr(9)) +
                        " is not one of nginx's levels: emerg, alert, crit, error, warn, notice, info or debug "
                        "(nginx: unknown syslog severity)",
                    meant
                        ? std::optional<std::string>(Join({std::string_view(target).substr(0, at), "severity=", *meant,
                                                           std::string_view(target).substr(at + parameter.size())}))
                        : std::nullopt);
                return;
            }
        } else if (parameter.starts_with("tag=")) {
            if (!once(tag, "tag")) {
                return;
            }
            const std::string_view name = parameter.substr(4);
            // A tag of 32 characters passes and one of 33 does not; an empty one meets both
            // conditions. A tag that is both too long and holds a wrong character gets the message
            // about its length.
            if (!std::all_of(name.begin(), name.end(), isTagCharacter) || name.size() > 32) {
                syslogError(target,
                            name.size() > 32 ? "tag= takes at most 32 letters, digits and underscores (nginx: syslog "
                                               "tag length exceeds 32)"
                                             : "tag= takes at most 32 letters, digits and underscores (nginx: syslog "
                                               "\"tag\" only allows alphanumeric characters and underscore)",
                            findings);
                return;
            }
        } else if (parameter != "nohostname") {
            syslogError(target,
                        "nginx knows no syslog parameter " + Shown(parameter) +
                            ": server=, facility=, severity=, tag= and nohostname (nginx: unknown syslog "
                            "parameter)",
                        findings);
            return;
        }
        // With no comma left, the parameter just judged was the last. Leaving here also keeps npos
        // + 1, which wraps to 0, from starting the same text over.
        if (comma == std::string_view::npos) {
            break;
        }
        rest = rest.substr(comma + 1);
    }
    // Reached only when every parameter given was accepted, so a missing server= is not reported
    // on top of another error.
    if (!server) {
        syslogError(target, "no server= is given (nginx: no syslog server specified)", findings);
    }
}

void judgeMemory(const std::string& target, Findings& findings) {
    const std::string_view size = std::string_view(target).substr(7);
    const std::optional<std::uint64_t> bytes = ParseSize(size, false);
    // The tests go upwards, and each relies on the one before. Below 2100 bytes, or with no
    // readable size, nginx refuses the target; from 2100 to 6194 it depends on the host, as for
    // memory:4k with 4096 bytes; memory:8k, with 8192, gets no finding.
    if (!bytes || *bytes < smallestMemoryLog) {
        Add(findings, Rule::memoryTarget,
            Shown(target) +
                ": the memory buffer must be a size of at least 2100 bytes, digits then k or m (nginx: "
                "invalid buffer size)");
    } else if (*bytes < safeMemoryLog) {
        Add(findings, Rule::smallMemoryLog,
            Shown(target) +
                ": nginx takes a memory buffer of 2099 bytes and the length of the configuration file's "
                "path, at least: below 6195 bytes that depends on where the host keeps it");
    } else if (*bytes > largeLogBuffer) {
        Add(findings, Rule::largeLogBuffer,
            Shown(target) +
                " asks for a buffer above 1024m, which nginx allocates when it starts: that depends on "
                "the host's memory");
    }
}

// How a directive reads a "$" in its path.
enum class Dollar {
    variable,  // access_log: a variable, filled per request
    text,      // error_log: a byte of the file's name
};

// A path of a log file: what nginx cannot open anywhere, and what depends on
// this host.
void judgeLogFile(std::string_view path, Dollar dollar, const Context& context, Findings& findings) {
    if (path == "syslog") {
        // Returning after this finding keeps the same word from being reported again below as a
        // relative path.
        Add(findings, Rule::syslogFileName,
            "\"syslog\" is a file named syslog in nginx's prefix, not the system log: to log to syslog, write "
            "syslog:server=ADDRESS (such as syslog:server=unix:/dev/log)");
        return;
    }
    // "/." and "/.." (or the path "." or "..") name a directory on every
    // host, as a trailing "/" does.
    const std::string_view last = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    // For "/var/log/" the last part is empty, so the trailing slash needs its own test.
    // "/var/log/.." gives ".." and is caught by the comparison; a name such as "..log" is not.
    if (path.ends_with('/') || last == "." || last == "..") {
        // What the open says depends on what the path's directories are
        // on the host: a directory there, or a look that fails first.
        std::string reason = " (nginx: Is a directory)";
        // The word struct is needed, since POSIX gives the name stat to both a type and a
        // function.
        struct stat status {};
        // The text set above stays when the host may not be looked at, when the path is relative,
        // or when the look succeeds. For "/missing/.." the look fails, and that error is quoted
        // instead. errno must be read before another call can change it.
        if (context.lookAtDirectories && path.starts_with('/') &&
            common::RetryInterrupted([&] { return stat(std::string(path).c_str(), &status); }) != 0) {
            reason = Join({" (nginx: ", common::DescribeError(errno), ")"});
        }
        // The message quotes the ending that was found: "/" for "logs/", "/.." for "logs/.." and
        // ".." for the path ".." itself, which has no slash to show.
        Add(findings, Rule::logPathDirectory,
            Shown(path) + " ends in " +
                Shown(path.ends_with('/')         ? std::string("/")
                      : path.size() > last.size() ? Join({"/", last})
                                                  : std::string(last)) +
                ", which names a directory: nginx cannot open it as a log" + reason);
        return;
    }
    for (std::size_t start = 0; start < path.size();) {
        // min turns npos into the path's length, so the last name is measured too, and start then
        // moves past the end and ends the loop. For "/var/log" the lengths are 0, 3 and 3. A name
        // of 255 bytes passes and one of 256 is reported.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash - start > longestName) {
            Add(findings, Rule::fileNameTooLong,
                Shown(path) + " holds a name of " + std::to_string(slash - start) +
                    " bytes, and Linux takes at most 255 (nginx: File name too long)");
            return;
        }
        start = slash + 1;
    }
    // The descriptors' directories hold a number per open descriptor and
    // nothing else, on every Linux host.
    for (const std::string_view descriptors : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        // A path with variables is skipped for access_log, since its text is not yet the name that
        // will be opened. For error_log the "$" is a plain byte and fails the test for digits
        // below.
        if (!path.starts_with(descriptors) ||
            (dollar == Dollar::variable && path.find('$') != std::string_view::npos)) {
            continue;
        }
        // "/dev/fd/2" leaves "2" and passes, as "0" does. "02" is refused for its zero. "2/x" has
        // its first other byte at index 1, and as that is a "/" after a number, the message says
        // "Not a directory" rather than "No such file or directory".
        const std::string_view name = path.substr(descriptors.size());
        const std::size_t notDigit = name.find_first_not_of("0123456789");
        // A number as the kernel writes it: no leading zero.
        if (name.empty() || notDigit != std::string_view::npos || (name.size() > 1 && name[0] == '0')) {
            // Below a number, the descriptor's file is no directory.
            const bool below = notDigit > 0 && notDigit != std::string_view::npos && name[notDigit] == '/';
            Add(findings, Rule::noSuchDescriptor,
                Shown(path) + " names no descriptor: " + Shown(descriptors) +
                    " holds the number of each open descriptor and nothing else (nginx: " +
                    (below ? "Not a directory" : "No such file or directory") + ")");
            return;
        }
    }
    // The checks above hold on every host, apart from the error text quoted for a directory; those
    // below are about this one. A new check that depends on the host belongs after this line, so
    // that it stays off for defaults and where looking is not allowed.
    if (!context.lookAtDirectories || context.isDefault) {
        return;
    }
    if (!path.starts_with('/')) {
        Add(findings, Rule::logPathOnHost,
            Shown(path) +
                " is relative: nginx reads it from its prefix, which depends on how nginx was built and "
                "started");
        return;
    }
    // The path starts with "/", so rfind finds one. For "/var/log/a.log" it is at 8 and the
    // directory is "/var/log"; for "/a.log" it is at 0, and max keeps the one byte "/" instead of
    // an empty name.
    const std::string directory(path.substr(0, std::max<std::size_t>(path.rfind('/'), 1)));
    struct stat status {};
    // A path with variables is opened per request; one without is opened
    // when nginx starts, "$" and all.
    const bool literal = dollar == Dollar::text;
    // For access_log, "/logs/$host/a.log" is not looked up because its directory varies, while
    // "/logs/$host.log" still has the fixed directory "/logs" to check.
    if (literal || directory.find('$') == std::string::npos) {
        const bool looked = common::RetryInterrupted([&] { return stat(directory.c_str(), &status); }) == 0;
        // A failure that does not mean absence leaves open whether the directory is there, so the
        // finding says that it could not be looked at instead of calling it missing.
        if (!looked && !common::IsAbsence(errno)) {
            Add(findings, Rule::logPathOnHost,
                Shown(path) + " lies in " + Shown(directory) + ", which could not be looked at on this host (" +
                    std::string(common::DescribeError(errno)) +
                    "): nginx stops when it opens the log here if it is no directory");
            return;
        }
        // The order of the tests matters: status is filled in only when the look succeeded, so
        // st_mode may not be read before that is known.
        if (!looked || !S_ISDIR(status.st_mode)) {
            Add(findings, Rule::logPathOnHost,
                Shown(path) + " lies in " + Shown(directory) +
                    ", which is no directory on this host: nginx stops when it opens the log here");
            return;
        }
    }
    const std::string file(path);
    // A failed look is no finding here: the directory was judged above, and a log file that does
    // not exist yet is ordinary.
    if ((literal || file.find('$') == std::string::npos) &&
        common::RetryInterrupted([&] { return stat(file.c_str(), &status); }) == 0 && S_ISDIR(status.st_mode)) {
        Add(findings, Rule::logPathOnHost,
            Shown(path) +
                " is a directory on this host: nginx stops when it opens the log here (nginx: Is a "
                "directory)");
    }
}

// The value with its word at index put in place of the one written, where
// the value is plain words that blanks part (no quote, no escape).
std::optional<std::string> withWord(std::string_view value, const std::vector<std::string>& words, std::size_t index,
                                    const std::optional<std::string>& meant) {
    // The value is rebuilt from its words with single blanks between them, which would drop quotes
    // and escapes, so a value that holds one gets no fix. Nor does one whose word is already the
    // one meant, since the fix would change nothing.
    if (!meant || *meant == words[index] || value.find_first_of("\"'\\") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string fixed;
    // With "e.log  warning", index 1 and "warn" as the word meant, the result is "e.log warn": the
    // two blanks become one.
    for (std::size_t i = 0; i < words.size(); ++i) {
        fixed += Join({i == 0 ? "" : " ", i == index ? std::string_view(*meant) : std::string_view(words[i])});
    }
    return fixed;
}

// A fix of the target (the first word) made a fix of the whole value.
void targetFixesToValue(Findings& findings, std::size_t from, std::string_view value,
                        const std::vector<std::string>& words) {
    // from is the number of findings before the target was judged. Earlier ones, such as those of
    // judgeLevels, already carry a fix of the whole value, and putting that in place of the first
    // word would repeat the levels.
    for (std::size_t i = from; i < findings.size(); ++i) {
        if (findings[i].fix) {
            // The old fix is read in full before the new one is assigned, so using it on both
            // sides is sound. The result is empty for a value with quotes, which drops the fix but
            // keeps the finding.
            findings[i].fix = withWord(value, words, 0, findings[i].fix);
        }
    }
}

// nginx reads the levels of error_log one by one: one of its levels, or
// debug_ levels (each any number of times), and never both.
void judgeLevels(std::string_view value, const std::vector<std::string>& words, Findings& findings) {
    bool level = false;
    bool debug = false;
    // Word 0 is the target, so the levels start at 1; a target alone passes with no level.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string why;
        if (among(logLevels, word)) {
            // "warn error" and "debug_http error" both end here as duplicates. In the other order,
            // "error debug_http" fails the next condition, because a level was seen, and is called
            // invalid. "debug_http debug_mail" passes.
            if (level || debug) {
                why = "\"duplicate log level\"";
            }
            level = true;
        } else if (among(debugLevels, word) && !level) {
            debug = true;
        } else {
            why = "\"invalid log level\"";
        }
        if (!why.empty()) {
            // A level meant is a fix only where the levels after it hold too.
            std::optional<std::string> fix = withWord(value, words, i, LevelMeant(word));
            if (fix) {
                // The corrected words are judged again into a list of their own, so that trial
                // leaves no findings behind. If "warning" is read as "warn", then "e.log warning
                // error" becomes "e.log warn error", which is still refused as a duplicate, and no
                // fix is offered.
                std::vector<std::string> fixed = words;
                // Reading the result without a test is allowed here: withWord gives a fix only
                // when LevelMeant gave a word.
                fixed[i] = *LevelMeant(word);
                Findings again;
                judgeLevels(*fix, fixed, again);
                if (!again.empty()) {
                    fix.reset();
                }
            }
            Add(findings, Rule::logLevel,
                Shown(value) + ": nginx reads " + Shown(word) + " as a log level and refuses it (nginx: " + why +
                    "); a level is one of debug, info, notice, warn, error, crit, alert and emerg, or debug_ "
                    "levels only",
                fix);
            return;
        }
    }
}

// This must name the same parameters as the branches of judgeAccessLogParameters.
// JudgeAccessLogFormat uses it to notice that the first word is a parameter where the format's
// name belongs.
bool isAccessLogParameter(std::string_view word) {
    return word == "gzip" || word.starts_with("gzip=") || word.starts_with("buffer=") || word.starts_with("flush=") ||
           word.starts_with("if=");
}

// The parameters of access_log after its format, in nginx's order; false
// after an error.
bool judgeAccessLogParameters(std::string_view value, const std::vector<std::string>& words, Findings& findings) {
    // These two are compared after the loop because the parameters may come in any order:
    // "combined flush=5s gzip" is accepted.
    bool buffered = false;
    bool flush = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        std::string why;
        // The parameter as meant, where its size or time is written with a
        // unit that people use and nginx does not read ("buffer=64KB").
        std::optional<std::string> meant;
        if (word == "gzip" || word.starts_with("gzip=")) {
            // The word "gzip" has four bytes, and substr(5) would throw on it. min starts at 4
            // instead, which gives an empty text whose result the next condition ignores.
            const std::optional<std::uint64_t> level =
                ParseNumber(word.substr(std::min<std::size_t>(5, word.size())), 9);
            if (word != "gzip" && (!level || *level == 0)) {
                why = "gzip= takes a compression level from 1 to 9 (nginx: invalid compression level)";
            }
            buffered = true;
        } else if (word.starts_with("buffer=")) {
            const std::optional<std::uint64_t> size = ParseSize(word.substr(7), false);
            // An unreadable size or zero is an error and sets why. A size above 1024m is only
            // noted, so the loop goes on to the next parameter.
            if (!size || *size == 0) {
                why = "buffer= takes a size above zero, digits then k or m (nginx: invalid buffer size)";
                if (const std::optional<std::string> fixed = SizeMeant(word.substr(7), false)) {
                    meant = "buffer=" + *fixed;
                }
            } else if (*size > largeLogBuffer) {
                Add(findings, Rule::largeLogBuffer,
                    Shown(word) +
                        " asks for a buffer above 1024m, which nginx allocates when it reads the "
                        "configuration: that depends on the host's memory");
            }
            buffered = true;
        } else if (word.starts_with("flush=")) {
            const std::optional<std::uint64_t> time = ParseTime(word.substr(6));
            if (!time || *time == 0) {
                why = "flush= takes a time above zero, such as 5s (nginx: invalid flush time)";
                if (const std::optional<std::string> fixed = TimeMeant(word.substr(6))) {
                    meant = "flush=" + *fixed;
                }
            }
            flush = true;
        } else if (word.starts_with("if=")) {
            // JudgeVariables adds to the shared list, so the count taken first marks where its
            // findings begin. One of Rule::variableSyntax ends the judging; others stay in the
            // list and the loop goes on.
            const std::size_t before = findings.size();
            (void)JudgeVariables(word.substr(3), findings);
            if (std::any_of(findings.begin() + static_cast<std::ptrdiff_t>(before), findings.end(),
                            [](const Finding& finding) { return finding.rule == Rule::variableSyntax; })) {
                return false;
            }
        } else {
            why = "it is no parameter of access_log: buffer=, flush=, gzip and if= (nginx: invalid parameter)";
        }
        if (!why.empty()) {
            // When meant is unset, withWord gives no fix and the finding stands without one.
            Add(findings, Rule::accessLogParameter, Shown(value) + ": " + Shown(word) + ": " + why,
                withWord(value, words, i, meant));
            return false;
        }
    }
    if (flush && !buffered) {
        Add(findings, Rule::flushWithoutBuffer,
            Shown(value) + " gives flush= without buffer= or gzip (nginx: no buffer is defined for access_log)");
        return false;
    }
    return true;
}

}  // namespace

void JudgeErrorLog(const nginx_vhosts::Property& property, std::string_view value, const Context& context,
                   Findings& findings) {
    const Arguments arguments = ReadArguments(value);
    if (BrokeOut(value, arguments, findings)) {
        return;
    }
    // This has to come before words[0] is read below. BareWords is called for its findings alone,
    // and its result is dropped.
    if (arguments.count == 0) {
        (void)BareWords(property.placement, value, 1, findings);
        return;
    }
    const std::vector<std::string>& words = arguments.words;
    // Levels are judged whatever the target is, so one value can get a finding for each. They come
    // before the count taken in the syslog branch, which keeps their fixes out of
    // targetFixesToValue.
    judgeLevels(value, words, findings);
    const std::string& target = words[0];
    if (target == "off") {
        Add(findings, Rule::errorLogOff,
            "error_log off does not turn the error log off: nginx writes errors to a file named \"off\"");
    } else if (target.starts_with("syslog:")) {
        const std::size_t before = findings.size();
        judgeSyslog(target, findings);
        targetFixesToValue(findings, before, value, words);
    } else if (target.starts_with("memory:")) {
        judgeMemory(target, findings);
    } else if (target != "stderr") {
        if (target.find('$') != std::string::npos) {
            // Without a "/" rfind gives npos, and adding 1 wraps to 0, so the whole target is the
            // name. "logs/$host.log" gives "$host.log".
            const std::string_view name = std::string_view(target).substr(target.rfind('/') + 1);
            Add(findings, Rule::errorLogVariables,
                Shown(target) + ": error_log takes no variables, so nginx writes to the file of that very name" +
                    (name.find('$') != std::string_view::npos ? " (" + Shown(name) + ")" : std::string()) +
                    ", for every request of every host, or stops when its directory is not there (access_log "
                    "takes variables; error_log does not)");
        }
        // This runs after the finding about variables as well, so a target with a "$" is still
        // judged as the path of a file.
        judgeLogFile(target, Dollar::text, context, findings);
    }
}

std::optional<std::string> AccessLogPathWord(std::string_view path) {
    // Left without const so that the word can be moved out at the end instead of copied.
    Arguments arguments = ReadArguments(path);
    // The count is tested before words[0] is read, so an empty value gives nullopt, as do several
    // words, a value that breaks out and the word off.
    if (arguments.breakout != Breakout::none || arguments.tooLong || arguments.count != 1 ||
        arguments.words[0] == "off") {
        return std::nullopt;
    }
    return std::move(arguments.words[0]);
}

bool AccessLogToSyslog(std::string_view path) { return path.starts_with("syslog:"); }

bool AccessLogPathHasVariables(std::string_view path) { return path.find('$') != std::string_view::npos; }

bool AccessLogBuffered(std::string_view format) {
    const Arguments arguments = ReadArguments(format);
    // The first word is the format's name and is passed over: "gzip" alone gives false, "combined
    // gzip" true. min keeps the start from going past the end when there are no words.
    return std::any_of(
        arguments.words.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(arguments.words.size())),
        arguments.words.end(), [](std::string_view word) {
            return word == "gzip" || word.starts_with("gzip=") || word.starts_with("buffer=");
        });
}

void JudgeAccessLogPath(const nginx_vhosts::Property& property, std::string_view value, const Context& context,
                        Findings& findings) {
    const std::optional<std::vector<std::string>> words = BareWords(property.placement, value, 1, findings);
    if (!words || (*words)[0] == "off") {
        return;
    }
    const std::string& path = (*words)[0];
    // A syslog target leaves before the variables are judged, so a "$" in it is left to
    // judgeSyslog.
    if (AccessLogToSyslog(path)) {
        const std::size_t before = findings.size();
        judgeSyslog(path, findings);
        targetFixesToValue(findings, before, value, *words);
        return;
    }
    const std::size_t before = findings.size();
    (void)JudgeVariables(path, findings);
    // After a syntax error in a variable the path is not judged as a file; other findings about
    // variables do not stop that.
    if (std::any_of(findings.begin() + static_cast<std::ptrdiff_t>(before), findings.end(),
                    [](const Finding& finding) { return finding.rule == Rule::variableSyntax; })) {
        return;
    }
    judgeLogFile(path, Dollar::variable, context, findings);
}

void JudgeAccessLogFormat(std::string_view value, const Context& context, Findings& findings) {
    if (value.empty()) {
        return;  // left out: the default, combined
    }
    const Arguments path = ReadArguments(context.accessLogPath);
    // The count is tested before words[0], which a path of blanks would not have.
    if (path.breakout == Breakout::none && path.count == 1 && path.words[0] == "off") {
        return;  // left out after off
    }
    const Arguments arguments = ReadArguments(value);
    if (BrokeOut(value, arguments, findings)) {
        return;
    }
    const std::vector<std::string>& words = arguments.words;
    // Blanks only (a carriage return from a file saved with CR LF, say):
    // nginx finds no format after the path and logs as with none.
    if (arguments.count == 0) {
        return;
    }
    // There is a first word here, but it can be empty when it was written as a pair of quotes.
    if (words[0].empty()) {
        Add(findings, Rule::noFormatName, Shown(value) + " names no format (leave it empty for the default, combined)");
        return;
    }
    // A parameter of access_log first: the format's name is missing, and
    // nginx takes the parameter for it.
    if (isAccessLogParameter(words[0]) && !arguments.quoted[0]) {
        // The fix puts nginx's own format in front: "buffer=32k" becomes "combined buffer=32k". A
        // quoted first word does not come here and is judged below as a format's name.
        Add(findings, Rule::noFormatName,
            Shown(value) + " names no format: nginx reads its first word, the parameter " + Shown(words[0]) +
                ", as the format's name (nginx: unknown log format " + Shown(words[0]) +
                "); the format comes first, and nginx's own is combined",
            Join({"combined ", value}));
        return;
    }
    // An error in the parameters ends the judging, so the format's name is looked at only when
    // they hold.
    if (!judgeAccessLogParameters(value, words, findings)) {
        return;
    }
    // The comparison ignores case, so "Combined" counts as nginx's own format too.
    if (LowerCase(words[0]) != "combined") {
        Add(findings, Rule::unknownLogFormat,
            "log format " + Shown(words[0]) +
                " is not nginx's own: nginx defines only \"combined\", so the host's configuration must define it "
                "with log_format");
        findings.back().named = words[0];
    }
}

}  // namespace check
