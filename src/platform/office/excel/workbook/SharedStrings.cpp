// The shared strings of a workbook being saved: each text once, in the order cells first use it.
#include "platform/box/Heartbeat.h"
#include "platform/office/excel/workbook/NumberText.h"
#include "platform/office/excel/workbook/WorksheetXml.h"
#include "platform/office/package/XmlText.h"

namespace platform::excel {

uint32_t SharedStringWriter::Add(const std::string& text, const std::string& richText)
{
    ++uses_;
    const bool rich = !richText.empty();
    // Most texts of a sheet come again and again: the key is copied only for a new one.
    if (!rich)
        if (const auto found = index_.find(text); found != index_.end())
            return found->second;
    auto [at, added] = index_.try_emplace(rich ? "\x01" + richText : text, static_cast<uint32_t>(order_.size()));
    if (added) {
        order_.push_back(&at->first);
        rich_.push_back(rich);
    }
    return at->second;
}

PieceWriter SharedStringWriter::Writer() const
{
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
        for (; next < order_.size() && out.size() < piece; ++next) {
            platform::box::Beat();
            out += "<si>";
            if (rich_[next]) {
                out.append(*order_[next], 1);
            } else {
                out += "<t xml:space=\"preserve\">";
                AppendEscaped(out, *order_[next]);
                out += "</t>";
            }
            out += "</si>";
        }
        if (next == order_.size()) {
            out += "</sst>";
            ++next; // past the end: the part is whole
        }
        return true;
    };
}

} // namespace platform::excel
