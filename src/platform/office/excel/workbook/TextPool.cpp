#include "platform/office/excel/workbook/TextPool.h"

#include <cstring>
#include <functional>

namespace platform::excel {

namespace {

// Large enough that the blocks' own overhead vanishes, small enough that a small workbook stays
// small; a longer text gets a block of its own.
constexpr size_t BlockBytes = 256 * 1024;
constexpr size_t OwnBlockBytes = BlockBytes / 8;
constexpr size_t FirstSlots = 1024;

size_t HashOf(std::string_view text)
{
    return std::hash<std::string_view>{}(text);
}

} // namespace

TextPool::TextPool() : slots_(FirstSlots, 0)
{
    texts_.emplace_back();
    slots_[SlotOf({})] = EmptyText + 1;
}

size_t TextPool::SlotOf(std::string_view text) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t slot = HashOf(text) & mask;; slot = (slot + 1) & mask)
        if (slots_[slot] == 0 || texts_[slots_[slot] - 1] == text)
            return slot;
}

std::optional<uint32_t> TextPool::Find(std::string_view text) const
{
    const uint32_t held = slots_[SlotOf(text)];
    return held ? std::optional<uint32_t>(held - 1) : std::nullopt;
}

uint32_t TextPool::Intern(std::string_view text)
{
    size_t slot = SlotOf(text);
    if (slots_[slot] != 0)
        return slots_[slot] - 1;
    // At most half the slots are taken, so a search ends soon.
    if (2 * (texts_.size() + 1) > slots_.size()) {
        Grow();
        slot = SlotOf(text);
    }
    const auto id = static_cast<uint32_t>(texts_.size());
    texts_.push_back(Keep(text));
    slots_[slot] = id + 1;
    return id;
}

std::string_view TextPool::Keep(std::string_view text)
{
    if (text.size() > OwnBlockBytes) {
        // The block being filled stays the one `free_` points into.
        char* own = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(text.size())).get();
        std::memcpy(own, text.data(), text.size());
        return {own, text.size()};
    }
    if (text.size() > freeBytes_) {
        free_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(BlockBytes)).get();
        freeBytes_ = BlockBytes;
    }
    std::memcpy(free_, text.data(), text.size());
    const std::string_view kept(free_, text.size());
    free_ += text.size();
    freeBytes_ -= text.size();
    return kept;
}

void TextPool::Grow()
{
    std::vector<uint32_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const uint32_t held : old) {
        if (held == 0)
            continue;
        size_t slot = HashOf(texts_[held - 1]) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = held;
    }
}

} // namespace platform::excel
