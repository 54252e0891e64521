/*
 * Feeds a package part to libzip as a source whose bytes are made on demand. An open asks the
 * maker for a fresh writer, reads copy from a buffer that the writer refills, and a close drops
 * both. An exception from the maker or the writer is kept for the caller, while libzip sees only
 * an error code.
 */
#include "platform/office/package/PulledPart.h"

#include <algorithm>
#include <cstring>

namespace platform::office::package {

zip_source_t* PulledPart::Source(zip_t* archive)
{
    return zip_source_function(archive, &PulledPart::Callback, this);
}

zip_int64_t PulledPart::Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<PulledPart*>(state)->Answer(data, length, command);
}

zip_int64_t PulledPart::Answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_OPEN: try { writer_ = maker_();
        } catch (...) {
            failure_ = std::current_exception();
            zip_error_set(&error_, ZIP_ER_INTERNAL, 0);
            return -1;
        }
        buffer_.clear();
        offset_ = 0;
        return 0;
    case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), static_cast<size_t>(length));
    case ZIP_SOURCE_CLOSE:
        writer_ = nullptr;
        buffer_ = std::string();
        return 0;
    // The initialized record marks no field as valid, so no size is claimed for the part.
    case ZIP_SOURCE_STAT: zip_stat_init(static_cast<zip_stat_t*>(data)); return sizeof(zip_stat_t);
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
    default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

zip_int64_t PulledPart::Read(char* data, size_t length)
{
    try {
        size_t copied = 0;
        while (copied < length) {
            // The writer appends, so the buffer is emptied before a refill, and what one read
            // leaves over serves the next. A refill of 262144 bytes covers 32 reads of 8192.
            if (offset_ == buffer_.size()) {
                buffer_.clear();
                offset_ = 0;
                if (!writer_ || !writer_(buffer_, PieceBytes))
                    break;
            }
            const size_t piece = std::min(length - copied, buffer_.size() - offset_);
            std::memcpy(data + copied, buffer_.data() + offset_, piece);
            copied += piece;
            offset_ += piece;
        }
        // This falls short of the asked length only at the part's end; a further read then gives
        // 0, which tells libzip that the data is over.
        return static_cast<zip_int64_t>(copied);
    } catch (...) {
        // Nothing may unwind through the archive's C frames: the caller rethrows it.
        failure_ = std::current_exception();
        zip_error_set(&error_, ZIP_ER_INTERNAL, 0);
        return -1;
    }
}

std::string WholePart(const PieceWriterMaker& maker)
{
    const PieceWriter writer = maker();
    std::string whole, piece;
    while (writer(piece, 256 * 1024)) {
        whole += piece;
        piece.clear();
    }
    return whole;
}

} // namespace platform::office::package
