// One run of the host's nginx, kept off the host: in a process group of its
// own that is killed whole when it is done or its time is up, with no
// input, its output and errors read together, and (where the system lets
// it) in a network namespace of its own whose loopback holds the host's
// addresses, so that a listen binds nothing the host has.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace check {

struct NginxRun {
    std::vector<std::string> argv;  // the program's path first
    // The addresses to put on the private loopback: the host's own.
    std::vector<std::array<std::uint8_t, 4>> ipv4;
    std::vector<std::array<std::uint8_t, 16>> ipv6;
    bool isolate = true;  // in a network namespace of its own
    std::chrono::milliseconds limit{10000};
};

struct NginxRan {
    bool started = false;
    std::string failed;  // why it could not be started; empty when it was
    // The namespace could not be had: nothing was run.
    bool unisolated = false;
    bool exited = false;
    int status = 0;  // the exit status, when it exited
    int signal = 0;  // the signal that ended it, when one did
    bool timedOut = false;
    std::string output;  // standard output and standard error, as written
};

NginxRan RunNginx(const NginxRun& run);

}  // namespace check
