/*
 * Runs the property store against real files in temporary trees and checks both the value returned
 * and the text written to standard error. The fixture points ZUVRA_LIB_ROOT at a tree's lib
 * directory, a test lays out files, and the read calls resolve plugin, app and property under that
 * root. The cases separate three outcomes: a value that is read, an absent one that gives the
 * default silently, and an unreadable one that gives an empty value and a warning. The last tests
 * cover MustGetEnv, which ends the process when its variable is unset or empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "capture.h"
#include "common/common.h"
#include "common/properties.h"
#include "temp_tree.h"

namespace {

using test_support::captureFd;
using test_support::TempTree;

constexpr char warning[] = " !     Unable to read nginx property web.hsts\n";

// The tree is a member, so it exists before SetUp takes its path and outlives TearDown, which
// removes the variable while the tree object is still alive.
class PropertyStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", tree.path("lib").c_str(), 1), 0); }
    void TearDown() override { unsetenv("ZUVRA_LIB_ROOT"); }

    // The value and whatever was written to standard error while reading it.
    std::pair<std::string, std::string> read(const std::string& app = "web", const std::string& property = "hsts") {
        std::string value;
        const std::string err =
            captureFd(STDERR_FILENO, [&] { value = common::PropertyGetDefault("nginx", app, property, "DEFAULT"); });
        return {value, err};
    }

    TempTree tree;
};

// A true exists does not mean that the property can be read: the rows that warn have exists true
// and an empty value.
struct StoreCase {
    const char* name;
    std::function<void(const TempTree&)> setup;
    const char* value;  // of PropertyGetDefault with the default "DEFAULT"
    bool warns;
    bool exists;
};

TEST_F(PropertyStore, ReadsPresentFilesAndDefaultsAbsentOnes) {
    const std::string file = "lib/config/nginx/web/hsts";
    const StoreCase cases[] = {
        {"file with a line end", [&](const TempTree& t) { t.file(file, "abc\n"); }, "abc\n", false, true},
        {"only blanks", [&](const TempTree& t) { t.file(file, "  \t "); }, "  \t ", false, true},
        {"only a line end", [&](const TempTree& t) { t.file(file, "\n"); }, "\n", false, true},
        {"empty file", [&](const TempTree& t) { t.file(file, ""); }, "", false, true},
        {"no property file", [&](const TempTree& t) { t.directory("lib/config/nginx/web"); }, "DEFAULT", false, false},
        {"no app directory", [&](const TempTree& t) { t.directory("lib/config/nginx"); }, "DEFAULT", false, false},
        {"no plugin directory", [&](const TempTree& t) { t.directory("lib/config"); }, "DEFAULT", false, false},
        {"no library root", [](const TempTree&) {}, "DEFAULT", false, false},
        {"link to a file",
         [&](const TempTree& t) {
             t.file("elsewhere", "linked");
             t.link(file, t.path("elsewhere"));
         },
         "linked", false, true},
        {"dangling link", [&](const TempTree& t) { t.link(file, t.path("nothing")); }, "DEFAULT", false, false},
        {"link to a missing app directory", [&](const TempTree& t) { t.link("lib/config/nginx/web", t.path("gone")); },
         "DEFAULT", false, false},
        {"directory at the path", [&](const TempTree& t) { t.directory(file); }, "", true, true},
        {"loop of links",
         [&](const TempTree& t) {
             // Each link names the other, so following them never reaches a file. That counts as a
             // failed read, unlike a dangling link, which counts as absent.
             t.link(file, t.path("lib/config/nginx/web/loop"));
             t.link("lib/config/nginx/web/loop", t.path(file));
         },
         "", true, true},
        {"file where the app directory should be", [&](const TempTree& t) { t.file("lib/config/nginx/web", "x"); }, "",
         true, true},
        // Only regular files hold values; opening a FIFO does not wait.
        {"FIFO at the path",
         [&](const TempTree& t) {
             t.directory("lib/config/nginx/web");
             ASSERT_EQ(mkfifo(t.path(file).c_str(), 0644), 0);
         },
         "", true, true},
        {"link to a device", [&](const TempTree& t) { t.link(file, "/dev/null"); }, "", true, true},
        // Files that report size zero are still read to their end.
        {"link into /proc", [&](const TempTree& t) { t.link(file, "/proc/sys/kernel/ostype"); }, "Linux\n", false,
         true},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each row keeps one row's files and links from the next; the variable has
        // to follow it, as SetUp set it to the fixture's own tree.
        TempTree fresh;
        ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", fresh.path("lib").c_str(), 1), 0);
        c.setup(fresh);
        std::string value;
        bool exists = false;
        // Both calls run under one capture, and the comparison below allows a single warning at
        // most, so a failing path may be reported just once between them.
        const std::string err = captureFd(STDERR_FILENO, [&] {
            exists = common::PropertyExists("nginx", "web", "hsts");
            value = common::PropertyGetDefault("nginx", "web", "hsts", "DEFAULT");
        });
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(err, c.warns ? std::string(warning) : std::string());
        EXPECT_EQ(exists, c.exists);
        std::optional<std::string> stored;
        const std::string readErr =
            captureFd(STDERR_FILENO, [&] { stored = common::PropertyRead("nginx", "web", "hsts"); });
        // An unreadable property is a present empty string here, and only absence gives nullopt.
        EXPECT_EQ(stored, c.exists ? std::optional<std::string>(c.value) : std::nullopt);
        EXPECT_EQ(readErr, err);
        EXPECT_EQ(common::PropertyGet("nginx", "web", "hsts"), c.exists ? c.value : "");
    }
}

TEST_F(PropertyStore, ReturnsLargeValuesWhole) {
    std::string big(5 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        // Since 251 is prime, the pattern runs through the values 0 to 250 before it repeats (0,
        // 131, 11, ...). NUL and line ends therefore occur, and data shifted by a power of two
        // would not match.
        big[i] = static_cast<char>(i * 131 % 251);
    }
    tree.file("lib/config/nginx/web/hsts", big);
    const auto [value, err] = read();
    // Compared inside EXPECT_TRUE so that a failure prints two sizes and not megabytes of text.
    EXPECT_TRUE(value == big) << "got " << value.size() << " bytes of " << big.size();
    EXPECT_EQ(err, "");
}

// A generated file reports size zero and may hold far more than one read
// brings: it is read to its end, not to the end of the first read.
TEST_F(PropertyStore, AGeneratedFileIsReadWhole) {
    const char* generated = "/proc/kallsyms";
    std::string expected;
    std::ifstream in(generated, std::ios::binary);
    expected.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    struct stat status {};
    // The test needs a file of at least 1 MiB whose reported size is 0. One that cannot be opened
    // leaves expected empty and is skipped as well, and status is looked at only after stat has
    // succeeded.
    if (expected.size() < std::size_t{1024} * 1024 || stat(generated, &status) != 0 || status.st_size != 0) {
        GTEST_SKIP() << generated << " is not a large generated file here";
    }
    tree.link("lib/config/nginx/web/hsts", generated);
    const auto [value, err] = read();
    EXPECT_EQ(value.size(), expected.size());
    EXPECT_TRUE(value == expected);
    EXPECT_EQ(err, "");
}

TEST_F(PropertyStore, EmptyAndGlobalAppNamesAreOrdinaryLevels) {
    tree.file("lib/config/nginx/hsts", "plugin level");
    tree.file("lib/config/nginx/--global/hsts", "platform");
    EXPECT_EQ(read("").first, "plugin level");
    EXPECT_EQ(read("--global").first, "platform");
}

TEST_F(PropertyStore, WarningShowsTheNamesUnchanged) {
    // A directory at the property's path forces the warning, and the percent signs would not
    // survive if the name were used as a printf format.
    tree.directory("lib/config/nginx/%s 100%/hsts");
    EXPECT_EQ(read("%s 100%").second, " !     Unable to read nginx property %s 100%.hsts\n");
}

// Names that are not one path component must not reach any file, however
// the store around them is laid out.
TEST_F(PropertyStore, NamesOutsideTheContractReadNothing) {
    // Each file lies where one of the names below would lead if it were joined unchecked: ".." to
    // lib/config/hsts, "../../.." to the hsts outside lib, "web/x" to the nested one. Its content
    // would then appear in place of DEFAULT.
    tree.file("lib/config/nginx/hsts", "plugin level");
    tree.file("lib/config/hsts", "config level");
    tree.file("lib/hsts", "root level");
    tree.file("hsts", "outside");
    tree.file("lib/config/nginx/web/hsts", "web");
    tree.file("lib/config/nginx/web/x/hsts", "nested");
    for (const std::string app : {".", "..", "../..", "../../..", "web/x", "web/..", "/", "x/../../..", "web/"}) {
        SCOPED_TRACE("app [" + app + "]");
        EXPECT_FALSE(common::PropertyExists("nginx", app, "hsts"));
        EXPECT_EQ(read(app), std::make_pair(std::string("DEFAULT"), std::string()));
    }
}

TEST(MustGetEnv, ReturnsTheValueOfTheWholeName) {
    // The longer name comes first in the environment and must not match.
    ASSERT_EQ(setenv("INSPECTOR_TEST_VARIABLE_LONGER", "longer", 1), 0);
    ASSERT_EQ(setenv("INSPECTOR_TEST_VARIABLE", " a=b ", 1), 0);
    EXPECT_EQ(common::MustGetEnv("INSPECTOR_TEST_VARIABLE"), " a=b ");
    EXPECT_EQ(common::MustGetEnv("INSPECTOR_TEST_VARIABLE_LONGER"), "longer");
    // This name is unset but a prefix of both others. EXPECT_EXIT runs the call in a child
    // process, so the exit with code 1 does not end the test program.
    EXPECT_EXIT(common::MustGetEnv("INSPECTOR_TEST_VARIABL"), ::testing::ExitedWithCode(1),
                "^ !     INSPECTOR_TEST_VARIABL not set!\n$");
    unsetenv("INSPECTOR_TEST_VARIABLE");
    unsetenv("INSPECTOR_TEST_VARIABLE_LONGER");
}

TEST(MustGetEnvDeathTest, UnsetOrEmptyIsFatal) {
    unsetenv("ZUVRA_LIB_ROOT");
    EXPECT_EXIT(common::MustGetEnv("ZUVRA_LIB_ROOT"), ::testing::ExitedWithCode(1),
                "^ !     ZUVRA_LIB_ROOT not set!\n$");
    EXPECT_EXIT(common::PropertyGet("nginx", "web", "hsts"), ::testing::ExitedWithCode(1),
                "^ !     ZUVRA_LIB_ROOT not set!\n$");
    // Set but empty is treated as unset, and the caller's default does not stand in for a missing
    // root.
    ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", "", 1), 0);
    EXPECT_EXIT(common::PropertyGetDefault("nginx", "web", "hsts", "x"), ::testing::ExitedWithCode(1),
                "^ !     ZUVRA_LIB_ROOT not set!\n$");
    unsetenv("ZUVRA_LIB_ROOT");
}

}  // namespace
