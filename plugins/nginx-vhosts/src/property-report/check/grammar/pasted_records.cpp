#include "check/grammar/pasted_records.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "check/grammar/blanks.h"
#include "check/grammar/pasted_markup.h"
#include "check/grammar/pasted_settings.h"
#include "check/grammar/tokens.h"

namespace check {
namespace {

constexpr std::string_view blanks = " \t\r";
bool isBlank(char c) { return blanks.find(c) != std::string_view::npos; }
bool isLabel(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

std::string_view trimmed(std::string_view text) { return WithoutBlanksAround(text, blanks); }

// One field of a record: its label as read, its content as written.
struct Field {
    std::string label;
    std::string_view content;
    std::size_t line;
    std::size_t at;  // where its label starts on its line
    char mark;       // ":" or "="
};

// Where a quoted literal that opens at "begin" closes, past its quote, a
// backslash escaping the next byte; nothing when it does not close.
std::optional<std::size_t> literalEnd(std::string_view line, std::size_t begin) {
    for (std::size_t i = begin + 1; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == line[begin]) {
            return i + 1;
        }
    }
    return std::nullopt;
}

// Whether a label may start at "at": at its line's start (a list item's
// "- " aside), after a mark that parts an object's members or opens one,
// or after a blank inside a tag of markup (its attributes).
bool labelMayStart(std::string_view line, std::size_t at) {
    const std::string_view before = trimmed(line.substr(0, at));
    if (before.empty() || before == "-") {
        return true;
    }
    if (std::string_view("{,([;").find(before.back()) != std::string_view::npos) {
        return true;
    }
    const std::size_t open = before.rfind('<');
    return at > 0 && isBlank(line[at - 1]) && open != std::string_view::npos &&
           before.find('>', open) == std::string_view::npos;
}

// The fields of one line: LABEL SEP CONTENT, the label bare or quoted,
// the separator ":" or "=", the content a quoted literal or bare to the
// next mark that ends a member (or, after a glued "=", to a blank).
void fieldsOf(std::string_view line, std::size_t number, std::vector<Field>& fields) {
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = i;
        std::string_view label;
        std::size_t end = i;
        if (line[i] == '"' || line[i] == '\'') {
            const std::optional<std::size_t> close = literalEnd(line, i);
            if (!close) {
                return;  // a quote that never closes: no record of fields
            }
            label = line.substr(i + 1, *close - i - 2);
            end = *close;
            if (label.empty() || !std::all_of(label.begin(), label.end(), isLabel)) {
                i = end;  // a literal that is no label: skipped whole
                continue;
            }
        } else if (isLabel(line[i])) {
            while (end < line.size() && isLabel(line[end])) {
                ++end;
            }
            label = line.substr(i, end - i);
        } else {
            ++i;
            continue;
        }
        i = end;
        if (!labelMayStart(line, start)) {
            continue;
        }
        std::size_t mark = end;
        while (mark < line.size() && isBlank(line[mark])) {
            ++mark;
        }
        // A line's first label may also stand in a column of its own, its
        // content after a "|" (psql's expanded rows) or two blanks or a tab
        // (a tool's aligned fields): the content is the line's rest.
        const bool first = trimmed(line.substr(0, start)).empty() && mark < line.size();
        if (first && ((line[mark] == '|' && (mark + 1 == line.size() || line[mark + 1] != '|')) ||
                      (line[mark] != ':' && line[mark] != '=' && (mark - end >= 2 || line[end] == '\t')))) {
            const std::size_t from = line[mark] == '|' ? mark + 1 : mark;
            const std::string_view content = trimmed(line.substr(from));
            if (!content.empty() && std::string_view("=*~`").find(content.back()) != std::string_view::npos &&
                content.front() != content.back()) {
                return;
            }
            fields.push_back({std::string(label), content, number, start, ' '});
            return;
        }
        // ":" or "=" alone: "::", "==", "=>" and ":=" are other marks.
        if (mark >= line.size() || (line[mark] != ':' && line[mark] != '=') ||
            (mark + 1 < line.size() && std::string_view(":=>").find(line[mark + 1]) != std::string_view::npos)) {
            continue;
        }
        const bool glued = mark == end && line[mark] == '=' && mark + 1 < line.size() && !isBlank(line[mark + 1]);
        std::size_t from = mark + 1;
        while (from < line.size() && isBlank(line[from])) {
            ++from;
        }
        std::size_t to = from;  // a nested object or list's: its members are fields of their own
        if (from < line.size() && (line[from] == '"' || line[from] == '\'')) {
            const std::optional<std::size_t> close = literalEnd(line, from);
            if (!close) {
                return;
            }
            // A literal glued to what follows is part of a larger text
            // ("-H "X-...""): the field is none.
            if (*close < line.size() && std::string_view(" \t\r,;}])>/").find(line[*close]) == std::string_view::npos) {
                return;
            }
            to = *close;
        } else if (from < line.size() && (line[from] == '{' || line[from] == '[')) {
            // An object of one entry, as a column of a frame holds its one
            // row's cell ({0: 'v'}): the field's content is the cell.
            // Its cell a literal, read whole: its brackets are its text's.
            const std::size_t colon = line[from] == '{' ? line.find(':', from) : std::string_view::npos;
            const std::size_t cell = colon == std::string_view::npos ? colon : line.find_first_not_of(" \t", colon + 1);
            std::optional<std::size_t> cellEnd;
            if (cell != std::string_view::npos && (line[cell] == '\'' || line[cell] == '"')) {
                cellEnd = literalEnd(line, cell);
            }
            const std::size_t close = cellEnd ? line.find_first_not_of(" \t", *cellEnd) : std::string_view::npos;
            if (cellEnd && close != std::string_view::npos && line[close] == '}' &&
                std::all_of(line.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                            line.begin() + static_cast<std::ptrdiff_t>(colon),
                            [](char c) { return isLabel(c) || isBlank(c); })) {
                fields.push_back({std::string(label), line.substr(cell, *cellEnd - cell), number, start, line[mark]});
                i = close + 1;
                continue;
            }
        } else {
            to = line.find_first_of(glued ? ",;}]) \t" : ",;}])", from);
            to = to == std::string_view::npos ? line.size() : to;
        }
        // A content that ends in a mark of a pair it does not open with
        // ("/var/log=" of "=/var/log=") is half of a wrapping: no field's.
        const std::string_view content = trimmed(line.substr(from, to - from));
        if (!content.empty() && std::string_view("=*~`").find(content.back()) != std::string_view::npos &&
            content.front() != content.back()) {
            i = std::max(to, mark + 1);
            continue;
        }
        fields.push_back({std::string(label), content, number, start, line[mark]});
        i = std::max(to, mark + 1);
    }
}

// Whether a field's content is one of the keys: alone, with a prefix of
// its own ("NGINX_KEY"), or at the end of a path or a dotted name.
bool namesKey(std::string_view content, const std::vector<std::string>& keys) {
    std::vector<std::string> read = Unquoted(content);
    if (read.empty()) {
        read.emplace_back(content);
    }
    // A store's key in base64 as its value is ("L25naW54L2tleQ==").
    for (std::size_t i = 0, size = read.size(); i < size; ++i) {
        if (std::optional<std::string> decoded = WithoutBase64(read[i])) {
            read.push_back(std::move(*decoded));
        }
    }
    return std::any_of(read.begin(), read.end(),
                       [&keys](const std::string& each) { return SetsNothing(each, keys) || PathToKey(each, keys); });
}

// Where a line declares one of the keys as a word of its own (a schema's
// field: "string key = 1 [default = v]"), past the key; nothing when it
// does not.
std::optional<std::size_t> declares(std::string_view line, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        for (std::size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
            const std::size_t end = at + key.size();
            if ((at == 0 || !isLabel(line[at - 1])) && (end == line.size() || !isLabel(line[end]))) {
                return end;
            }
        }
    }
    return std::nullopt;
}

