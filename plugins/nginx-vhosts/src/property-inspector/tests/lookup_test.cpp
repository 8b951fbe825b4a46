/*
 * Checks property lookup in process, against files in a temporary tree. The library root comes
 * from the environment, so the first test removes the variable to show that unknown names never
 * reach a read, and the second points it at its own tree and clears it at the end.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "lookup.h"
#include "temp_tree.h"

namespace {

using test_support::propertyFile;

TEST(Lookup, NamesOutsideTheCatalogueReadNothing) {
    unsetenv("ZUVRA_LIB_ROOT");  // any read would end the process
    // Names match exactly, byte for byte: the entry of length 5 carries a trailing NUL and so
    // differs from "hsts".
    for (const std::string& name :
         std::vector<std::string>{"", "HSTS", "hsts ", " hsts", "hsts\n", "Hsts", "hsts-", "proxy_read_timeout",
                                  std::string("hsts\0", 5), "x-forwarded-ssl-", "access"}) {
        SCOPED_TRACE("name [" + name + "]");
        EXPECT_EQ(inspector::appValue("web", name), "");
        EXPECT_EQ(inspector::globalValue("web", name), "");
        EXPECT_EQ(inspector::computedValue("web", name), "");
    }
}

TEST(Lookup, EachModeCallsItsAccessor) {
    test_support::TempTree tree;
    ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", tree.root().c_str(), 1), 0);
    tree.file(propertyFile("web", "hsts"), "own");
    tree.file(propertyFile("--global", "hsts"), "platform");
    EXPECT_EQ(inspector::appValue("web", "hsts"), "own");
    EXPECT_EQ(inspector::globalValue("web", "hsts"), "platform");
    EXPECT_EQ(inspector::computedValue("web", "hsts"), "own");
    // With no file for "api", app mode stays empty while computed mode falls back to the global
    // value.
    EXPECT_EQ(inspector::appValue("api", "hsts"), "");
    EXPECT_EQ(inspector::computedValue("api", "hsts"), "platform");
    // Only the log-path defaults are made from the app name.
    EXPECT_EQ(inspector::globalValue("web", "proxy-read-timeout"), "60s");
    const std::string accessLog = inspector::globalValue("web", "access-log-path");
    EXPECT_TRUE(accessLog.ends_with("/web-access.log")) << accessLog;
    EXPECT_TRUE(inspector::globalValue("", "error-log-path").ends_with("/-error.log"));
    unsetenv("ZUVRA_LIB_ROOT");
}

}  // namespace
