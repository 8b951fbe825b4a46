// A byte string in JSON (RFC 8259, UTF-8): a JSON string when it is valid
// UTF-8 and otherwise an array of its byte values, 0 to 255, so that any
// bytes come through.
#pragma once

#include <string_view>

#include "common/output.h"

namespace report {

// Appends the byte string as a JSON string or an array of byte values.
void AppendJsonBytes(common::OutputBuffer& out, std::string_view bytes);

}  // namespace report
