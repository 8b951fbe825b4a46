#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "errors.h"
#include "interrupted.h"
#include "quote.h"

namespace common {
namespace {

std::string failure(const OutputFile& file, int error) {
    return "Unable to write " + QuoteText(file.path) + ": " + std::string(DescribeError(error));
}

// A name beside the path's that no other file has, made into a link to the
// new file (or, without O_TMPFILE, the new file itself).
int nameTemporary(OutputFile& file, bool linking) {
    const std::size_t slash = file.path.rfind('/');
    const std::string base = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
    const std::string prefix = (file.directory == "/" ? std::string() : file.directory) + "/." + base + ".";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        file.temporary = prefix + std::to_string(getpid()) + "." + std::to_string(attempt);
        int result = 0;
        if (linking) {
            // Without CAP_DAC_READ_SEARCH, an empty path is refused: then
            // through /proc.
            result = linkat(file.fd, "", AT_FDCWD, file.temporary.c_str(), AT_EMPTY_PATH);
            if (result != 0 && errno == ENOENT) {
                const std::string proc = "/proc/self/fd/" + std::to_string(file.fd);
                result = linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, file.temporary.c_str(), AT_SYMLINK_FOLLOW);
            }
        } else {
            file.fd = RetryInterrupted(
                [&file] { return open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
            result = file.fd < 0 ? -1 : 0;
        }
        if (result == 0) {
            return 0;
        }
        if (errno != EEXIST) {
            const int error = errno;
            file.temporary.clear();
            return error;
        }
    }
    file.temporary.clear();
    return EEXIST;
}

void discard(OutputFile& file) {
    if (!file.temporary.empty()) {
        (void)unlink(file.temporary.c_str());
        file.temporary.clear();
    }
}

}  // namespace

std::string OpenOutputFile(OutputFile& file, std::string_view path) {
    file.path = std::string(path);
    const std::size_t slash = file.path.rfind('/');
    file.directory = slash == std::string::npos ? "." : slash == 0 ? "/" : file.path.substr(0, slash);
    struct stat existing {};
    if (lstat(file.path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            return "Unable to write " + QuoteText(file.path) +
                   ": it is no regular file, which alone the output replaces";
        }
        file.replaces = true;
        file.mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failure(file, errno);
    }
    // The new file's mode is what the umask gives any new file.
    file.fd =
        RetryInterrupted([&file] { return open(file.directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (file.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, removed on
        // every failure that the run sees.
        if (const int error = nameTemporary(file, false); error != 0) {
            return failure(file, error);
        }
    }
    if (file.fd < 0) {
        return failure(file, errno);
    }
    if (dup2(file.fd, STDOUT_FILENO) < 0) {
        const int error = errno;
        (void)close(file.fd);
        file.fd = -1;
        discard(file);
        return failure(file, error);
    }
    return {};
}

std::string CommitOutputFile(OutputFile& file) {
    int error = 0;
    // On disk, with the old file's mode, and named, before it takes the
    // path: the first step that fails stops the rest.
    if (fsync(file.fd) != 0 || (file.replaces && fchmod(file.fd, file.mode) != 0)) {
        error = errno;
    } else if (file.temporary.empty()) {
        error = nameTemporary(file, true);
    }
    if (error == 0 && rename(file.temporary.c_str(), file.path.c_str()) != 0) {
        error = errno;
    }
    (void)close(file.fd);
    file.fd = -1;
    if (error != 0) {
        discard(file);
        return failure(file, error);
    }
    file.temporary.clear();
    return {};
}

std::string AbandonOutputFile(OutputFile& file, int error) {
    if (file.fd >= 0) {
        (void)close(file.fd);
        file.fd = -1;
    }
    discard(file);
    return failure(file, error);
}

}  // namespace common
