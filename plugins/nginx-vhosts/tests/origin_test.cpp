/*
 * Checks how the value of a property is chosen between app, platform and default, and that the
 * choice is reported together with the values it was made from. Store layouts are written as files
 * in a temporary tree named by ZUVRA_LIB_ROOT and then visited with a callback that receives one
 * origin per property. Results are also held against the computed accessor, so the two ways of
 * reading a property cannot disagree unnoticed. The platform level and the list of app names have
 * tests of their own.
 */
#include "nginx-vhosts/origin.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "capture.h"
#include "nginx-vhosts/host_probes.h"
#include "temp_tree.h"

namespace {

namespace nv = nginx_vhosts;
using test_support::captureFd;
using test_support::propertyFile;
using test_support::TempTree;

using Stored = std::optional<std::string>;

// Gives each test its own store root; SaysWhichLevelApplies replaces it with a new tree for every
// case.
class Origin : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", tree.root().c_str(), 1), 0); }
    void TearDown() override { unsetenv("ZUVRA_LIB_ROOT"); }
    TempTree tree;
};

// How a level of the store is laid out for one property.
enum class Layout { absent, empty, value, unreadable };

// Only adds to the tree, so it needs one without earlier files for the same property. The
// unreadable layout is a directory in place of the file, which fails to read whoever runs the
// test.
void lay(const TempTree& tree, const std::string& app, const std::string& property, Layout layout,
         const std::string& value) {
    switch (layout) {
        case Layout::absent: break;
        case Layout::empty: tree.file(propertyFile(app, property), ""); break;
        case Layout::value: tree.file(propertyFile(app, property), value); break;
        case Layout::unreadable: tree.directory(propertyFile(app, property)); break;
    }
}

