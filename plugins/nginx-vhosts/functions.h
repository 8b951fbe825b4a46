// Host probes behind the derived defaults, private to the nginx library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nginx_vhosts {

// True when a status query of the path, following links, succeeds and
// reaches anything but a directory. A failed query is never reported.
bool isOpenRestyInstalledAt(const char* path);

// The same test of "/usr/bin/openresty".
bool isOpenRestyInstalled();

// "/var/log/openresty" with OpenResty installed, else "/var/log/nginx".
std::string getLogRoot();

// The memory page size in force for the process, in bytes.
std::size_t getPageSize();

// The format with each "%s" or "%d" replaced by the next of the values.
std::string expandFormat(std::string_view format, std::initializer_list<std::string_view> values);

// The default of a log-path property for one app.
std::string logPathDefault(std::string_view format, const std::string& logRoot, const std::string& app);

// The default of a proxy-buffer property: factor times the page size in KiB.
std::string pageDefault(std::string_view format, std::size_t factor, std::size_t pageSize);

}  // namespace nginx_vhosts
