#include "model/values/SharedText.h"

#include "model/values/ValuePool.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

SharedText::SharedText(std::string_view text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - BlockBytes(0))
        throw std::length_error("text too long for a value");
    void* memory = AllocateValueMemory(BlockBytes(text.size()));
    Header* block = std::construct_at(static_cast<Header*>(memory));
    block->holders.store(1, std::memory_order_relaxed);
    block->length = static_cast<std::uint32_t>(text.size());
    char* chars = reinterpret_cast<char*>(block + 1);
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
    bits_ = reinterpret_cast<std::uintptr_t>(block);
    if ((bits_ & ~AddressMask) != 0) { // a heap beyond 48 bits of address: never on this platform
        FreeValueMemory(block, BlockBytes(text.size()));
        throw std::bad_alloc();
    }
}

SharedText::SharedText(const SharedText& other) noexcept : bits_(other.bits_)
{
    if (Header* block = Block())
        block->holders.fetch_add(1, std::memory_order_relaxed);
}

SharedText::SharedText(SharedText&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}

SharedText& SharedText::operator=(const SharedText& other) noexcept
{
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

void SharedText::Drop() noexcept
{
    if (Header* block = Block(); block && block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        FreeValueMemory(block, BlockBytes(block->length));
    bits_ = 0;
}

SharedText SharedText::Tail(std::size_t count) const
{
    const std::string_view text = View();
    if (count >= text.size())
        return *this;
    const std::size_t start = Start() + (text.size() - count);
    if (start > LargestStart)
        return SharedText(text.substr(text.size() - count));
    SharedText tail(*this);
    tail.bits_ = (tail.bits_ & AddressMask) | (static_cast<std::uintptr_t>(start) << StartShift);
    return tail;
}

std::string_view SharedText::View() const noexcept
{
    const Header* block = Block();
    return block ? std::string_view(Data(), block->length - Start()) : std::string_view();
}

const char* SharedText::Data() const noexcept
{
    const Header* block = Block();
    return block ? reinterpret_cast<const char*>(block + 1) + Start() : nullptr;
}