// The values of a declaration's options: the fields of "=" inside the
// brackets that open after the key, on its one line.
std::vector<const Field*> declaredFields(const std::vector<std::string_view>& lines, const std::vector<Field>& fields,
                                         const std::vector<std::string>& keys) {
    std::vector<const Field*> values;
    std::optional<std::size_t> declaring;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::optional<std::size_t> end = declares(lines[n], keys);
        if (!end) {
            continue;
        }
        if (declaring) {
            return {};
        }
        declaring = n;
        for (const Field& field : fields) {
            if (field.line != n || field.at <= *end || field.mark != '=' || !ValueLabel(field.label)) {
                continue;
            }
            const std::string_view between = lines[n].substr(*end, field.at - *end);
            const int open = std::accumulate(between.begin(), between.end(), 0, [](int depth, char c) {
                return depth + (c == '[' || c == '(' ? 1 : c == ']' || c == ')' ? -1 : 0);
            });
            if (open > 0) {
                values.push_back(&field);
            }
        }
    }
    return values;
}

// nginx's map that sets a variable of the key's name, its default its one
// entry: "map $host $key { default v; }". With other entries, which host
// was meant is not said.
std::optional<std::string_view> mapDefault(std::string_view text, const std::vector<std::string>& keys) {
    text = trimmed(text);
    const std::size_t open = text.find('{');
    if (!text.starts_with("map ") || open == std::string_view::npos || !text.ends_with('}')) {
        return std::nullopt;
    }
    const std::string_view head = trimmed(text.substr(0, open));
    const std::size_t variable = head.rfind('$');
    if (variable == std::string_view::npos ||
        std::find(keys.begin(), keys.end(), head.substr(variable + 1)) == keys.end()) {
        return std::nullopt;
    }
    constexpr std::string_view lineEnds = " \t\r\n";
    const std::string_view body = WithoutBlanksAround(text.substr(open + 1, text.size() - open - 2), lineEnds);
    if (!body.starts_with("default") || !body.ends_with(';') || body.find(';') != body.size() - 1 || body.size() < 9 ||
        lineEnds.find(body[7]) == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = WithoutBlanksAround(body.substr(8, body.size() - 9), lineEnds);
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

// The cells of a table's row: between "|" (a wiki's, Markdown's, an ASCII
// table's), else between tabs; none for a line of neither, or a rule of
// the table ("|---|---|", "+----+").
std::vector<std::string_view> cellsOf(std::string_view line) {
    line = trimmed(line);
    std::vector<std::string_view> cells;
    if (line.find_first_not_of("-=+:| \t") == std::string_view::npos) {
        return cells;
    }
    // Columns aligned with blanks, two or more between cells, as a
    // shell's tables print them.
    if (line.find_first_of("|\t") == std::string_view::npos) {
        for (std::size_t begin = 0; begin < line.size();) {
            std::size_t end = line.find("  ", begin);
            end = end == std::string_view::npos ? line.size() : end;
            cells.push_back(line.substr(begin, end - begin));
            begin = line.find_first_not_of(' ', end);
        }
        return cells;
    }
    const char mark = line.find('|') != std::string_view::npos ? '|' : '\t';
    if (mark == '|' && line.starts_with('|')) {
        line.remove_prefix(1);
    }
    if (mark == '|' && line.ends_with('|')) {
        line.remove_suffix(1);
    }
    for (std::size_t begin = 0;;) {
        const std::size_t end = line.find(mark, begin);
        cells.push_back(trimmed(line.substr(begin, end == std::string_view::npos ? end : end - begin)));
        if (end == std::string_view::npos) {
            break;
        }
        begin = end + 1;
    }
    return cells;
}

std::optional<std::string_view> columnsValue(const std::vector<std::vector<std::string_view>>& rows,
                                             const std::vector<std::string>& keys);

// SQL's INSERT of rows: its columns' names the header, each tuple of
// values a row ("INSERT INTO t (name, value) VALUES ('a', '1'), ('key',
// 'v');"). A literal's "," and ")" are its text's.
std::optional<std::string_view> insertedValue(std::string_view text, const std::vector<std::string>& keys) {
    text = trimmed(text);
    const auto startsWithWord = [&text](std::string_view word) {
        return text.size() >= word.size() && LowerCase(text.substr(0, word.size())) == word;
    };
    if (!startsWithWord("insert into ")) {
        return std::nullopt;
    }
    std::vector<std::vector<std::string_view>> rows;
    std::size_t at = text.find('(');
    const std::size_t values = LowerCase(text).find(" values");
    if (at == std::string_view::npos || values == std::string_view::npos || at > values) {
        return std::nullopt;
    }
    while (at != std::string_view::npos && at < text.size() && text[at] == '(') {
        std::vector<std::string_view> cells;
        std::size_t cell = at + 1;
        std::size_t i = cell;
        for (; i < text.size() && text[i] != ')'; ++i) {
            if (text[i] == '\'' || text[i] == '"') {
                const std::optional<std::size_t> end = literalEnd(text, i);
                if (!end) {
                    return std::nullopt;
                }
                i = *end - 1;
            } else if (text[i] == ',') {
                cells.push_back(trimmed(text.substr(cell, i - cell)));
                cell = i + 1;
            }
        }
        if (i == text.size()) {
            return std::nullopt;
        }
        cells.push_back(trimmed(text.substr(cell, i - cell)));
        if (!rows.empty() && cells.size() != rows.front().size()) {
            return std::nullopt;
        }
        rows.push_back(std::move(cells));
        // The next tuple: after " VALUES (" for the first, after "," then.
        std::size_t next = i + 1;
        if (rows.size() == 1) {
            next = values + 7;
        } else {
            while (next < text.size() && (isBlank(text[next]) || text[next] == ',')) {
                ++next;
            }
        }
        while (next < text.size() && isBlank(text[next])) {
            ++next;
        }
        at = next < text.size() && text[next] == '(' ? next : std::string_view::npos;
    }
    return columnsValue(rows, keys);
}

// A table of a header and rows: the cell under the header's one value
// column ("Value", "value") in the one row that names the key.
std::optional<std::string_view> tableValue(const std::vector<std::string_view>& lines,
                                           const std::vector<std::string>& keys) {
    std::vector<std::vector<std::string_view>> rows;
    for (const std::string_view line : lines) {
        if (trimmed(line).empty() || trimmed(line).find_first_not_of("-=+:| \t") == std::string_view::npos) {
            continue;  // a rule of the table, or a blank line
        }
        std::vector<std::string_view> cells = cellsOf(line);
        // Lines of one cell before the table: its title, the command
        // that printed it.
        if (rows.empty() && cells.size() < 2) {
            continue;
        }
        if (cells.size() < 2 || (!rows.empty() && cells.size() != rows.front().size())) {
            return std::nullopt;
        }
        rows.push_back(std::move(cells));
    }
    return columnsValue(rows, keys);
}

// Rows of cells under a header's row: the cell under the header's one
// value column in the one row that names the key.
std::optional<std::string_view> columnsValue(const std::vector<std::vector<std::string_view>>& rows,
                                             const std::vector<std::string>& keys) {
    if (rows.size() < 2) {
        return std::nullopt;
    }
    std::optional<std::size_t> column;
    for (std::size_t i = 0; i < rows.front().size(); ++i) {
        if (ValueLabel(rows.front()[i])) {
            if (column) {
                return std::nullopt;
            }
            column = i;
        }
    }
    std::optional<std::string_view> value;
    for (std::size_t r = 1; column && r < rows.size(); ++r) {
        const auto& cells = rows[r];
        if (std::any_of(cells.begin(), cells.end(), [&keys](std::string_view cell) { return namesKey(cell, keys); })) {
            if (value) {
                return std::nullopt;
            }
            value = cells[*column];
        }
    }
    return value;
}

// For each byte of the text, the record it belongs to: the innermost
// object ("{...}") around it, or the item of a YAML list ("- ") it is
// in; 0 outside any. A literal's brackets are its text's.
std::vector<std::size_t> recordsOf(std::string_view text) {
    std::vector<std::size_t> record(text.size() + 1, 0);
    std::vector<std::pair<std::size_t, std::size_t>> open;  // each record's number, and a list item's indent
    constexpr std::size_t braces = std::string_view::npos;
    std::size_t next = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = i + 1;
        } else if (c == '"' || c == '\'') {
            if (const std::optional<std::size_t> end = literalEnd(text.substr(0, text.find('\n', i)), i)) {
                for (; i + 1 < *end; ++i) {
                    record[i] = open.empty() ? 0 : open.back().first;
                }
            }
        } else if (c == '{') {
            open.emplace_back(next++, braces);
        } else if (c == '}' && !open.empty()) {
            while (!open.empty() && open.back().second != braces) {
                open.pop_back();
            }
            if (!open.empty()) {
                open.pop_back();
            }
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == ' ' &&
                   trimmed(text.substr(lineStart, i - lineStart)).empty()) {
            const std::size_t indent = i - lineStart;
            while (!open.empty() && open.back().second != braces && open.back().second >= indent) {
                open.pop_back();
            }
            open.emplace_back(next++, indent);
        }
        record[i] = open.empty() ? 0 : open.back().first;
    }
    return record;
}

}  // namespace

