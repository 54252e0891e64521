// The characters of a text value: length and characters (zero-terminated) in one block, which the
// values holding the same text, or a tail of it, share. A block never changes once made, so a
// copy only counts one more holder. Null (no text) and the empty text are distinct.
// The count of holders is atomic: the searches copy values on worker threads, and two nodes
// of one tree may share a block.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

class SharedText {
public:
    SharedText() noexcept = default;
    // A new block holding the whole text, embedded null characters included.
    explicit SharedText(std::string_view text);
    SharedText(const SharedText& other) noexcept;
    SharedText(SharedText&& other) noexcept;
    SharedText& operator=(const SharedText& other) noexcept;
    SharedText& operator=(SharedText&& other) noexcept;
    ~SharedText();

    // The last `count` characters (all when there are fewer); null for null. A tail shares the
    // block where its start can be kept beside the block's address, else it gets a copy.
    SharedText Tail(std::size_t count) const;

    bool IsNull() const noexcept { return bits_ == 0; }
    // The text, empty for null.
    std::string_view View() const noexcept;
    // The zero-terminated characters; null for null.
    const char* Data() const noexcept;
    // Whether both hold characters of the same block (not merely equal texts).
    bool SharesWith(const SharedText& other) const noexcept { return !IsNull() && Block() == other.Block(); }

private:
    struct Header {
        std::atomic<std::uint32_t> holders;
        std::uint32_t length;
    };

    static_assert(sizeof(std::uintptr_t) == 8, "the text's start is kept in the address's unused bits");
    // Addresses of this platform's heap fit in 48 bits: the top 16 keep where the text starts.
    static constexpr unsigned StartShift = 48;
    static constexpr std::uintptr_t AddressMask = (std::uintptr_t{1} << StartShift) - 1;
    static constexpr std::uint32_t LargestStart = 0xFFFF;

    static std::size_t BlockBytes(std::size_t length) { return sizeof(Header) + length + 1; }
    Header* Block() const noexcept { return reinterpret_cast<Header*>(bits_ & AddressMask); }
    std::uint32_t Start() const noexcept { return static_cast<std::uint32_t>(bits_ >> StartShift); }
    void Drop() noexcept;

    // The block's address, and in the top bits where the text starts in it (a tail's first
    // character); 0 for null.
    std::uintptr_t bits_ = 0;
};
