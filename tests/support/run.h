// Runs a program as a child process and collects what it wrote and how it
// ended, byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

// Where a child's standard output or standard error goes.
enum class Sink {
    capture,     // a pipe that the test reads
    brokenPipe,  // a pipe whose reading end is already closed
    devFull,     // /dev/full: every write fails with ENOSPC
    closed,      // the descriptor is not open at all
};

enum class SigpipeSetup { inherited, ignored, blocked };

struct Invocation {
    std::vector<std::string> argv;  // argv[0] is the program to execute unless program is set
    std::string program;            // the file to execute; empty: argv[0]
    std::vector<std::string> env;   // the whole environment, "NAME=value"
    std::string cwd;                // empty: the test's own
    Sink out = Sink::capture;
    Sink err = Sink::capture;
    SigpipeSetup sigpipe = SigpipeSetup::inherited;
    int outPipeSize = 0;       // for Sink::capture: the capacity to give the pipe first; 0 leaves the default
    bool nonBlocking = false;  // O_NONBLOCK on the child's ends of the capture pipes
    // A reader that starts late and reads slowly: it waits this long, then
    // reads slowChunk bytes at a time with a pause of slowPauseMicros.
    int readerDelayMillis = 0;
    std::size_t slowChunk = 0;  // 0: read as fast as the pipes allow
    int slowPauseMicros = 0;
    std::size_t addressSpaceLimit = 0;  // RLIMIT_AS of the child in bytes; 0: inherited
    int timeoutMillis = 60000;          // then the child's process group is killed
};

struct Outcome {
    std::string out;
    std::string err;
    int waitStatus = 0;   // as from waitpid
    int outPipeSize = 0;  // the capacity of the standard-output pipe once the child has ended
    bool timedOut = false;

    bool exited(int code) const;
    bool killedBy(int signal) const;
    std::string describe() const;  // for failure messages
};

Outcome run(const Invocation& call);

// The program with its arguments, run as an unprivileged user: as nobody
// through setpriv when the tests run as root, as the tests' own user
// otherwise. That user must be able to reach the program.
Invocation unprivileged(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env);

}  // namespace test_support
