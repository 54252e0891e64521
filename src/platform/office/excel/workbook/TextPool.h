// The texts of a workbook's cells, rows and links, each held once: a cell keeps the number of its
// text. A large export repeats its paths and kinds over columns and sheets, and a string per cell
// would cost more than the text itself; here a text costs its bytes, a view and a slot.
// Texts are never taken out again: a workbook rewritten cell by cell keeps its older texts until
// it is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::excel {

class TextPool {
public:
    static constexpr uint32_t EmptyText = 0; // always held

    TextPool();
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // The number of the text, added when it is new.
    uint32_t Intern(std::string_view text);
    std::optional<uint32_t> Find(std::string_view text) const;
    // Valid for as long as the pool lives.
    std::string_view Text(uint32_t id) const { return texts_[id]; }
    uint32_t Count() const { return static_cast<uint32_t>(texts_.size()); }

private:
    std::string_view Keep(std::string_view text);
    size_t SlotOf(std::string_view text) const; // the text's slot, or the free one it would take
    void Grow();

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr; // in the last block
    size_t freeBytes_ = 0;
    std::vector<std::string_view> texts_;
    std::vector<uint32_t> slots_; // open addressing by the text's hash: its number + 1, 0 when free
};

} // namespace platform::excel
