#include "common/common.h"

#include <cstdlib>

#include "common/log.h"

namespace common {

std::string MustGetEnv(const std::string& name) {
    // getenv returns the first entry of that name, as the store expects.
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') {
        LogFail(name + " not set!");
    }
    return value;
}

}  // namespace common
