// Writing whole texts to a file descriptor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Hands the whole text to write(2): continues after a partial write,
// retries after EINTR, and waits for room (poll) when a non-blocking
// descriptor is full. A broken pipe ends the process by SIGPIPE whatever
// disposition or mask it inherited. Returns 0 when every byte was taken,
// else the error that stopped it (EIO for a descriptor that takes nothing,
// twice in a row, without saying why).
int WriteAll(int fd, std::string_view text);

// A write to standard output that failed for another reason than a broken
// pipe, with the error.
struct OutputUnwritten {
    int error = 0;
};

// Writes the text to standard output. Any failure but a broken pipe throws
// OutputUnwritten: an answer that did not arrive must not look like one
// that did. RunCommand ends the process on it with "Unable to write to
// standard output: <error>" and exit status 1, unless the command says
// more (where its output went). The empty text writes nothing and cannot
// fail.
void WriteOutput(std::string_view text);

// Output gathered for standard output, so that a long report leaves in a
// few large writes and memory stays bounded whatever it holds: the bytes
// leave (through WriteOutput) when they reach the limit or are flushed. A
// text of at least the limit leaves as it is, without a copy.
struct OutputBuffer {
    std::string bytes;
    std::size_t limit = std::size_t{256} << 10U;
};

void AppendOutput(OutputBuffer& out, std::string_view text);
void AppendOutput(OutputBuffer& out, char c);
void FlushOutput(OutputBuffer& out);

}  // namespace common
