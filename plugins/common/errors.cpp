/*
 * Gives a fixed text where strerrordesc_np knows no description and returns null.
 */
#include "common/errors.h"

#include <cstring>

namespace common {

std::string_view DescribeError(int error) {
    const char* text = strerrordesc_np(error);
    return text != nullptr ? std::string_view(text) : std::string_view("Unknown error");
}

}  // namespace common
