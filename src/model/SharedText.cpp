/*
 * Puts a header, the characters and a closing zero in one block of value memory, which copies and
 * tails share by counting holders. The last holder to let go frees it, passing the same size as
 * was allocated.
 */
#include "model/SharedText.h"

#include "model/ValuePool.h"

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

SharedText::SharedText(std::string_view text)
{
    // Keeps the whole block's size, header and closing zero included, within 32 bits, so the casts
    // of length and start_ lose nothing.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - BlockBytes(0))
        throw std::length_error("text too long for a value");
    void* memory = AllocateValueMemory(BlockBytes(text.size()));
    block_ = std::construct_at(static_cast<Header*>(memory), Header{1, static_cast<std::uint32_t>(text.size())});
    char* chars = reinterpret_cast<char*>(block_ + 1);
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
}

SharedText::SharedText(const SharedText& other) noexcept : block_(other.block_), start_(other.start_)
{
    if (block_)
        ++block_->holders;
}

SharedText::SharedText(SharedText&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)), start_(std::exchange(other.start_, 0))
{
}

SharedText& SharedText::operator=(const SharedText& other) noexcept
{
    // The new block gains its holder before the old one loses its own when copy is destroyed, so
    // self-assignment cannot free the text.
    SharedText copy(other);
    std::swap(block_, copy.block_);
    std::swap(start_, copy.start_);
    return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept
{
    SharedText taken(std::move(other));
    std::swap(block_, taken.block_);
    std::swap(start_, taken.start_);
    return *this;
}

SharedText::~SharedText() { Drop(); }

void SharedText::Drop() noexcept
{
    if (block_ && --block_->holders == 0)
        FreeValueMemory(block_, BlockBytes(block_->length));
    block_ = nullptr;
    start_ = 0;
}

SharedText SharedText::Tail(std::size_t count) const noexcept
{
    SharedText tail(*this);
    const std::size_t size = View().size();
    // With "abcdef" and start_ at 2 the view has 4 characters; Tail(3) moves start_ to 3, giving
    // "def".
    if (count < size)
        tail.start_ += static_cast<std::uint32_t>(size - count);
    return tail;
}

std::string_view SharedText::View() const noexcept
{
    return block_ ? std::string_view(Data(), block_->length - start_) : std::string_view();
}

const char* SharedText::Data() const noexcept
{
    return block_ ? reinterpret_cast<const char*>(block_ + 1) + start_ : nullptr;
}
