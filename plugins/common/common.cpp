#include "common/common.h"

#include <unistd.h>

#include "common/log.h"

namespace common {
namespace {

// The value of the first entry named name, or nullptr. A plain scan: it is
// called for every property path, and the first entry must win.
const char* findVariable(std::string_view name) {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* text = *entry;
        std::size_t i = 0;
        while (i < name.size() && text[i] == name[i]) {
            ++i;
        }
        if (i == name.size() && text[i] == '=') {
            return text + i + 1;
        }
    }
    return nullptr;
}

}  // namespace

std::string_view MustGetEnv(std::string_view name) {
    const char* value = findVariable(name);
    if (value == nullptr || *value == '\0') {
        LogFail({name, " not set!"});
    }
    return value;
}

}  // namespace common
