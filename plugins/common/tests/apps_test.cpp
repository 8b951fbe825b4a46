/*
 * Checks which entries of a plugin's config directory ListApps returns, in what order, and that it
 * writes nothing to standard error while doing so. Each test builds a temporary tree and points
 * ZUVRA_LIB_ROOT at it; as that variable belongs to the whole process, the fixture unsets it again
 * afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture.h"
#include "common/apps.h"
#include "temp_tree.h"

namespace {

using test_support::captureFd;
using test_support::TempTree;

class ListApps : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", tree.path("lib").c_str(), 1), 0); }
    void TearDown() override { unsetenv("ZUVRA_LIB_ROOT"); }
    std::vector<std::string> list(std::string& err) const {
        std::vector<std::string> apps;
        err = captureFd(STDERR_FILENO, [&] { apps = common::ListApps("nginx"); });
        return apps;
    }

    // GoogleTest makes a new fixture object for each test, so no test sees another's entries.
    TempTree tree;
};

// Directories and links to directories, in byte order; nothing else.
TEST_F(ListApps, ListsDirectoriesInByteOrder) {
    for (const std::string app : {"web", "api", "B", "\xc3\xa9t\xc3\xa9", "-x", "--global", "a b", "a\nb", "~"}) {
        tree.directory("lib/config/nginx/" + app);
    }
    tree.file("lib/config/nginx/hsts", "a property at the plugin level");
    tree.link("lib/config/nginx/linked", tree.path("lib/config/nginx/web"));
    tree.link("lib/config/nginx/dangling", tree.path("nowhere"));
    tree.link("lib/config/nginx/to-file", tree.path("lib/config/nginx/hsts"));
    // Belongs to another plugin and must not show up in the list.
    tree.directory("lib/config/other/not-nginx");
    std::string err;
    // Bytes compare as unsigned: newline (0x0A) sorts before space (0x20), so "a\nb" precedes "a
    // b", and the name starting with 0xC3 follows "~" (0x7E).
    EXPECT_EQ(list(err), (std::vector<std::string>{"--global", "-x", "B", "a\nb", "a b", "api", "linked", "web", "~",
                                                   "\xc3\xa9t\xc3\xa9"}));
    EXPECT_EQ(err, "");
}

TEST_F(ListApps, NoConfigDirectoryMeansNoApps) {
    const struct {
        const char* name;
        void (*setup)(const TempTree&);
    } cases[] = {
        {"no library root directory", [](const TempTree&) {}},
        {"no plugin directory", [](const TempTree& t) { t.directory("lib/config"); }},
        {"a file where the plugin directory should be", [](const TempTree& t) { t.file("lib/config/nginx", "x"); }},
        {"an empty plugin directory", [](const TempTree& t) { t.directory("lib/config/nginx"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree fresh;
        // Replaces the root that SetUp chose, so that each case starts from its own tree.
        ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", fresh.path("lib").c_str(), 1), 0);
        c.setup(fresh);
        std::string err;
        EXPECT_EQ(list(err), std::vector<std::string>{});
        EXPECT_EQ(err, "");
    }
}

// Stands outside the fixture, whose SetUp would set the variable. It is unset before EXPECT_EXIT
// because the child process that runs the statement must find it missing.
TEST(ListAppsDeathTest, AnUnsetLibraryRootIsFatal) {
    unsetenv("ZUVRA_LIB_ROOT");
    EXPECT_EXIT(common::ListApps("nginx"), ::testing::ExitedWithCode(1), "^ !     ZUVRA_LIB_ROOT not set!\n$");
}

}  // namespace
