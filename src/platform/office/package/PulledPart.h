// A part of a package that the archive pulls as it compresses it: its bytes are made a piece at
// a time, so a large part never stands whole in memory. Its size is not known in advance, so the
// archive gives its entry a zip64 header.
#pragma once

#include <zip.h>

#include <exception>
#include <functional>
#include <string>

namespace platform::office::package {

// Appends the part's next piece, at least `piece` bytes unless the part ends; false once the
// whole part was written before the call.
using PieceWriter = std::function<bool(std::string& out, size_t piece)>;
// A writer from the part's start: the archive may open a part more than once.
using PieceWriterMaker = std::function<PieceWriter()>;

class PulledPart {
public:
    explicit PulledPart(PieceWriterMaker maker) : maker_(std::move(maker)) {}
    PulledPart(const PulledPart&) = delete;
    PulledPart& operator=(const PulledPart&) = delete;

    // A source the archive takes; this part must outlive the archive's close or discard.
    zip_source_t* Source(zip_t* archive);
    // What ended a read, if anything did.
    std::exception_ptr Failure() const { return failure_; }

private:
    static constexpr size_t PieceBytes = 256 * 1024;

    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Read(char* data, size_t length);

    PieceWriterMaker maker_;
    PieceWriter writer_;
    std::string buffer_;
    size_t offset_ = 0;
    zip_error_t error_{};
    std::exception_ptr failure_;
};

// Everything a writer makes, as one string: for a caller that needs the part whole.
std::string WholePart(const PieceWriterMaker& maker);

} // namespace platform::office::package
