// The judges of each family of directives, behind Judge, and the pieces
// they share: how a value's words are had, and the message of a wrong
// number of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/grammar/tokens.h"
#include "check/judges/judges.h"

namespace check {

// The directive's name and what precedes VALUE in the template text.
std::string_view DirectiveOf(const nginx_vhosts::Placement& placement);

std::string ArgumentCount(std::size_t count);

// Adds the finding that the text breaks out of its place or holds a word
// longer than nginx reads, if it does.
bool BrokeOut(std::string_view value, const Arguments& arguments, Findings& findings);

// The words of a value that goes bare into a directive, or the finding that
// it breaks out of its place or gives the wrong number of them.
std::optional<std::vector<std::string>> BareWords(const nginx_vhosts::Placement& placement, std::string_view value,
                                                  std::size_t wanted, Findings& findings);

// Sizes, counts, flags and times (judge_sizes.cpp).
void JudgeSize(const nginx_vhosts::Property& property, std::string_view value, Findings& findings);
void JudgeBuffers(const nginx_vhosts::Property& property, std::string_view value, Findings& findings);
void JudgeFlag(const nginx_vhosts::Property& property, std::string_view value, Findings& findings);
void JudgeTime(const nginx_vhosts::Property& property, std::string_view value, Findings& findings);

// Listen addresses (judge_listen.cpp).
void JudgeListenIPv4(std::string_view value, const Context& context, Findings& findings);
void JudgeListenIPv6(std::string_view value, const Context& context, Findings& findings);

// error_log and access_log (judge_logs.cpp).
void JudgeErrorLog(const nginx_vhosts::Property& property, std::string_view value, const Context& context,
                   Findings& findings);
void JudgeAccessLogPath(const nginx_vhosts::Property& property, std::string_view value, const Context& context,
                        Findings& findings);
void JudgeAccessLogFormat(std::string_view value, const Context& context, Findings& findings);

// What the access log's relations need to know of its two values: whether
// the format asks for a buffer (buffer= or gzip), and whether the path has
// variables or is a syslog target.
bool AccessLogBuffered(std::string_view format);
bool AccessLogPathHasVariables(std::string_view path);
bool AccessLogToSyslog(std::string_view path);
// The path's one word, or nothing when it is not one word or is off.
std::optional<std::string> AccessLogPathWord(std::string_view path);

// Header values and their variables (judge_headers.cpp).
void JudgeHeader(const nginx_vhosts::Property& property, std::string_view value, Findings& findings);

// The platform's own kinds (judge_platform.cpp).
void JudgeBoolean(std::string_view value, Findings& findings);
void JudgeSigilPath(std::string_view value, Findings& findings);
void JudgeHSTSMaxAge(std::string_view value, Findings& findings);

}  // namespace check
