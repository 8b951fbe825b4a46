// A scratch directory tree for tests, removed again when it goes out of scope.
#pragma once

#include <sys/types.h>
#include <string>

namespace test_support {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Absolute path of the tree's root (searchable by every user).
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Each creates missing parent directories (mode 0755) on the way.
    void file(const std::string& relative, const std::string& content, mode_t mode = 0644) const;
    void directory(const std::string& relative, mode_t mode = 0755) const;
    void link(const std::string& relative, const std::string& target) const;
    void chmod(const std::string& relative, mode_t mode) const;

private:
    std::string root_;
};

// The path of a property file in a library root.
std::string propertyFile(const std::string& app, const std::string& property);

}  // namespace test_support
