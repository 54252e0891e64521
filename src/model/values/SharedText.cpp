/*
 * Keeps unchanging characters in counted pool blocks and packs a block's address, the joined mark
 * and the text's starting position into one word. A plain block carries its characters right
 * behind the header; a joined one carries only its end and holds a counted reference to its start,
 * so blocks can form chains. PiecesBackwards walks a chain for copies and suffix tests without
 * building the whole, while CharactersFrom turns to LaidOut when contiguous characters must reach
 * into a start. Drop gives up a holder and frees blocks with the byte counts they were allocated
 * with.
 */
#include "model/values/SharedText.h"

#include "model/values/ValuePool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

// A joined text's block: its own end's characters (zero-terminated) follow it. The start's
// length is the start's own: every entry of a folder reads the one header it shares.
struct SharedText::JoinedBlock {
    // Must stay the first member: BlockOf reads either kind of block through a Header pointer to
    // the same address.
    Header header;
    SharedText start;
    // The whole text in one piece (zero-terminated), made when first viewed.
    std::atomic<char*> laidOut{nullptr};

    std::size_t StartLength() const { return start.Size(); }
    // With a whole length of 35 and a start of 30 the block's own end has 5 characters.
    std::size_t EndLength() const { return header.length - StartLength(); }
    const char* End() const { return reinterpret_cast<const char*>(this + 1); }
    static std::size_t Bytes(std::size_t endLength) { return sizeof(JoinedBlock) + endLength + 1; }
};

namespace {

// Subtracting the overhead from the limit, rather than adding it to the length, keeps the test
// itself from wrapping. A plain block's overhead is 9 bytes (8 of header, 1 terminator), so the
// whole block's size still fits 32 bits.
std::uint32_t CheckedLength(std::size_t length, std::size_t overhead)
{
    if (length > std::numeric_limits<std::uint32_t>::max() - overhead)
        throw std::length_error("text too long for a value");
    return static_cast<std::uint32_t>(length);
}

} // namespace

SharedText::SharedText(std::string_view text)
{
    const std::uint32_t length = CheckedLength(text.size(), BlockBytes(0));
    void* memory = AllocateValueMemory(BlockBytes(length));
    Header* block = std::construct_at(static_cast<Header*>(memory));
    block->holders.store(1, std::memory_order_relaxed);
    block->length = length;
    char* chars = reinterpret_cast<char*>(block + 1);
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
    bits_ = reinterpret_cast<std::uintptr_t>(block);
    // The destructor does not run for a constructor that throws, so the block has to be freed here
    // by hand.
    if ((bits_ & ~AddressMask) != 0) { // a heap beyond 48 bits of address: never on this platform
        FreeValueMemory(block, BlockBytes(length));
        throw std::bad_alloc();
    }
}

SharedText SharedText::Joined(const SharedText& start, std::string_view end)
{
    // A null start has size 0 and takes this branch too, so the start inside a joined block is
    // never null.
    if (start.Size() < ShortestSharedStart) {
        std::string whole = start.Copy();
        whole.append(end);
        return SharedText(whole);
    }
    const std::uint32_t endLength = CheckedLength(end.size(), JoinedBlock::Bytes(0));
    const std::uint32_t length = CheckedLength(start.Size() + end.size(), 0);
    void* memory = AllocateValueMemory(JoinedBlock::Bytes(endLength));
    if ((reinterpret_cast<std::uintptr_t>(memory) & ~AddressMask) != 0) { // as for a plain block
        FreeValueMemory(memory, JoinedBlock::Bytes(endLength));
        throw std::bad_alloc();
    }
    auto* block = std::construct_at(static_cast<JoinedBlock*>(memory));
    block->header.holders.store(1, std::memory_order_relaxed);
    block->header.length = length;
    // Adds a holder to the start's block, which keeps it alive as long as this one. If the start
    // is a tail, its starting position comes along in its bits.
    block->start = start;
    char* chars = reinterpret_cast<char*>(block + 1);
    std::memcpy(chars, end.data(), end.size());
    chars[end.size()] = '\0';
    SharedText joined;
    joined.bits_ = reinterpret_cast<std::uintptr_t>(block) | JoinedBit;
    return joined;
}

SharedText::SharedText(const SharedText& other) noexcept : bits_(other.bits_)
{
    // Relaxed order is enough, since the source already holds the block and it cannot vanish
    // during the copy.
    if (Header* block = Block())
        block->holders.fetch_add(1, std::memory_order_relaxed);
}

SharedText::SharedText(SharedText&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}

