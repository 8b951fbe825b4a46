/*
 * Finds out whether OpenResty is installed and how large a memory page is, and turns the answers
 * into default values. The path query selects a log root, which logPathDefault puts into a format
 * together with the app name; pageDefault fills its format with a size worked out from the page
 * size. Nothing is cached here, so a repeated call asks again.
 */
#include "nginx-vhosts/host_probes.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/errors.h"
#include "common/interrupted.h"

namespace nginx_vhosts {

bool isOpenRestyInstalledAt(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && !S_ISDIR(status.st_mode);
}

bool isOpenRestyInstalled() { return isOpenRestyInstalledAt(openRestyPath); }

OpenRestyLook lookForOpenResty(const char* path) {
    struct stat status {};
    if (common::RetryInterrupted([&] { return stat(path, &status); }) != 0) {
        // errno still holds the reason of the failed stat. Absence is a normal answer and leaves
        // the failure empty; other errors are described, so the caller can tell not installed from
        // not known.
        return {false, common::IsAbsence(errno) ? std::string_view() : common::DescribeError(errno)};
    }
    return {!S_ISDIR(status.st_mode), {}};
}

std::string logRootFor(bool openRestyInstalled) { return openRestyInstalled ? "/var/log/openresty" : "/var/log/nginx"; }

std::string getLogRoot() { return logRootFor(isOpenRestyInstalled()); }

std::size_t getPageSize() {
    // The kernel hands the page size to every process in its auxiliary
    // vector, so this costs no system call.
    const unsigned long fromKernel = getauxval(AT_PAGESZ);
    if (fromKernel != 0) {
        return fromKernel;
    }
    // Reached when the vector gave 0. sysconf reports failure as -1, which becomes 0 here and not
    // a huge unsigned number.
    const long configured = sysconf(_SC_PAGESIZE);
    return configured > 0 ? static_cast<std::size_t>(configured) : 0;
}

std::string expandFormat(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string expanded;
    const std::string_view* next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool placeholder =
            format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd');
        // Once the values run out, a placeholder is copied as it stands. Inserted text is not
        // scanned again: "%s/%s.log" with /srv and a%s gives /srv/a%s.log.
        if (placeholder && next != values.end()) {
            expanded.append(*next++);
            ++i;
        } else {
            expanded.push_back(format[i]);
        }
    }
    return expanded;
}

std::string logPathDefault(std::string_view format, const std::string& logRoot, const std::string& app) {
    return expandFormat(format, {logRoot, app});
}

std::string pageDefault(std::string_view format, std::size_t factor, std::size_t pageSize) {
    // Divides before multiplying: 4096 bytes with factor 8 give 4096 / 1024 = 4, then 32. A page
    // size of 0 gives 0.
    return expandFormat(format, {std::to_string(pageSize / 1024 * factor)});
}

}  // namespace nginx_vhosts
