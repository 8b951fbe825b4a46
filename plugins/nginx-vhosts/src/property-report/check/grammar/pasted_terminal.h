// What a terminal puts around and inside text copied from it: ANSI escape
// sequences (colour, the markers of a bracketed paste, a window's title),
// the carriage returns and line ends of a line that wrapped, a man page's
// overstrikes, the command that printed it, a REPL's mark of a result and
// a shell's here-document, a diff's removed lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace check {

// The text without its escape sequences, carriage returns, the line ends
// of CR LF and a man page's overstrikes ("c\bc", "_\bc"); nothing when it
// holds none.
std::optional<std::string> WithoutTerminal(std::string_view text);

// The arguments of a command that printed the value in a terminal
// ("echo v", "echo -n v", "printf v", "Write-Output v"), as written;
// nothing when the text is no such command.
std::optional<std::string> WithoutEcho(std::string_view text);

// The text without the mark that a REPL or a debugger shows before a
// result: "Out[3]: ", R's "[1] ", irb's "=> ", gdb's "$1 = "; nothing when
// it has none.
std::optional<std::string> WithoutResultMark(std::string_view text);

// The lines of a shell's here-document, between "<<WORD" (or "<<-WORD",
// "<<'WORD'") at the end of the first line and a last line of WORD alone
// ("cat <<EOF\nv\nEOF"); nothing when the text is none.
std::optional<std::string> WithoutHereDocument(std::string_view text);

// The command after a shell's or a REPL's prompt at the start of a line
// ("$ ", "% ", "> ", ">>> ", "PS C:\\> ", irb's "irb(main):001:0> "; a
// user's at a host is the markup layer's PromptEnd); nothing when the
// line starts with none.
std::optional<std::string_view> PromptedCommand(std::string_view line);

// What a unified diff adds: its lines of "+" without the mark, the lines
// it removes ("-") and its headers ("--- a", "+++ b", "@@ ... @@") left
// out; nothing when the text is no diff that adds a line.
std::optional<std::string> WithoutDiff(std::string_view text);

}  // namespace check