SharedText& SharedText::operator=(const SharedText& other) noexcept
{
    // The old block goes with the temporary after the swap, so assigning a text to itself leaves
    // its count as it was.
    SharedText copy(other);
    std::swap(bits_, copy.bits_);
    return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept
{
    SharedText taken(std::move(other));
    std::swap(bits_, taken.bits_);
    return *this;
}

SharedText::~SharedText()
{
    Drop();
}

// A joined block's last holder lets go of its start too: a loop, not a recursion, however long
// the chain of starts.
void SharedText::Drop() noexcept
{
    std::uintptr_t bits = std::exchange(bits_, 0);
    while (Header* block = BlockOf(bits)) {
        if (block->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if ((bits & JoinedBit) == 0) {
            FreeValueMemory(block, BlockBytes(block->length));
            return;
        }
        auto* joined = reinterpret_cast<JoinedBlock*>(block);
        // Taken before the start is detached, because EndLength is worked out from the start's
        // size.
        const std::size_t bytes = JoinedBlock::Bytes(joined->EndLength());
        // Moves the start's holder into the loop. Left in place, it would be dropped by the
        // destructor below, one nested call per link of the chain.
        bits = std::exchange(joined->start.bits_, 0);
        if (char* laid = joined->laidOut.load(std::memory_order_acquire))
            FreeValueMemory(laid, std::size_t{block->length} + 1);
        std::destroy_at(joined);
        FreeValueMemory(joined, bytes);
    }
}

template <class Piece>
bool SharedText::PiecesBackwards(std::uintptr_t bits, std::size_t from, std::size_t end, Piece&& piece)
{
    // Moves along with `from` at each step into a start, so the offsets given to `piece` stay
    // relative to the first character asked for.
    std::size_t origin = from;
    while (from < end) {
        const Header* block = BlockOf(bits);
        if ((bits & JoinedBit) == 0)
            return piece(reinterpret_cast<const char*>(block + 1) + from, from - origin, end - from);
        // A joined block that is already laid out answers for the rest of the range, and the walk
        // need not go deeper.
        const auto* joined = reinterpret_cast<const JoinedBlock*>(block);
        if (const char* laid = joined->laidOut.load(std::memory_order_acquire))
            return piece(laid + from, from - origin, end - from);
        const std::size_t startLength = joined->StartLength();
        // Take a 30-character start that begins at 10 in its block, an end of 5, and the range
        // [28, 35). The end gives 5 characters at offset 2, the range shrinks to [28, 30), and the
        // shift by 10 makes it [38, 40) in the start's block, which gives 2 characters at offset
        // 0.
        if (end > startLength) {
            const std::size_t first = std::max(from, startLength);
            if (!piece(joined->End() + (first - startLength), first - origin, end - first))
                return false;
            end = first;
        }
        // The rest lies in the start, which begins at its own place in its block.
        const std::size_t shift = joined->start.Start();
        bits = joined->start.bits_;
        from += shift;
        end += shift;
        origin += shift;
    }
    return true;
}

// Writes exactly end - from characters and no terminator; the caller provides the room and adds a
// zero where one is needed.
void SharedText::CopyOut(std::uintptr_t bits, std::size_t from, std::size_t end, char* out) noexcept
{
    PiecesBackwards(bits, from, end, [out](const char* chars, std::size_t at, std::size_t count) {
        std::memcpy(out + at, chars, count);
        return true;
    });
}

// Two readers may lay out at once: the first one's copy stays, the other's goes.
const char* SharedText::LaidOut(std::uintptr_t bits)
{
    auto* joined = reinterpret_cast<JoinedBlock*>(BlockOf(bits));
    char* laid = joined->laidOut.load(std::memory_order_acquire);
    if (laid != nullptr)
        return laid;
    const std::size_t length = joined->header.length;
    auto* made = static_cast<char*>(AllocateValueMemory(length + 1));
    CopyOut(bits, 0, length, made);
    made[length] = '\0';
    // On failure the exchange puts the other reader's pointer into `laid`, which is then returned
    // in place of this copy.
    if (joined->laidOut.compare_exchange_strong(laid, made, std::memory_order_acq_rel))
        return made;
    FreeValueMemory(made, length + 1);
    return laid;
}

const char* SharedText::CharactersFrom(std::uintptr_t bits, std::size_t from)
{
    const Header* block = BlockOf(bits);
    if ((bits & JoinedBit) == 0)
        return reinterpret_cast<const char*>(block + 1) + from;
    const auto* joined = reinterpret_cast<const JoinedBlock*>(block);
    // The end is contiguous and terminated already. With a start of 30, position 32 is End() + 2,
    // while position 29 needs the whole text laid out.
    if (from >= joined->StartLength())
        return joined->End() + (from - joined->StartLength());
    return LaidOut(bits) + from;
}

SharedText SharedText::Tail(std::size_t count) const
{
    const std::size_t size = Size();
    if (count >= size)
        return *this;
    // Positions count from the block's beginning, so tails of tails add up: 10 characters starting
    // at 5, cut to 4, start at 5 + 6 = 11.
    const std::size_t start = Start() + (size - count);
    // The start has only 16 bits in the word, so one beyond 65535 cannot be kept there and the
    // tail gets a block of its own.
    if (start > LargestStart) {
        std::string copy(count, '\0');
        CopyOut(bits_, start, Block()->length, copy.data());
        return SharedText(copy);
    }
    SharedText tail(*this);
    // The mask clears the old start but keeps the joined mark, which lies within the address bits.
    tail.bits_ = (tail.bits_ & AddressMask) | (static_cast<std::uintptr_t>(start) << StartShift);
    return tail;
}

std::string_view SharedText::View() const
{
    // A text always runs to the end of its block, so its length is the block's length less its
    // start, and a tail shares the terminator.
    const Header* block = Block();
    return block ? std::string_view(CharactersFrom(bits_, Start()), block->length - Start()) : std::string_view();
}

const char* SharedText::Data() const
{
    return Block() ? CharactersFrom(bits_, Start()) : nullptr;
}

std::size_t SharedText::Size() const noexcept
{
    const Header* block = Block();
    return block ? block->length - Start() : 0;
}

std::string SharedText::Copy() const
{
    std::string text(Size(), '\0');
    if (const Header* block = Block())
        CopyOut(bits_, Start(), block->length, text.data());
    return text;
}

bool SharedText::EndsWith(std::string_view text) const noexcept
{
    if (text.size() > Size())
        return false;
    // Answered before the block is touched, since a null text has none. Past this point the text
    // has at least one character and thus a block.
    if (text.empty())
        return true;
    const std::size_t end = Block()->length;
    // The last piece is compared first, so a mismatch there ends the test before the start is
    // read.
    return PiecesBackwards(bits_, end - text.size(), end, [text](const char* chars, std::size_t at, std::size_t count) {
        return std::memcmp(chars, text.data() + at, count) == 0;
    });
}
