// The bytes of a PDF file as qpdf reads them, taken from the file a block at a time and kept in
// memory: qpdf seeks to each object it resolves and reads it in small pieces, which through a
// FILE* costs a seek and a read each; here each block is read once, at its offset, and every
// later read of it is served from memory. Only the blocks qpdf asks for are read, so a large
// document whose table and page tree lie in a few of them costs only those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <qpdf/InputSource.hh>

#include "platform/fs/Descriptor.h"

namespace platform::pdf {

class QPDF_DLL_CLASS BlockInputSource final : public InputSource {
public:
    // Reads the open regular file `fd` (owned from here on), named `name` in qpdf's messages.
    BlockInputSource(int fd, std::string name);
    ~BlockInputSource() override;
    BlockInputSource(const BlockInputSource&) = delete;
    BlockInputSource& operator=(const BlockInputSource&) = delete;

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char ch) override;

private:
    struct Block {
        qpdf_offset_t start = -1;
        std::vector<char> bytes; // fewer than a block's worth at the end of the file
        std::uint64_t used = 0;  // when it was last read, for the choice of the one to replace
    };

    const Block& BlockAt(qpdf_offset_t offset);
    Block& FreeBlock();

    platform::fs::Descriptor fd_;
    std::string name_;
    qpdf_offset_t size_ = 0; // at the open: a file that grows while it is read is read as it was
    qpdf_offset_t position_ = 0;
    std::vector<Block> blocks_;
    std::uint64_t reads_ = 0;
};

} // namespace platform::pdf
