/*
 * Writes bytes as hex pairs separated by spaces, so "A\n" becomes "41 0a".
 */
#include "hex.h"

namespace test_support {

std::string hexBytes(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7f would otherwise be negative and index outside
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.push_back(digits[byte >> 4U]);
        out.push_back(digits[byte & 0xFU]);
    }
    return out;
}

}  // namespace test_support
