// The characters of a text value: length and characters (zero-terminated) in one block, which the
// values holding the same text, or a tail of it, share. A block never changes once made, so a
// copy only counts one more holder. Null (no text) and the empty text are distinct.
// A joined text holds another text as its beginning by reference and only its own end: the paths
// of one folder's entries keep the folder's path once. Its characters are laid out in one piece
// when first asked for as a view, and kept with it from then on.
// The count of holders is atomic: the searches copy values on worker threads, and two nodes
// of one tree may share a block.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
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

    // The text `start` followed by `end`, holding `start` by reference; a null start counts as
    // the empty text. A start too short to pay for the reference is copied instead.
    static SharedText Joined(const SharedText& start, std::string_view end);

    // The last `count` characters (all when there are fewer); null for null. A tail shares the
    // block where its start can be kept beside the block's address, else it gets a copy.
    SharedText Tail(std::size_t count) const;

    bool IsNull() const noexcept { return bits_ == 0; }
    // The text, empty for null. A joined text is laid out for it unless the view lies in its end.
    std::string_view View() const;
    // The zero-terminated characters; null for null. Lays out as View does.
    const char* Data() const;
    // These never lay a joined text out.
    std::size_t Size() const noexcept;
    std::string Copy() const;
    bool EndsWith(std::string_view text) const noexcept;
    bool Equals(std::string_view text) const noexcept { return Size() == text.size() && EndsWith(text); }
    // Whether both hold characters of the same block (not merely equal texts).
    bool SharesWith(const SharedText& other) const noexcept { return !IsNull() && Block() == other.Block(); }

private:
    struct Header {
        std::atomic<std::uint32_t> holders;
        std::uint32_t length; // of the whole text, a joined one's start included
    };
    struct JoinedBlock;

    static_assert(sizeof(std::uintptr_t) == 8, "the text's start is kept in the address's unused bits");
    // Addresses of this platform's heap fit in 48 bits: the top 16 keep where the text starts.
    static constexpr unsigned StartShift = 48;
    static constexpr std::uintptr_t AddressMask = (std::uintptr_t{1} << StartShift) - 1;
    static constexpr std::uint32_t LargestStart = 0xFFFF;
    // Blocks are aligned to eight bytes: the lowest bit of the address marks a joined block.
    static constexpr std::uintptr_t JoinedBit = 1;
    // A joined block's header is two words longer than a plain one's: a shorter start would save
    // next to nothing and cost a lay-out when viewed.
    static constexpr std::size_t ShortestSharedStart = 24;

    static std::size_t BlockBytes(std::size_t length) { return sizeof(Header) + length + 1; }
    static Header* BlockOf(std::uintptr_t bits) noexcept
    {
        return reinterpret_cast<Header*>(bits & AddressMask & ~JoinedBit);
    }
    Header* Block() const noexcept { return BlockOf(bits_); }
    std::uint32_t Start() const noexcept { return static_cast<std::uint32_t>(bits_ >> StartShift); }
    // Hands `piece` the characters [from, end) of a block's whole text, given by a text's bits, in
    // contiguous pieces from the last to the first, with where each lies from `from`; stops when
    // `piece` answers false, and answers whether it never did.
    template <class Piece>
    static bool PiecesBackwards(std::uintptr_t bits, std::size_t from, std::size_t end, Piece&& piece);
    static void CopyOut(std::uintptr_t bits, std::size_t from, std::size_t end, char* out) noexcept;
    // The contiguous characters of a block's whole text from `from` on, laid out where need be.
    static const char* CharactersFrom(std::uintptr_t bits, std::size_t from);
    // A joined block's whole text in one piece, made the first time.
    static const char* LaidOut(std::uintptr_t bits);
    void Drop() noexcept;

    // The block's address, and in the top bits where the text starts in it (a tail's first
    // character); 0 for null.
    std::uintptr_t bits_ = 0;
};
