/*
 * Checks how store paths are built from text alone: cleanPath folds a path, isPathComponent
 * decides whether a name may be one level, and getPropertyPath joins root, plugin, app and
 * property. The tables pair an input with its exact result, and a loop runs each row under a trace
 * that shows the input. No file is created, so the expected values hold whatever is on disk. The
 * path tests pass the root through ZUVRA_LIB_ROOT, which must be set before the call.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

#include "common/paths.h"

namespace {

using common::internal::cleanPath;

struct CleanCase {
    const char* input;
    const char* expected;
};

TEST(CleanPath, FoldsDotsAndSlashesTextually) {
    // A ".." cancels the name before it, is dropped at the root, and is kept when a relative path
    // has nothing left to cancel. So "a/../../b/.." loses a to the first "..", keeps the second,
    // loses b to the last and ends as "..". Names such as "..." or "..b" are ordinary, and a
    // relative path folded to nothing becomes ".".
    const CleanCase cases[] = {
        {"", "."},
        {".", "."},
        {"..", ".."},
        {"/", "/"},
        {"//", "/"},
        {"/..", "/"},
        {"/../..", "/"},
        {"/../a", "/a"},
        {"/srv/lib", "/srv/lib"},
        {"/srv/lib/", "/srv/lib"},
        {"/srv/lib//", "/srv/lib"},
        {"//srv/lib", "/srv/lib"},
        {"/srv/./lib", "/srv/lib"},
        {"/srv/x/../lib", "/srv/lib"},
        {"/srv/x/y/../../lib", "/srv/lib"},
        {"srv/lib", "srv/lib"},
        {"./srv/lib/.", "srv/lib"},
        {"a/..", "."},
        {"a/../..", ".."},
        {"../../a", "../../a"},
        {"../a/../..", "../.."},
        {"a/../../b/..", ".."},
        {"../a/b/../c", "../a/c"},
        {"abc/def/../../..", ".."},
        {"...", "..."},
        {"/a/.../b", "/a/.../b"},
        {"/a/..b/c", "/a/..b/c"},
        {" /x", " /x"},
        {"a/b", "a/b"},
        {"./a", "a"},
        {"a/.", "a"},
        {"a/./b", "a/b"},
        {".a/b.", ".a/b."},
        {"/.a/..b/c..", "/.a/..b/c.."},
        {"/a/b/..", "/a"},
        {"/a//b", "/a/b"},
        {"a/", "a"},
        {"x", "x"},
        {"/srv/lib/config/nginx//hsts", "/srv/lib/config/nginx/hsts"},
        {"/srv/lib/config/nginx/--global/hsts", "/srv/lib/config/nginx/--global/hsts"},
    };
    for (const CleanCase& c : cases) {
        SCOPED_TRACE(std::string("input [") + c.input + "]");
        EXPECT_EQ(cleanPath(c.input), c.expected);
        EXPECT_EQ(cleanPath(cleanPath(c.input)), c.expected) << "a second pass must change nothing";
    }
}

TEST(IsPathComponent, RefusesWhatCouldLeaveTheDirectory) {
    using common::internal::isPathComponent;
    // The empty name passes: as an app it adds no level, as the path table below shows.
    EXPECT_TRUE(isPathComponent(""));
    EXPECT_TRUE(isPathComponent("web"));
    EXPECT_TRUE(isPathComponent("--global"));
    EXPECT_TRUE(isPathComponent("..."));
    EXPECT_TRUE(isPathComponent(".hidden"));
    EXPECT_TRUE(isPathComponent("a b\n%s"));
    EXPECT_FALSE(isPathComponent("."));
    EXPECT_FALSE(isPathComponent(".."));
    EXPECT_FALSE(isPathComponent("a/b"));
    EXPECT_FALSE(isPathComponent("/"));
    EXPECT_FALSE(isPathComponent("web/"));
    // The explicit length keeps the NUL and the b; built from the literal alone, the string would
    // end at "we".
    EXPECT_FALSE(isPathComponent(std::string("we\0b", 4)));
}

struct PathCase {
    const char* root;
    const char* app;
    const char* expected;
};

TEST(GetPropertyPath, JoinsRootConfigPluginAppAndProperty) {
    // The root is folded along with the rest, so "." vanishes from the front while " " stays a
    // real directory name.
    const PathCase cases[] = {
        {"/srv/lib", "myapp", "/srv/lib/config/nginx/myapp/hsts"},
        {"/srv/lib/", "myapp", "/srv/lib/config/nginx/myapp/hsts"},
        {"/srv/lib//", "myapp", "/srv/lib/config/nginx/myapp/hsts"},
        {"//srv/lib", "myapp", "/srv/lib/config/nginx/myapp/hsts"},
        {"/srv/./lib", "myapp", "/srv/lib/config/nginx/myapp/hsts"},
        {"/srv/x/../lib", "myapp", "/srv/lib/config/nginx/myapp/hsts"},
        {"/", "myapp", "/config/nginx/myapp/hsts"},
        {"/..", "myapp", "/config/nginx/myapp/hsts"},
        {"srv/lib", "myapp", "srv/lib/config/nginx/myapp/hsts"},
        {".", "myapp", "config/nginx/myapp/hsts"},
        {"..", "myapp", "../config/nginx/myapp/hsts"},
        {" ", "myapp", " /config/nginx/myapp/hsts"},
        {"/srv/lib", "--global", "/srv/lib/config/nginx/--global/hsts"},
        {"/srv/lib", "", "/srv/lib/config/nginx/hsts"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string("root [") + c.root + "] app [" + c.app + "]");
        // The root is read anew for each row, so the overwrite flag must be 1; with 0 the first
        // row's root would stay in force.
        ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", c.root, 1), 0);
        EXPECT_EQ(common::internal::getPropertyPath("nginx", c.app, "hsts"), c.expected);
    }
    ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", "/srv/lib", 1), 0);
    EXPECT_EQ(common::internal::getPluginConfigPath("nginx"), "/srv/lib/config/nginx");
    EXPECT_EQ(common::internal::getPluginAppPropertyPath("nginx", "myapp"), "/srv/lib/config/nginx/myapp");
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    unsetenv("ZUVRA_LIB_ROOT");
}

}  // namespace
