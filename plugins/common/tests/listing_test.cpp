// The store's one-pass read of a directory on a file system whose listing
// gives no file types (DT_UNKNOWN): the listing is made so here, by
// standing in for getdents64, and must read exactly as the status query
// of each name would.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture.h"
#include "common/properties.h"
#include "temp_tree.h"

namespace {

// While set, every entry listed has the type DT_UNKNOWN.
bool withoutTypes = false;

}  // namespace

// The store's listing calls this in place of the C library's, whose
// parameter names it keeps.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" ssize_t getdents64(int __fd, void* __buffer, size_t __length) {
    const long got = syscall(SYS_getdents64, __fd, __buffer, __length);
    if (got > 0 && withoutTypes) {
        for (long offset = 0; offset < got;) {
            auto* entry = reinterpret_cast<dirent64*>(static_cast<char*>(__buffer) + offset);
            entry->d_type = DT_UNKNOWN;
            offset += entry->d_reclen;
        }
    }
    return got;
}

namespace {

using test_support::captureFd;
using test_support::TempTree;

TEST(ListingWithoutTypes, ReadsAsTheStatusQueryWould) {
    TempTree tree;
    ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", tree.path("lib").c_str(), 1), 0);
    tree.file("lib/config/nginx/web/hsts", "file");
    tree.link("lib/config/nginx/web/hsts-preload", tree.path("nowhere"));
    tree.file("target", "linked");
    tree.link("lib/config/nginx/web/proxy-buffering", tree.path("target"));
    tree.directory("lib/config/nginx/web/proxy-read-timeout");
    const std::vector<std::string_view> names = {"hsts", "hsts-preload", "proxy-buffering", "proxy-read-timeout",
                                                 "x-forwarded-ssl"};
    std::vector<std::optional<std::string>> values;
    withoutTypes = true;
    common::LevelLook level{common::LevelDirectory::missing, "unset"};
    const std::string err = captureFd(STDERR_FILENO, [&] {
        level = common::PropertyReadEach("nginx", "web", names, [&](std::size_t, common::StoredValue stored) {
            values.push_back(std::move(stored.bytes));
        });
    });
    withoutTypes = false;
    unsetenv("ZUVRA_LIB_ROOT");
    EXPECT_EQ(level.directory, common::LevelDirectory::listed);
    EXPECT_EQ(level.unlisted, "");
    // A dangling link is absent, with no warning; a directory is present
    // and unreadable.
    const std::vector<std::optional<std::string>> expected = {"file", std::nullopt, "linked", "", std::nullopt};
    EXPECT_EQ(values, expected);
    EXPECT_EQ(err, " !     Unable to read nginx property web.proxy-read-timeout\n");
}

}  // namespace
