// A user's file written whole through a ReplacementFile by a writer that produces it piece by
// piece: every write is checked, and the first failure is kept with the system's reason, so the
// commit refuses the new content and the old file stays as it was.
#pragma once

#include "platform/fs/Descriptor.h"
#include "platform/fs/ReplacementFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::fs {

class ReplacementWriter {
public:
    // Throws std::system_error when the temporary cannot be made beside `target`.
    explicit ReplacementWriter(std::string_view target);

    ReplacementWriter(const ReplacementWriter&) = delete;
    ReplacementWriter& operator=(const ReplacementWriter&) = delete;

    // Buffers the bytes; a failed write of the buffer is kept and ends the writing.
    void Write(std::string_view bytes);
    bool Failed() const { return error_ != 0; }

    // Writes out the rest, closes the temporary and commits it (its size checked). Throws
    // std::system_error naming the path and the system's reason; the old file is then untouched.
    void Commit();

    const std::string& TargetPath() const { return file_.TargetPath(); }

private:
    void Flush();
    void WriteOut(std::string_view bytes);

    ReplacementFile file_;
    Descriptor fd_;
    std::string buffer_;
    std::uint64_t written_ = 0;
    std::uint64_t handedOn_ = 0; // the bytes whose writing to the disk was started
    int error_ = 0;
};

} // namespace platform::fs
