// The path normaliser against its invariants and a second, deliberately
// simple model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/paths.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

// Cuts at each slash and keeps the empty elements, so "/a//b" gives "", "a", "", "b", and an empty
// path gives one empty element. The caller below relies on that to notice a doubled or trailing
// slash.
std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> elements;
    std::string current;
    for (const char c : path) {
        if (c == '/') {
            elements.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    elements.push_back(current);
    return elements;
}

// A stack of elements, nothing clever.
std::string model(std::string_view path) {
    const bool rooted = !path.empty() && path[0] == '/';
    std::vector<std::string> stack;
    for (const std::string& element : split(path)) {
        if (element.empty() || element == ".") {
            continue;
        }
        if (element == "..") {
            // A ".." takes back the last real element, but not another "..": "a/../../b" becomes
            // "../b". Under a root the surplus one is dropped, so "/../b" becomes "/b".
            if (!stack.empty() && stack.back() != "..") {
                stack.pop_back();
            } else if (!rooted) {
                stack.push_back("..");
            }
            continue;
        }
        stack.push_back(element);
    }
    std::string out = rooted ? "/" : "";
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i > 0) {
            out.push_back('/');
        }
        out += stack[i];
    }
    // Only a relative path can end up empty here, as "a/.." does.
    return out.empty() ? "." : out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string clean = common::internal::cleanPath(input);

    check(!clean.empty());
    check(common::internal::cleanPath(clean) == clean);
    const bool rooted = !input.empty() && input[0] == '/';
    check((clean[0] == '/') == rooted);
    if (clean != "/" && clean != ".") {
        // The root slash comes off first, as split would otherwise report an empty element before
        // it.
        const std::vector<std::string> elements = split(rooted ? std::string_view(clean).substr(1) : clean);
        bool leading = true;
        for (const std::string& element : elements) {
            check(!element.empty() && element != ".");
            if (element == "..") {
                check(!rooted && leading);  // ".." only as a leading run of a relative path
            } else {
                leading = false;
            }
        }
    }
    // The checks above look only at the shape; a well-formed path that names the wrong place is
    // caught here.
    check(clean == model(input));
    return 0;
}
