// Host probes behind the derived defaults, private to the nginx library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "nginx-vhosts/catalogue.h"

namespace nginx_vhosts {

// True when a status query of the path, following links, succeeds and
// reaches anything but a directory. A failed query is never reported.
bool isOpenRestyInstalledAt(const char* path);

// The same test of "/usr/bin/openresty".
bool isOpenRestyInstalled();

// The same test, told apart from a look that failed: a query interrupted
// by a signal is made again, and one that fails for another reason than
// that the path is not there says why (installed is then false).
struct OpenRestyLook {
    bool installed = false;
    std::string_view failure;
};
OpenRestyLook lookForOpenResty(const char* path);

// "/var/log/openresty" with OpenResty installed, else "/var/log/nginx".
std::string getLogRoot();
std::string logRootFor(bool openRestyInstalled);

// The memory page size in force for the process, in bytes.
std::size_t getPageSize();

// The format with each "%s" or "%d" replaced by the next of the values.
std::string expandFormat(std::string_view format, std::initializer_list<std::string_view> values);

// The default of a log-path property for one app.
std::string logPathDefault(std::string_view format, const std::string& logRoot, const std::string& app);

// The default of a proxy-buffer property: factor times the page size in KiB.
std::string pageDefault(std::string_view format, std::size_t factor, std::size_t pageSize);

}  // namespace nginx_vhosts
