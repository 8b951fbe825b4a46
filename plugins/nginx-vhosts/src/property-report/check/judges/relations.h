// The rules between values: the proxy buffer sizes that nginx checks
// together, the access log's path beside its format, and the four HSTS
// properties that make one header.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/rules/finding.h"
#include "nginx-vhosts/origin.h"

namespace check {

struct ProxyBuffers {
    std::uint64_t bufferSize;  // proxy_buffer_size
    std::uint64_t count;       // proxy_buffers: the number
    std::uint64_t size;        // proxy_buffers: the size of one
    std::uint64_t busySize;    // proxy_busy_buffers_size
};

// The first rule that the values break, in nginx's order, as a sentence;
// empty when they keep every one.
std::string BrokenBufferRule(const ProxyBuffers& buffers);

// The properties read together, group by group: a run that selects one of
// a group reads the others for the rules.
std::span<const std::span<const std::string_view>> RelationGroups();

// One value of a group as the render gives it, with where it comes from.
struct Member {
    std::string_view value;
    nginx_vhosts::Source source;
    bool given = false;  // given to the run in place of the stored value
    // How the message names where it comes from, in place of the source
    // ("fix" for a value that stands in for the stored one); empty: the source.
    std::string_view label;
};

struct RelationFinding {
    Rule rule;
    std::string message;
    std::vector<std::string_view> involved;  // the properties whose values break it
};

// The member of that name, when it was read and can be judged.
using MemberLookup = std::function<std::optional<Member>(std::string_view property)>;

// What the groups break, for each group of which one member is selected and
// every member can be judged; a value that is not of its kind is reported
// on its own, not here.
std::vector<RelationFinding> JudgeRelations(const MemberLookup& member,
                                            const std::function<bool(std::string_view)>& selected);

// The other values of the proxy buffer group, each changed least, with
// which the value of kept holds as it is: a size moves to the nearest size
// that people write (a power of two, in k or m) that holds, proxy_buffers
// keeps its count; a value that already holds stays out. The sizes first,
// then proxy-buffers; empty when the group holds, or when no such change
// holds it.
std::vector<std::pair<std::string_view, std::string>> BufferCompanions(const MemberLookup& member,
                                                                       std::string_view kept);

}  // namespace check
