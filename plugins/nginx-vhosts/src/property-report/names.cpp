#include "names.h"

#include <string>
#include <utility>

#include "nginx-vhosts/catalogue.h"

namespace report {

bool OneSlip(std::string_view one, std::string_view other) {
    if (one.size() < other.size()) {
        std::swap(one, other);
    }
    if (one.size() - other.size() > 1) {
        return false;
    }
    std::size_t first = 0;
    while (first < other.size() && one[first] == other[first]) {
        ++first;
    }
    if (one.size() != other.size()) {
        return one.substr(first + 1) == other.substr(first);
    }
    if (first == one.size()) {
        return false;  // the same
    }
    if (one.substr(first + 1) == other.substr(first + 1)) {
        return true;
    }
    return first + 1 < one.size() && one[first] == other[first + 1] && one[first + 1] == other[first] &&
           one.substr(first + 2) == other.substr(first + 2);
}

std::string_view PropertyMeant(std::string_view name) {
    if (nginx_vhosts::FindProperty(name) != nullptr) {
        return {};
    }
    // The name as a property would be written: "-" for "_", lower case.
    std::string written(name);
    for (char& c : written) {
        if (c == '_') {
            c = '-';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (const nginx_vhosts::Property* property = nginx_vhosts::FindProperty(written)) {
        return property->name;
    }
    std::string_view found;
    for (const nginx_vhosts::Property& property : nginx_vhosts::Catalogue()) {
        if (OneSlip(name, property.name)) {
            if (!found.empty()) {
                return {};
            }
            found = property.name;
        }
    }
    return found;
}

}  // namespace report
