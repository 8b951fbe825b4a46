// The report as one JSON document (RFC 8259, UTF-8), written section by
// section. A byte string is a JSON string when it is valid UTF-8 and
// otherwise an array of its byte values, 0 to 255, so that any bytes come
// through.
#pragma once

#include <string>
#include <string_view>

#include "section.h"

namespace report {

// Appends the byte string as a JSON string or an array of byte values.
void AppendJsonBytes(std::string& out, std::string_view bytes);

// The text before the first section: the platform level or the app list.
std::string_view JsonOpening(bool platform);

// Appends one section; first says whether it is the first app.
void AppendJsonSection(std::string& out, const Section& section, bool first);

// The text after the last section, ending in a line feed.
std::string_view JsonClosing(bool platform);

}  // namespace report
