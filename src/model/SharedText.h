// The characters of a text value: length and characters (zero-terminated) in one block, which the
// values holding the same text, or a tail of it, share. A block never changes once made, so a
// copy only counts one more holder. Null (no text) and the empty text are distinct.
// Single-threaded, as the values are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class SharedText
{
public:
    SharedText() noexcept = default;
    // A new block holding the whole text, embedded null characters included.
    explicit SharedText(std::string_view text);
    SharedText(const SharedText& other) noexcept;
    SharedText(SharedText&& other) noexcept;
    SharedText& operator=(const SharedText& other) noexcept;
    SharedText& operator=(SharedText&& other) noexcept;
    ~SharedText();

    // The last `count` characters (all when there are fewer) in the same block; null for null.
    SharedText Tail(std::size_t count) const noexcept;

    bool IsNull() const noexcept { return block_ == nullptr; }
    // The text, empty for null.
    std::string_view View() const noexcept;
    // The zero-terminated characters; null for null.
    const char* Data() const noexcept;
    // Whether both hold characters of the same block (not merely equal texts).
    bool SharesWith(const SharedText& other) const noexcept { return block_ != nullptr && block_ == other.block_; }

private:
    struct Header {
        std::uint32_t holders;
        std::uint32_t length;
    };

    static std::size_t BlockBytes(std::size_t length) { return sizeof(Header) + length + 1; }
    void Drop() noexcept;

    Header* block_ = nullptr;
    // Where the text starts in the block: a tail's first character.
    std::uint32_t start_ = 0;
};
