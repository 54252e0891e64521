// The shared strings of a workbook being saved: each text once, in the order cells first use it.
#include <algorithm>

#include "platform/box/Heartbeat.h"
#include "platform/office/excel/workbook/NumberText.h"
#include "platform/office/excel/workbook/WorksheetXml.h"
#include "platform/office/package/XmlText.h"

namespace platform::excel {

using office::package::PieceWriter;
using office::package::AppendEscaped;

namespace {

// Marks a text key that no added cell has used yet.
constexpr uint32_t Unused = UINT32_MAX;

} // namespace

std::optional<uint32_t> SharedStringWriter::RichKey(const Cell& cell, bool add) const
{
    if (!cell.extra || cell.extra->richText.empty())
        return std::nullopt;
    // The leading character keeps rich text apart from a plain text with the same characters, so
    // the two get separate entries.
    const std::string key = "\x01" + cell.extra->richText;
    return add ? texts_.Intern(key) : texts_.Find(key);
}

void SharedStringWriter::Add(const Cell& cell)
{
    // Counts each cell, also when its text is already listed; the part states both totals.
    ++uses_;
    const std::optional<uint32_t> rich = RichKey(cell, true);
    const uint32_t key = rich.value_or(cell.text);
    // Grows to the size of the whole text table at once, so that a run of new keys does not resize
    // each time.
    if (key >= indices_.size())
        indices_.resize(std::max<size_t>(texts_.Count(), key + 1), Unused);
    if (indices_[key] != Unused)
        return;
    // Cells with keys 7, 3 and 7 leave order_ as 7, 3, with index 0 for key 7 and 1 for key 3.
    indices_[key] = static_cast<uint32_t>(order_.size());
    order_.push_back(key);
    rich_.push_back(rich.has_value());
}

uint32_t SharedStringWriter::IndexOf(const Cell& cell) const
{
    // The cell must have gone through Add, which made room for its key.
    return indices_[RichKey(cell, false).value_or(cell.text)];
}

PieceWriter SharedStringWriter::Writer() const
{
    // The function keeps its place between calls and points to this object, which must outlive it.
    // All cells must be added before the first call, since the totals are written first.
    return [this, next = size_t{0}, started = false](std::string& out, size_t piece) mutable {
        if (!started) {
            started = true;
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"";
            AppendIndex(out, uses_);
            out += "\" uniqueCount=\"";
            AppendIndex(out, order_.size());
            out += "\">";
        } else if (next > order_.size()) {
            return false;
        }
        // The size is checked between items, so an item is never split and the last one may run
        // past piece.
        for (; next < order_.size() && out.size() < piece; ++next) {
            platform::box::Beat();
            out += "<si>";
            const std::string_view text = texts_.Text(order_[next]);
            if (rich_[next]) {
                // Drops the marker that RichKey put in front; the rest is written as markup,
                // unescaped.
                out.append(text.substr(1));
            } else {
                out += "<t xml:space=\"preserve\">";
                AppendEscaped(out, text);
                out += "</t>";
            }
            out += "</si>";
        }
        // With no strings at all, the first call already closes the part and the next returns
        // false.
        if (next == order_.size()) {
            out += "</sst>";
            ++next; // past the end: the part is whole
        }
        return true;
    };
}

} // namespace platform::excel
