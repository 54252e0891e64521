/*
 * Keeps the text bytes and the format runs in step. An insertion or erasure in the middle edits
 * the bytes, cuts the runs at the edges of the change, shifts the later run ends and merges equal
 * neighbours again. Positions count items, and ByteOffset turns them into byte offsets with the
 * help of checkpoints, which Forget trims after such an edit. The runs stay sorted by their end,
 * and the last end equals size_.
 */
#include "platform/office/word/StoryText.h"

#include <algorithm>

#include "platform/text/Utf.h"

namespace platform::office::word {

namespace {

constexpr size_t Stride = 4096;

// The control bytes of the kinds other than Char.
constexpr char TabByte = '\t';
constexpr char ParagraphByte = '\n';
constexpr char PageBreakByte = '\f';
constexpr char PageFieldByte = '\x01';
constexpr char NumPagesFieldByte = '\x02';

// Right only for the first byte of an item: the control bytes count as one, and a continuation
// byte would be taken for a lead of two.
size_t SequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

void Encode(std::string& out, const Item& item)
{
    switch (item.kind) {
    case ItemKind::Tab: out += TabByte; break;
    case ItemKind::ParagraphEnd: out += ParagraphByte; break;
    case ItemKind::PageBreak: out += PageBreakByte; break;
    case ItemKind::PageField: out += PageFieldByte; break;
    case ItemKind::NumPagesField: out += NumPagesFieldByte; break;
    case ItemKind::Char:
        // A control character would read back as another kind; the model never holds one.
        text::AppendUtf8(out, item.ch < 0x20 ? U'\uFFFD' : item.ch);
        break;
    }
}

} // namespace

StoryText StoryText::Of(const Item& item)
{
    StoryText text;
    text.push_back(item);
    return text;
}

// Each call searches the runs and may walk up to a stride of bytes, so reading in order is cheaper
// through a Cursor.
Item StoryText::operator[](size_t position) const
{
    return Decode(ByteOffset(position), runs_[RunAt(position)].format);
}

void StoryText::push_back(const Item& item)
{
    Encode(bytes_, item);
    ++size_;
    if (!runs_.empty() && runs_.back().format == item.format)
        runs_.back().end = size_;
    else
        runs_.push_back({size_, item.format});
}

void StoryText::Insert(size_t position, const StoryText& items)
{
    position = std::min(position, size_);
    if (items.empty())
        return;
    // At the end no run needs a cut and no checkpoint goes stale.
    if (position == size_)
        return Append(items);
    // The byte offset has to be found before bytes_ grows, because ByteOffset compares its length
    // with size_.
    bytes_.insert(ByteOffset(position), items.bytes_);
    Forget(position);
    // Inserting 2 items at 5 into a single run ending at 10 cuts it into ends 5 and 10, moves the
    // 10 to 12 and puts the new run's end, 2 + 5 = 7, between them: 5, 7, 12. With one format
    // throughout, MergeRuns leaves a single run ending at 12.
    const size_t at = SplitAt(position);
    for (size_t i = at; i < runs_.size(); ++i)
        runs_[i].end += items.size_;
    std::vector<Run> inserted = items.runs_;
    for (Run& run : inserted)
        run.end += position;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    size_ += items.size_;
    MergeRuns();
}

// Only the seam can merge: a reader that appends piece by piece stays linear.
void StoryText::Append(const StoryText& items)
{
    bytes_ += items.bytes_;
    for (const Run& run : items.runs_) {
        if (!runs_.empty() && runs_.back().format == run.format)
            runs_.back().end = size_ + run.end;
        else
            runs_.push_back({size_ + run.end, run.format});
    }
    size_ += items.size_;
}

void StoryText::Erase(size_t start, size_t end)
{
    end = std::min(end, size_);
    if (start >= end)
        return;
    // Both offsets are taken while the bytes and size_ still agree.
    const size_t from = ByteOffset(start);
    bytes_.erase(from, ByteOffset(end) - from);
    Forget(start);
    // The start is cut first: the cut at the end comes later in the list and leaves `first` valid,
    // whereas the reverse order could shift `last`. The runs in [first, last) then cover exactly
    // the erased items.
    const size_t first = SplitAt(start);
    const size_t last = SplitAt(end);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    for (size_t i = first; i < runs_.size(); ++i)
        runs_[i].end -= end - start;
    size_ -= end - start;
    MergeRuns();
}

void StoryText::Reformat(size_t start, size_t end, const std::function<uint32_t(uint32_t)>& change)
{
    end = std::min(end, size_);
    if (start >= end)
        return;
    const size_t first = SplitAt(start);
    const size_t last = SplitAt(end);
    // The callback runs once a run, not once an item. The text and its checkpoints stay as they
    // are, but neighbours may now share a format and need merging.
    for (size_t i = first; i < last; ++i)
        runs_[i].format = change(runs_[i].format);
    MergeRuns();
}

// Keeps the byte offset and run index between calls, so a full read is linear. It must not be
// called at the end, and the text must outlive the cursor and stay unchanged while it is read.
Item StoryText::Cursor::Next()
{
    const Item item = text_.Decode(offset_, text_.runs_[run_].format);
    offset_ += SequenceLength(static_cast<unsigned char>(text_.bytes_[offset_]));
    if (++position_ == text_.runs_[run_].end)
        ++run_;
    return item;
}

size_t StoryText::ByteOffset(size_t position) const
{
    // An item takes at least one byte, so equal counts mean that positions and offsets are the
    // same.
    if (bytes_.size() == size_)
        return position; // every item one byte
    if (position == size_)
        return bytes_.size();
    const size_t block = position / Stride;
    if (checkpoints_.empty())
        checkpoints_.push_back(0);
    // Checkpoints are added only as far as the asked block. Position 5000 lies in block 1, so the
    // walk starts at item 4096 and passes 904 items.
    while (checkpoints_.size() <= block)
        checkpoints_.push_back(Advance(checkpoints_.back(), Stride));
    return Advance(checkpoints_[block], position - block * Stride);
}

size_t StoryText::Advance(size_t offset, size_t items) const
{
    for (; items > 0; --items)
        offset += SequenceLength(static_cast<unsigned char>(bytes_[offset]));
    return offset;
}

Item StoryText::Decode(size_t offset, uint32_t format) const
{
    switch (bytes_[offset]) {
    case TabByte: return {ItemKind::Tab, 0, format};
    case ParagraphByte: return {ItemKind::ParagraphEnd, 0, format};
    case PageBreakByte: return {ItemKind::PageBreak, 0, format};
    case PageFieldByte: return {ItemKind::PageField, 0, format};
    case NumPagesFieldByte: return {ItemKind::NumPagesField, 0, format};
    default: return {ItemKind::Char, text::DecodeUtf8(bytes_, offset), format};
    }
}

size_t StoryText::RunAt(size_t position) const
{
    // Finds the first run whose end lies beyond the position, as ends are exclusive; position
    // size_ gives runs_.size().
    return static_cast<size_t>(
        std::upper_bound(runs_.begin(), runs_.end(), position, [](size_t p, const Run& run) { return p < run.end; })
        - runs_.begin());
}

size_t StoryText::SplitAt(size_t position)
{
    const size_t index = RunAt(position);
    if (index == runs_.size())
        return index;
    const size_t start = index == 0 ? 0 : runs_[index - 1].end;
    if (start == position)
        return index;
    // With ends 3 and 10, a cut at 5 puts an end 5 of the same format before the 10 and returns 2,
    // the index of the run that now starts at 5.
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(index), {position, runs_[index].format});
    return index + 1;
}

// Drops empty runs and joins neighbours of one format.
void StoryText::MergeRuns()
{
    // Compacts in place: `kept` never passes `i`, so no run is overwritten before it is read.
    size_t kept = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        const size_t start = kept == 0 ? 0 : runs_[kept - 1].end;
        if (runs_[i].end == start)
            continue;
        if (kept > 0 && runs_[kept - 1].format == runs_[i].format)
            runs_[kept - 1].end = runs_[i].end;
        else
            runs_[kept++] = runs_[i];
    }
    runs_.resize(kept);
}

void StoryText::Forget(size_t position)
{
    // Checkpoints at or before the position stay valid since the bytes ahead of it did not move:
    // an edit at 5000 keeps those of items 0 and 4096.
    checkpoints_.resize(std::min(checkpoints_.size(), position / Stride + 1));
}

} // namespace platform::office::word
