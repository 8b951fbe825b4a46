/*
 * Builds a scratch tree under a fresh temporary directory and deletes it on destruction. The
 * constructor fixes the root path, and the creating methods take paths relative to it, make
 * missing parents, then act on the full path. A failed step throws std::runtime_error, while the
 * destructor ignores errors.
 */
#include "temp_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test_support {
namespace {

void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

void makeParents(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    // An existing directory returns false without setting error, so error is what gets tested.
    std::filesystem::create_directories(parent, error);
    check(!error, "cannot create " + parent.string());
}

}  // namespace

TempTree::TempTree() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/inspector-test-XXXXXX";
    // mkdtemp replaces the X characters in pattern itself, so canonical below sees the real name.
    check(mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
    root_ = std::filesystem::canonical(pattern).string();
    // Tests also run the program as an unprivileged user.
    check(::chmod(root_.c_str(), 0755) == 0, "chmod of the temporary root failed");
}

TempTree::~TempTree() {
    // Give back search and write rights that a test took away, then remove.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // is_directory follows links, so the second test keeps chmod off a link's target. The
        // chmod precedes the increment that descends into the directory.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            ::chmod(it->path().c_str(), 0755);
        }
    }
    ::chmod(root_.c_str(), 0755);
    std::filesystem::remove_all(root_, error);
}

void TempTree::file(const std::string& relative, const std::string& content, mode_t mode) const {
    const std::string full = path(relative);
    makeParents(full);
    const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "cannot create " + full);
    std::size_t done = 0;
    // A short write continues from done; empty content skips the loop and leaves an empty file.
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            close(fd);
            throw std::runtime_error("cannot write " + full);
        }
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    // Unlike the mode given to open, this one is not reduced by the umask and also applies to an
    // existing file.
    chmod(relative, mode);
}

void TempTree::directory(const std::string& relative, mode_t mode) const {
    const std::string full = path(relative);
    std::error_code error;
    std::filesystem::create_directories(full, error);
    check(!error, "cannot create " + full);
    chmod(relative, mode);
}

void TempTree::link(const std::string& relative, const std::string& target) const {
    const std::string full = path(relative);
    makeParents(full);
    // The target is stored as given and need not exist.
    check(::symlink(target.c_str(), full.c_str()) == 0, "cannot link " + full);
}

void TempTree::chmod(const std::string& relative, mode_t mode) const {
    check(::chmod(path(relative).c_str(), mode) == 0, "cannot chmod " + relative);
}

std::string propertyFile(const std::string& app, const std::string& property) {
    // With property "port", an empty app gives "config/nginx/port" and "shop" gives
    // "config/nginx/shop/port".
    return app.empty() ? "config/nginx/" + property : "config/nginx/" + app + "/" + property;
}

}  // namespace test_support