std::vector<std::string> RecordValues(std::string_view text, const std::vector<std::string>& keys) {
    if (const std::optional<std::string_view> value = mapDefault(text, keys)) {
        return {std::string(*value)};
    }
    std::vector<Field> fields;
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string_view::npos ? text.size() : end;
        lines.push_back(text.substr(begin, end - begin));
        fieldsOf(lines.back(), lines.size() - 1, fields);
        begin = end + 1;
    }
    if (const std::optional<std::string_view> value = insertedValue(text, keys)) {
        return {std::string(*value)};
    }
    if (const std::optional<std::string_view> value = tableValue(lines, keys)) {
        if (!value->empty()) {
            return {std::string(*value)};
        }
    }
    std::vector<const Field*> values;
    const std::vector<std::size_t> groups = recordsOf(text);
    const auto groupOf = [&groups, &lines, text](const Field& field) {
        return groups[static_cast<std::size_t>(lines[field.line].data() - text.data()) + field.at];
    };
    const std::size_t names =
        std::count_if(fields.begin(), fields.end(), [](const Field& field) { return NameLabel(field.label); });
    if (names > 0) {
        // The one record whose name is the key: each of its values. Each
        // record has one name; a list of them names the one meant.
        std::optional<std::size_t> record;
        for (const Field& field : fields) {
            if (!NameLabel(field.label)) {
                continue;
            }
            const std::size_t group = groupOf(field);
            if (std::count_if(fields.begin(), fields.end(), [&groupOf, group](const Field& other) {
                    return NameLabel(other.label) && groupOf(other) == group;
                }) > 1) {
                return {};
            }
            if (namesKey(field.content, keys)) {
                if (record) {
                    return {};
                }
                record = group;
            }
        }
        if (!record) {
            return {};
        }
        for (const Field& field : fields) {
            if (ValueLabel(field.label) && groupOf(field) == *record) {
                values.push_back(&field);
            }
        }
    } else {
        // The key's line alone ("key:", "[key]"), the value's fields
        // indented under it, up to the first line that is not.
        std::optional<std::size_t> keyLine;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (!trimmed(lines[n]).empty() && SetsNothing(lines[n], keys)) {
                if (keyLine) {
                    return {};
                }
                keyLine = n;
            }
        }
        if (keyLine) {
            const std::size_t indent = lines[*keyLine].find_first_not_of(" \t");
            std::size_t last = *keyLine + 1;
            while (last < lines.size() &&
                   (trimmed(lines[last]).empty() || lines[last].find_first_not_of(" \t") > indent)) {
                ++last;
            }
            for (const Field& field : fields) {
                if (field.line > *keyLine && field.line < last && ValueLabel(field.label)) {
                    values.push_back(&field);
                }
            }
        } else {
            values = declaredFields(lines, fields, keys);
        }
    }
    std::vector<std::string> contents;
    for (const Field* field : values) {
        if (!field->content.empty() && std::find(contents.begin(), contents.end(), field->content) == contents.end()) {
            contents.emplace_back(field->content);
        }
    }
    return contents;
}

}  // namespace check
