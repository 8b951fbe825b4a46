// A value as a record of fields holds it: one field names the setting,
// another holds its value. PowerShell's Format-List ("Name  : key" over
// "Value : v"), a store's parameter ({"Name": "/app/key", "Value": "v"}),
// an app's settings ({"name": "KEY", "value": "v"}), a schema's property
// whose fields sit under the key's line ("key:" over "  default: v"), a
// schema's field's options ("int32 key = 1 [default = v]"), nginx's map
// of the key's variable whose one entry is its default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace check {

// The contents of the fields that hold the value (a "value" or a
// "default", as written, quotes and all) of the one record that names one
// of the keys: in a field of a name ("name", "key", "ParameterName", ...)
// whose content is the key, or on a line of its own with the value's
// fields indented under it. None when the text holds no such record, or
// names two (a list of records, which one is meant is not said).
std::vector<std::string> RecordValues(std::string_view text, const std::vector<std::string>& keys);

}  // namespace check
