/*
 * Tests the helpers that look at the host and those that turn what they find into default values.
 * The path check and the formatting helpers take their inputs as arguments, so they run here on
 * invented hosts; the last test holds the probes against what the system itself reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "nginx-vhosts/host_probes.h"
#include "temp_tree.h"

namespace {

namespace nv = nginx_vhosts;

// Links are followed, so the target decides: a link to a directory or to nothing does not count.
// The path file/below fails because file is not a directory.
TEST(IsOpenRestyInstalledAt, AnythingButADirectoryCounts) {
    test_support::TempTree tree;
    tree.file("file", "#!/bin/sh\n", 0644);  // not executable: still counts
    tree.directory("dir");
    tree.link("link-to-file", tree.path("file"));
    tree.link("link-to-dir", tree.path("dir"));
    tree.link("dangling", tree.path("nothing"));
    // Opening a fifo for reading would block without a writer, so the check has to work without
    // opening the path.
    ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0644), 0);
    const struct {
        const char* name;
        bool installed;
    } cases[] = {
        {"file", true},         {"link-to-file", true}, {"fifo", true},     {"dir", false},
        {"link-to-dir", false}, {"dangling", false},    {"nothing", false}, {"file/below", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nv::isOpenRestyInstalledAt(tree.path(c.name).c_str()), c.installed);
    }
}

// For 1536 bytes, 1536 / 1024 gives 1 and doubling gives "2k"; doubling first would give 3072 /
// 1024, or "3k".
TEST(PageDefault, DividesThePageSizeBeforeDoubling) {
    const struct {
        std::size_t pageSize;
        const char* bufferSize;
        const char* buffers;
        const char* busyBuffersSize;
    } cases[] = {
        {4096, "4k", "8 4k", "8k"},
        {16384, "16k", "8 16k", "32k"},
        {65536, "64k", "8 64k", "128k"},
        {1536, "1k", "8 1k", "2k"},  // the remainder is dropped first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageSize);
        EXPECT_EQ(nv::pageDefault("%dk", 1, c.pageSize), c.bufferSize);
        EXPECT_EQ(nv::pageDefault("8 %dk", 1, c.pageSize), c.buffers);
        EXPECT_EQ(nv::pageDefault("%dk", 2, c.pageSize), c.busyBuffersSize);
    }
}

TEST(LogPathDefault, InsertsRootAndAppByteForByte) {
    EXPECT_EQ(nv::logPathDefault("%s/%s-access.log", "/var/log/nginx", "web"), "/var/log/nginx/web-access.log");
    EXPECT_EQ(nv::logPathDefault("%s/%s-error.log", "/var/log/openresty", "web"), "/var/log/openresty/web-error.log");
    EXPECT_EQ(nv::logPathDefault("%s/%s-error.log", "/var/log/nginx", ""), "/var/log/nginx/-error.log");
    // Percent signs in the inserted app name stay as they are; inserted text is not scanned for
    // placeholders again.
    EXPECT_EQ(nv::logPathDefault("%s/%s-access.log", "/r", "%s %d\n"), "/r/%s %d\n-access.log");
}

TEST(HostProbes, MatchThisHost) {
    struct stat status {};
    const bool present = stat("/usr/bin/openresty", &status) == 0 && !S_ISDIR(status.st_mode);
    EXPECT_EQ(nv::getLogRoot(), present ? "/var/log/openresty" : "/var/log/nginx");
    const std::size_t pageSize = nv::getPageSize();
    EXPECT_GE(pageSize, 4096U);
    // A power of two has a single bit set, so 4096 & 4095 is 0, whereas 6144 & 6143 leaves 4096.
    EXPECT_EQ(pageSize & (pageSize - 1), 0U) << "a power of two";
    EXPECT_EQ(pageSize, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

}  // namespace
