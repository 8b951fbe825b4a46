// What the seam of the check's formats holds of a format: its writer
// behind one interface, opened by the function that formats.def names for
// it. A format's writer is a struct that owns its buffer `out`, with Open,
// Shown, Ignored, Removed, Reached and Close over it; EntryWriterOf gives
// it the interface.
#pragma once

#include <memory>
#include <span>

#include "check/formats/counts.h"
#include "check/formats/problem.h"
#include "common/output.h"
#include "options.h"

namespace check {

struct EntryWriter {
    EntryWriter() = default;
    EntryWriter(const EntryWriter&) = delete;
    EntryWriter& operator=(const EntryWriter&) = delete;
    virtual ~EntryWriter() = default;
    virtual void Shown(const Problem& problem) = 0;
    virtual void Ignored(const Problem& problem) = 0;
    virtual void Removed(const Problem& problem) = 0;
    virtual void Reached(std::span<const Reach> reach) = 0;
    virtual void Flush() = 0;
    virtual void Close(const Counts& counts) = 0;
};

// The format's functions, found beside its struct (a member of the same
// name would hide them inside EntryWriterOf).
namespace format_calls {
template <typename Format>
void shown(Format& format, const Problem& problem) {
    Shown(format, problem);
}
template <typename Format>
void ignored(Format& format, const Problem& problem) {
    Ignored(format, problem);
}
template <typename Format>
void removed(Format& format, const Problem& problem) {
    Removed(format, problem);
}
template <typename Format>
void reached(Format& format, std::span<const Reach> reach) {
    Reached(format, reach);
}
template <typename Format>
void close(Format& format, const Counts& counts) {
    Close(format, counts);
}
}  // namespace format_calls

template <typename Format>
struct EntryWriterOf final : EntryWriter {
    Format format;
    void Shown(const Problem& problem) override { format_calls::shown(format, problem); }
    void Ignored(const Problem& problem) override { format_calls::ignored(format, problem); }
    void Removed(const Problem& problem) override { format_calls::removed(format, problem); }
    void Reached(std::span<const Reach> reach) override { format_calls::reached(format, reach); }
    void Flush() override { common::FlushOutput(format.out); }
    void Close(const Counts& counts) override {
        format_calls::close(format, counts);
        common::FlushOutput(format.out);
    }
};

// Opens a format's writer for the request; change says whether the run
// judges a change.
using OpenEntryWriter = std::unique_ptr<EntryWriter> (*)(const report::Request& request, bool change);

// The writer made with what set sets in its format, then opened.
template <typename Format, typename Set>
std::unique_ptr<EntryWriter> OpenFormat(Set set) {
    auto writer = std::make_unique<EntryWriterOf<Format>>();
    set(writer->format);
    Open(writer->format);
    return writer;
}

}  // namespace check