TEST_F(Origin, SaysWhichLevelApplies) {
    const std::string logRoot = nv::getLogRoot();
    const struct {
        const char* name;
        const char* property;
        Layout own;
        Layout platform;
        std::string value;
        nv::Source source;
        // An empty optional means that no file exists; "" means that one exists but is empty or
        // unreadable. The same holds for globalValue.
        Stored appValue;
        Stored globalValue;
        // Reported even when a stored value wins, so a caller can show what would apply without
        // it.
        std::string defaultValue;
        int warnings;
    } cases[] = {
        {"nothing stored", "hsts", Layout::absent, Layout::absent, "true", nv::Source::platformDefault, std::nullopt,
         std::nullopt, "true", 0},
        {"own value", "hsts", Layout::value, Layout::value, "own", nv::Source::app, "own", "platform", "true", 0},
        {"empty own value gives way", "hsts", Layout::empty, Layout::value, "platform", nv::Source::global, "",
         "platform", "true", 0},
        {"empty platform value is stored", "hsts", Layout::absent, Layout::empty, "", nv::Source::global, std::nullopt,
         "", "true", 0},
        {"unreadable own value gives way", "hsts", Layout::unreadable, Layout::absent, "true",
         nv::Source::platformDefault, "", std::nullopt, "true", 1},
        {"unreadable platform value is stored", "hsts", Layout::absent, Layout::unreadable, "", nv::Source::global,
         std::nullopt, "", "true", 1},
        {"both unreadable", "hsts", Layout::unreadable, Layout::unreadable, "", nv::Source::global, "", "", "true", 2},
        {"log path default from the app", "access-log-path", Layout::absent, Layout::absent,
         logRoot + "/web-access.log", nv::Source::platformDefault, std::nullopt, std::nullopt,
         logRoot + "/web-access.log", 0},
        {"none kind", "x-forwarded-ssl", Layout::absent, Layout::absent, "", nv::Source::platformDefault, std::nullopt,
         std::nullopt, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that lay starts from nothing; the variable set next points
        // the library at this tree instead of the fixture's.
        TempTree fresh;
        ASSERT_EQ(setenv("ZUVRA_LIB_ROOT", fresh.root().c_str(), 1), 0);
        lay(fresh, "web", c.property, c.own, "own");
        lay(fresh, "--global", c.property, c.platform, "platform");
        const nv::Property* property = nv::FindProperty(c.property);
        const nv::Properties properties(&property, 1);
        std::string value;
        nv::Source source{};
        Stored appValue;
        Stored globalValue;
        std::string defaultValue;
        int visits = 0;
        const std::string err = captureFd(STDERR_FILENO, [&] {
            // The platform values are read while the arguments are evaluated, inside the captured
            // action, so their warnings are counted with those of the app level. The temporary
            // that holds them lives until the whole call has ended.
            nv::VisitAppOrigins(properties, "web", nv::ProbeHost(), nv::StoredGlobalValues(properties).values,
                                [&](std::size_t i, const nv::Origin& origin) {
                                    EXPECT_EQ(i, 0U);
                                    ++visits;
                                    // Copied into strings declared outside the capture, so the
                                    // checks after the call do not depend on the origin still
                                    // existing.
                                    value = origin.value;
                                    source = origin.source;
                                    appValue = origin.appValue ? Stored(*origin.appValue) : std::nullopt;
                                    globalValue = origin.globalValue ? Stored(*origin.globalValue) : std::nullopt;
                                    defaultValue = origin.defaultValue;
                                });
        });
        // Without this a visitor that was not called would leave the initial values, and a case
        // expecting empty results might still pass in part.
        EXPECT_EQ(visits, 1);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(appValue, c.appValue);
        EXPECT_EQ(globalValue, c.globalValue);
        EXPECT_EQ(defaultValue, c.defaultValue);
        // Counts line ends, one per warning: two unreadable levels give 2, while absent or empty
        // files give 0.
        EXPECT_EQ(static_cast<int>(std::count(err.begin(), err.end(), '\n')), c.warnings) << err;
        // The same value as the computed accessor gives.
        std::string computed;
        // The accessor reads the store again and repeats the warnings; capturing them and dropping
        // the result keeps them out of the test's output.
        captureFd(STDERR_FILENO, [&] { computed = property->computed("web"); });
        EXPECT_EQ(value, computed);
    }
}

TEST_F(Origin, PlatformLevel) {
    const std::string errorLog = nv::getLogRoot() + "/-error.log";
    // No app value is passed, as when asking about the platform itself; with no stored value
    // either, the default applies.
    const nv::Origin absent = nv::DecideOrigin(std::nullopt, std::nullopt, errorLog);
    EXPECT_EQ(absent.value, errorLog);
    EXPECT_EQ(absent.source, nv::Source::platformDefault);
    EXPECT_EQ(absent.appValue, std::nullopt);
    // An empty stored value still decides the outcome: the source is global and the default is
    // only reported.
    const nv::Origin stored = nv::DecideOrigin(std::nullopt, "", errorLog);
    EXPECT_EQ(stored.value, "");
    EXPECT_EQ(stored.source, nv::Source::global);
    EXPECT_EQ(stored.defaultValue, errorLog);
    EXPECT_EQ(nv::SourceName(nv::Source::platformDefault), "default");
    EXPECT_EQ(nv::SourceName(nv::Source::app), "app");
    EXPECT_EQ(nv::SourceName(nv::Source::global), "global");

    // The defaults of the platform level are formed for no app.
    tree.file(propertyFile("--global", "hsts"), "");
    // The index handed to the visitor is the position in this list, 0 and 1, not the position in
    // the catalogue.
    const nv::Property* rows[] = {nv::FindProperty("error-log-path"), nv::FindProperty("hsts")};
    std::vector<std::string> values;
    nv::VisitPlatformOrigins(rows, nv::ProbeHost(), [&](std::size_t i, const nv::Origin& origin) {
        // values grows by one per visit, so its size is the index expected next; rows visited out
        // of order or skipped fail here.
        EXPECT_EQ(i, values.size());
        values.emplace_back(origin.value);
    });
    EXPECT_EQ(values, (std::vector<std::string>{errorLog, ""}));
}

TEST_F(Origin, AppNamesLeaveOutThePlatform) {
    for (const char* app : {"web", "--global", "api", "-a"}) {
        tree.directory(std::string("config/nginx/") + app);
    }
    // The result is sorted by bytes, so "-a" comes before the letters. A leading hyphen does not
    // exclude a name; only --global is left out.
    EXPECT_EQ(nv::AppNames(), (std::vector<std::string>{"-a", "api", "web"}));
}

}  // namespace
