/*
 * Checks the accessors of the nginx properties against a table written by hand. The fixture points
 * ZUVRA_LIB_ROOT at a temporary tree, so the files a test lays down there are the store that the
 * accessors read. One test takes the table through the store layouts, another compares it with the
 * library's own catalogue row by row, and the rest cover log paths, unreadable values and which
 * level gets read. Defaults that depend on the host are built from its probes, so the expectations
 * follow the machine.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture.h"
#include "nginx-vhosts/catalogue.h"
#include "nginx-vhosts/host_probes.h"
#include "nginx-vhosts/nginx_vhosts.h"
#include "temp_tree.h"

namespace {

namespace nv = nginx_vhosts;
using test_support::captureFd;
using test_support::propertyFile;
using test_support::TempTree;

using Accessor = std::string (*)(const std::string&);

// One property as the tests expect it: app gives the app's own value, global the platform value or
// its default, and computed the value that applies after both levels.
struct Row {
    const char* name;
    Accessor app;
    // Takes the app because the default log paths contain its name; accessors without that need
    // are wrapped by ignoringApp to fit.
    std::string (*global)(const std::string& app);
    Accessor computed;
    std::string platformDefault;  // for the app "web" on a 4 KiB-page host without OpenResty
};

// The accessor is a template argument rather than a captured value, so every instantiation is a
// plain function whose address fits Row::global.
template <std::string (*Global)()>
std::string ignoringApp(const std::string&) {
    return Global();
}

// Written out by hand, not made from the catalogue, so that a wrong row in
// it shows up here.
std::vector<Row> expectedCatalogue() {
    const std::string logRoot = nv::getLogRoot();
    // With 4096-byte pages quotient is "4" and doubled is "8", which gives the defaults "4k", "8
    // 4k" and "8k" below.
    const std::string quotient = std::to_string(nv::getPageSize() / 1024);
    const std::string doubled = std::to_string(nv::getPageSize() / 1024 * 2);
    // The order counts, since RowsByNameHoldTheAccessors compares by index. It is not a plain
    // sort: hsts stands after hsts-preload.
    return {
        {"access-log-format", nv::AppAccessLogFormat, ignoringApp<nv::GlobalAccessLogFormat>,
         nv::ComputedAccessLogFormat, ""},
        {"access-log-path", nv::AppAccessLogPath, nv::GlobalAccessLogPath, nv::ComputedAccessLogPath,
         logRoot + "/web-access.log"},
        {"bind-address-ipv4", nv::AppBindAddressIPv4, ignoringApp<nv::GlobalBindAddressIPv4>,
         nv::ComputedBindAddressIPv4, ""},
        {"bind-address-ipv6", nv::AppBindAddressIPv6, ignoringApp<nv::GlobalBindAddressIPv6>,
         nv::ComputedBindAddressIPv6, "::"},
        {"client-max-body-size", nv::AppClientMaxBodySize, ignoringApp<nv::GlobalClientMaxBodySize>,
         nv::ComputedClientMaxBodySize, "1m"},
        {"disable-custom-config", nv::AppDisableCustomConfig, ignoringApp<nv::GlobalDisableCustomConfig>,
         nv::ComputedDisableCustomConfig, "false"},
        {"error-log-path", nv::AppErrorLogPath, nv::GlobalErrorLogPath, nv::ComputedErrorLogPath,
         logRoot + "/web-error.log"},
        {"hsts-include-subdomains", nv::AppHSTSIncludeSubdomains, ignoringApp<nv::GlobalHSTSIncludeSubdomains>,
         nv::ComputedHSTSIncludeSubdomains, "true"},
        {"hsts-max-age", nv::AppHSTSMaxAge, ignoringApp<nv::GlobalHSTSMaxAge>, nv::ComputedHSTSMaxAge, "15724800"},
        {"hsts-preload", nv::AppHSTSPreload, ignoringApp<nv::GlobalHSTSPreload>, nv::ComputedHSTSPreload, "false"},
        {"hsts", nv::AppHSTS, ignoringApp<nv::GlobalHSTS>, nv::ComputedHSTS, "true"},
        {"nginx-conf-sigil-path", nv::AppNginxConfSigilPath, ignoringApp<nv::GlobalNginxConfSigilPath>,
         nv::ComputedNginxConfSigilPath, "nginx.conf.sigil"},
        {"proxy-buffer-size", nv::AppProxyBufferSize, ignoringApp<nv::GlobalProxyBufferSize>,
         nv::ComputedProxyBufferSize, quotient + "k"},
        {"proxy-buffering", nv::AppProxyBuffering, ignoringApp<nv::GlobalProxyBuffering>, nv::ComputedProxyBuffering,
         "on"},
        {"proxy-buffers", nv::AppProxyBuffers, ignoringApp<nv::GlobalProxyBuffers>, nv::ComputedProxyBuffers,
         "8 " + quotient + "k"},
        {"proxy-busy-buffers-size", nv::AppProxyBusyBuffersSize, ignoringApp<nv::GlobalProxyBusyBuffersSize>,
         nv::ComputedProxyBusyBuffersSize, doubled + "k"},
        {"proxy-read-timeout", nv::AppProxyReadTimeout, ignoringApp<nv::GlobalProxyReadTimeout>,
         nv::ComputedProxyReadTimeout, "60s"},
        {"underscore-in-headers", nv::AppUnderscoreInHeaders, ignoringApp<nv::GlobalUnderscoreInHeaders>,
         nv::ComputedUnderscoreInHeaders, "off"},
        {"x-forwarded-for-value", nv::AppXForwardedForValue, ignoringApp<nv::GlobalXForwardedForValue>,
         nv::ComputedXForwardedForValue, "$remote_addr"},
        {"x-forwarded-port-value", nv::AppXForwardedPortValue, ignoringApp<nv::GlobalXForwardedPortValue>,
         nv::ComputedXForwardedPortValue, "$server_port"},
        {"x-forwarded-proto-value", nv::AppXForwardedProtoValue, ignoringApp<nv::GlobalXForwardedProtoValue>,
         nv::ComputedXForwardedProtoValue, "$scheme"},
        {"x-forwarded-ssl", nv::AppXForwardedSSL, ignoringApp<nv::GlobalXForwardedSSL>, nv::ComputedXForwardedSSL, ""},
    };
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", tree.root().c_str(), 1), 0); }
    // Unset again so that code run later in the process does not look for its store in a tree that
    // belonged to a finished test.
    void TearDown() override { unsetenv("ZUVRA_LIB_ROOT"); }
    // GoogleTest builds a new fixture for each test, so no test sees values stored by another.
    TempTree tree;
};

// Every row's names, defaults and fallbacks in every store layout that
// matters, each in a fresh store.
TEST_F(Catalogue, EveryRowFallsBackFromAppToPlatformToDefault) {
    const std::vector<Row> rows = expectedCatalogue();
    // Pins the size of the table itself; adding or removing a property means changing the number
    // too.
    ASSERT_EQ(rows.size(), 22U);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string appFile = tree.path(propertyFile("web", row.name));
        const std::string globalFile = tree.path(propertyFile("--global", row.name));
        // Lays out both levels from scratch: a null pointer leaves the file absent, while ""
        // creates an empty one. The cases below depend on that difference, and removing both files
        // first keeps one layout from leaking into the next.
        const auto store = [&](const char* app, const char* global) {
            // With an error code remove reports instead of throwing, and the result is not looked
            // at.
            std::error_code absentIsFine;
            std::filesystem::remove(appFile, absentIsFine);
            std::filesystem::remove(globalFile, absentIsFine);
            if (app != nullptr) {
                tree.file(propertyFile("web", row.name), app);
            }
            if (global != nullptr) {
                tree.file(propertyFile("--global", row.name), global);
            }
        };

        store(nullptr, nullptr);
        EXPECT_EQ(row.app("web"), "");
        EXPECT_EQ(row.global("web"), row.platformDefault);
        EXPECT_EQ(row.computed("web"), row.platformDefault);

        // The line end in the own value shows that values come back byte for byte, without
        // trimming.
        store("own\n", "platform");
        EXPECT_EQ(row.app("web"), "own\n");
        EXPECT_EQ(row.global("web"), "platform");
        EXPECT_EQ(row.computed("web"), "own\n");
        // No file exists for this app, so it gets the platform value although web has its own.
        EXPECT_EQ(row.computed("other"), "platform");

        store("", "platform");  // an empty app value gives way
        EXPECT_EQ(row.computed("web"), "platform");

        store("\n", nullptr);  // a line end is a value
        EXPECT_EQ(row.computed("web"), "\n");

        // For hsts, say, the result is "" and not "true": only an absent platform file leads to
        // the default.
        store(nullptr, "");  // an empty platform value is no reason for the default
        EXPECT_EQ(row.global("web"), "");
        EXPECT_EQ(row.computed("web"), "");

        // The app name --global reads the stored platform value, no default.
        store(nullptr, "platform");
        EXPECT_EQ(row.app("--global"), "platform");
        EXPECT_EQ(row.computed("--global"), "platform");
        // With nothing stored the answer is empty even for rows that have a default, such as hsts
        // with "true".
        store(nullptr, nullptr);
        EXPECT_EQ(row.app("--global"), "");
    }
}

// The rows that commands choose by name hold the same accessors, in the
// same order, and their defaults are what the global accessors fall back to.
TEST_F(Catalogue, RowsByNameHoldTheAccessors) {
    const std::vector<Row> expected = expectedCatalogue();
    const std::span<const nv::Property> rows = nv::Catalogue();
    // Fatal on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(rows.size(), expected.size());
    // Gives the app a stored file under a name outside the table, so the app is present while the
    // properties under test have no value.
    tree.file(propertyFile("web", "placeholder"), "");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].name, expected[i].name);
        // Comparing addresses catches swapped accessors that values would hide: hsts and
        // hsts-include-subdomains both default to "true". The global accessor is compared by
        // result instead, as the table holds wrappers for most of them.
        EXPECT_EQ(rows[i].app, expected[i].app);
        EXPECT_EQ(rows[i].computed, expected[i].computed);
        EXPECT_EQ(rows[i].platformDefault("web"), expected[i].platformDefault);
        EXPECT_EQ(rows[i].global("web"), expected[i].platformDefault);  // nothing stored
        // The lookup must return the row inside the catalogue, not an equal copy of it.
        EXPECT_EQ(nv::FindProperty(expected[i].name), &rows[i]);
    }
    // Near misses: the lookup is exact, with no folding of case, trimming, swapping of underscores
    // for hyphens or matching by prefix.
    for (const char* name : {"", "HSTS", "hsts ", "hsts\n", "proxy_read_timeout", "access"}) {
        EXPECT_EQ(nv::FindProperty(name), nullptr) << "[" << name << "]";
    }
}

TEST_F(Catalogue, StoredLogPathIsNotCombinedWithTheApp) {
    // A stored path is used as it stands, so both apps below get the same file; only the default
    // has the app's name put in.
    tree.file(propertyFile("--global", "access-log-path"), "/srv/log/all.log");
    EXPECT_EQ(nv::ComputedAccessLogPath("web"), "/srv/log/all.log");
    EXPECT_EQ(nv::ComputedAccessLogPath("api"), "/srv/log/all.log");
    EXPECT_EQ(nv::GlobalErrorLogPath(""), nv::getLogRoot() + "/-error.log");
}

TEST_F(Catalogue, UnreadableLevelsWarnAndGiveEmpty) {
    // A directory where the value file belongs makes the read fail even for root, whom permission
    // bits would not stop.
    tree.directory(propertyFile("web", "hsts"));
    tree.directory(propertyFile("--global", "hsts"));
    // Starts as something other than empty, so the check below proves that the accessor returned
    // "".
    std::string value = "unset";
    const std::string err = captureFd(STDERR_FILENO, [&] { value = nv::ComputedHSTS("web"); });
    EXPECT_EQ(value, "");
    // One warning per level, app first. The unreadable platform value then counts as stored and
    // empty, so the default "true" is not used.
    EXPECT_EQ(err,
              " !     Unable to read nginx property web.hsts\n"
              " !     Unable to read nginx property --global.hsts\n");
}

TEST_F(Catalogue, OwnValueSkipsThePlatformLevel) {
    tree.file(propertyFile("web", "hsts"), "false");
    tree.directory(propertyFile("--global", "hsts"));  // would warn if read
    std::string value;
    EXPECT_EQ(captureFd(STDERR_FILENO, [&] { value = nv::ComputedHSTS("web"); }), "");
    EXPECT_EQ(value, "false");
}

}  // namespace
