// The bytes of a PDF at given offsets, read through the source qpdf reads (so that a Stop and the
// read budget hold, and a later read by qpdf finds the blocks in memory), and the parse of a span of
// them that grows until the parse fits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <qpdf/InputSource.hh>

#include "platform/pdf/NotSound.h"

namespace platform::pdf {

class FileBytes {
public:
    explicit FileBytes(InputSource& source);

    std::int64_t Size() const { return size_; }
    // Up to `length` bytes from `offset`: fewer at the end of the file.
    std::string Read(std::int64_t offset, std::size_t length);

    // What `parse(bytes, complete)` makes of the bytes from `offset`, given more of them each time
    // it throws NeedMoreBytes; `complete` says the bytes run to the end of the file.
    template <typename Parse>
    auto ParseAt(std::int64_t offset, Parse&& parse, std::size_t most = std::size_t{1} << 20)
    {
        for (std::size_t length = 2048;; length *= 8) {
            const std::string bytes = Read(offset, length);
            const bool complete = offset + static_cast<std::int64_t>(bytes.size()) >= size_;
            try {
                return parse(std::string_view(bytes), complete);
            } catch (const NeedMoreBytes&) {
                if (complete || length >= most)
                    throw NotSound{};
            }
        }
    }

private:
    InputSource& source_;
    std::int64_t size_ = 0;
    std::uint64_t read_ = 0; // all read so far: past a bound the file is left to qpdf and its budget
};

} // namespace platform::pdf
