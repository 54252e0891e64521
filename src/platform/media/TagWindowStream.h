// An MPEG audio file as TagLib reads it for its tags: only the places the formats put them are
// read, the ID3v2 tag with the first mebibyte behind it at the start and the ID3v1, APE and
// Lyrics tags with the last mebibyte at the end. TagLib's searches for a tag or an audio frame
// otherwise go through every byte of a file that has neither (a large or sparse file named .mp3);
// here a read between the two places finds nothing, as at the file's end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <taglib/tiostream.h>

namespace platform::media::detail {

class TagWindowStream final : public TagLib::IOStream {
public:
    // Opens the file for reading; isOpen() is false when it can't be opened.
    explicit TagWindowStream(const std::string& path);
    ~TagWindowStream() override;
    TagWindowStream(const TagWindowStream&) = delete;
    TagWindowStream& operator=(const TagWindowStream&) = delete;

    // Bytes handed to TagLib so far.
    std::uint64_t BytesRead() const { return bytesRead_; }

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    // Read only: every change is refused.
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override;
    void seek(long offset, Position p = Beginning) override;
    void clear() override;
    long tell() const override;
    long length() override;
    void truncate(long) override {}

private:
    // How many bytes from the position may be read: to the end of the start's window, or of the
    // file in the end's window; 0 between them.
    long Readable(long position) const;

    std::unique_ptr<TagLib::IOStream> file_;
    long length_ = 0;
    long headEnd_ = 0;
    long tailStart_ = 0;
    std::uint64_t bytesRead_ = 0;
};

} // namespace platform::media::detail
