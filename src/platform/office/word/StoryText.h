// The items of a story held as UTF-8 text with a format per run of items, not per character: a
// character item is its character's bytes, each other kind one control byte that no character
// item can be (the text model keeps no control characters), so a story costs about what its
// text does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::office::word {

enum class ItemKind : uint8_t { Char, Tab, PageBreak, ParagraphEnd, PageField, NumPagesField };

struct Item {
    ItemKind kind;
    char32_t ch;     // the character of a Char item
    uint32_t format; // index into the document's format table
};

class StoryText {
public:
    static StoryText Of(const Item& item);

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The item at a position (position < size()).
    Item operator[](size_t position) const;
    Item back() const { return (*this)[size_ - 1]; }

    void push_back(const Item& item);
    void pop_back() { Erase(size_ - 1, size_); }
    void Insert(size_t position, const StoryText& items);
    void Erase(size_t start, size_t end);
    // Each format of the items in [start, end) becomes what `change` gives for it.
    void Reformat(size_t start, size_t end, const std::function<uint32_t(uint32_t)>& change);

    // Reads the items in order.
    class Cursor {
    public:
        explicit Cursor(const StoryText& text) : text_(text) {}
        bool AtEnd() const { return position_ == text_.size_; }
        Item Next();

    private:
        const StoryText& text_;
        size_t position_ = 0;
        size_t offset_ = 0;
        size_t run_ = 0;
    };

private:
    struct Run {
        size_t end; // the position after the run's last item
        uint32_t format;
    };

    size_t ByteOffset(size_t position) const;
    size_t Advance(size_t offset, size_t items) const;
    Item Decode(size_t offset, uint32_t format) const;
    size_t RunAt(size_t position) const;
    // A run boundary at the position; gives the index of the run that starts there.
    size_t SplitAt(size_t position);
    void Append(const StoryText& items);
    void MergeRuns();
    void Forget(size_t position);

    std::string bytes_;
    std::vector<Run> runs_;
    size_t size_ = 0;
    // The byte offset of every Stride-th item, as far as it was needed since the last change.
    mutable std::vector<size_t> checkpoints_;
};

} // namespace platform::office::word
