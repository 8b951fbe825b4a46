// The host's own nginx as a second judge: every level's values written
// into one scratch configuration and nginx -t run on it, off the host;
// where it rejects, the level and property that its message points at
// (else found by halving) taken out and the rest run again until a run
// passes. Nothing is left behind.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/confirm/configuration.h"
#include "check/confirm/nginx_program.h"
#include "check/judges/judges.h"

namespace check {

struct LevelVerdict {
    bool accepted = false;  // in a run that passed
    bool rejected = false;
    std::optional<std::size_t> property;  // what nginx's message points at, when it does
    std::string says;                     // nginx's words, the scratch written as SCRATCH
};

struct Confirmation {
    std::string nginx;    // the path run; empty when none was found
    std::string version;  // as it says
    // Why nothing could be confirmed, or not all: empty when every level
    // was judged by a run that ended with a verdict.
    std::string failed;
    // No network namespace could be had: listens were on unix sockets, and
    // the bind addresses are not confirmed.
    bool addressesUnconfirmed = false;
    std::vector<LevelVerdict> levels;
    std::size_t runs = 0;
};

struct ConfirmRequest {
    std::optional<std::string_view> nginx;  // --confirm=NGINX
    const nginx_vhosts::Host* host = nullptr;
    const Interfaces* interfaces = nullptr;
    std::chrono::milliseconds limit{60000};  // the whole confirmation
};

Confirmation Confirm(std::span<const LevelValues> levels, const ConfirmRequest& request);

}  // namespace check
