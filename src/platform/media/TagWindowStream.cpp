/*
 * Wraps a TagLib file stream and limits what can be read of it to two windows, one at the start
 * and one at the end. The constructor measures the tags to set headEnd_ and tailStart_; afterwards
 * readBlock asks Readable how far it may read from the current position. Seeking and telling go
 * straight to the wrapped stream, so its position is the only one kept.
 */
#include "platform/media/TagWindowStream.h"

#include <algorithm>

#include <taglib/tfilestream.h>

#include "platform/media/Container.h"

namespace platform::media::detail {

namespace {

// What is searched for an audio frame behind the start's tag, and for the last frame before the
// end's tags.
constexpr long SearchedBytes = static_cast<long>(MpegSearchedBytes);

// Puts together four bytes of seven bits each, high byte first: 00 00 02 01 gives 2 * 128 + 1 =
// 257.
uint32_t Synchsafe(const TagLib::ByteVector& b, unsigned at)
{
    uint32_t n = 0;
    for (unsigned i = 0; i < 4; ++i)
        n = (n << 7) | (static_cast<uint8_t>(b[static_cast<int>(at + i)]) & 0x7F);
    return n;
}

// Goes from the last byte to the first: 20 01 00 00 in hex gives 0x120, or 288.
uint32_t LittleEndian(const TagLib::ByteVector& b, unsigned at)
{
    uint32_t n = 0;
    for (unsigned i = 4; i-- > 0;)
        n = (n << 8) | static_cast<uint8_t>(b[static_cast<int>(at + i)]);
    return n;
}

// The bytes of the ID3v2 tag at the start, with its header and footer; 0 without one.
long Id3v2Bytes(TagLib::IOStream& file)
{
    file.seek(0);
    const TagLib::ByteVector header = file.readBlock(10);
    if (header.size() < 10 || !header.startsWith("ID3"))
        return 0;
    const bool footer = (static_cast<uint8_t>(header[5]) & 0x10) != 0;
    return 10 + static_cast<long>(Synchsafe(header, 6)) + (footer ? 10 : 0);
}

// The bytes of an APE tag before the end (behind it an ID3v1 tag may stand), its header included.
long ApeBytes(TagLib::IOStream& file, long length)
{
    // A footer takes 32 bytes; 160 looks for it in front of a 128-byte ID3v1 tag.
    for (const long footerFromEnd : {32L, 160L}) {
        if (length < footerFromEnd)
            continue;
        file.seek(length - footerFromEnd);
        const TagLib::ByteVector footer = file.readBlock(32);
        if (footer.size() == 32 && footer.startsWith("APETAGEX"))
            return static_cast<long>(LittleEndian(footer, 12)) + 32 + footerFromEnd;
    }
    return 0;
}

} // namespace

TagWindowStream::TagWindowStream(const std::string& path)
    : file_(std::make_unique<TagLib::FileStream>(path.c_str(), true))
{
    // The bounds stay 0, so Readable grants nothing.
    if (!file_->isOpen())
        return;
    length_ = file_->length();
    headEnd_ = std::min(length_, Id3v2Bytes(*file_) + SearchedBytes);
    // Never before headEnd_: in a short file the windows meet instead of overlapping.
    tailStart_ = std::max(headEnd_, length_ - ApeBytes(*file_, length_) - SearchedBytes);
    file_->seek(0);
}

TagWindowStream::~TagWindowStream() = default;

TagLib::FileName TagWindowStream::name() const
{
    return file_->name();
}

long TagWindowStream::Readable(long position) const
{
    if (position < 0)
        return 0;
    if (position < headEnd_)
        return headEnd_ - position;
    if (position >= tailStart_ && position < length_)
        return length_ - position;
    return 0;
}

TagLib::ByteVector TagWindowStream::readBlock(unsigned long length)
{
    const long readable = Readable(file_->tell());
    // The cap comes before the cast, since a huge unsigned length could turn negative as a long.
    const auto wanted =
        static_cast<unsigned long>(std::min<long>(readable, static_cast<long>(std::min(length, 0x7FFFFFFFUL))));
    if (wanted == 0)
        return {};
    TagLib::ByteVector block = file_->readBlock(wanted);
    bytesRead_ += block.size();
    return block;
}

bool TagWindowStream::isOpen() const
{
    return file_->isOpen();
}

void TagWindowStream::seek(long offset, Position p)
{
    file_->seek(offset, p);
}

void TagWindowStream::clear()
{
    file_->clear();
}

long TagWindowStream::tell() const
{
    return file_->tell();
}

long TagWindowStream::length()
{
    return length_;
}

} // namespace platform::media::detail
