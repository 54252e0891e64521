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
    std::string richKey = rich ? "\x01" + richText : std::string();
    const std::string_view key = rich ? std::string_view(richKey) : std::string_view(text);
    if (const auto found = index_.find(key); found != index_.end())
        return found->second;
    const std::string_view kept = rich ? std::string_view(richKeys_.emplace_back(std::move(richKey))) : key;
    index_.emplace(kept, static_cast<uint32_t>(order_.size()));
    order_.push_back(kept);
    rich_.push_back(rich);
    return static_cast<uint32_t>(order_.size() - 1);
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
                out.append(order_[next].substr(1));
            } else {
                out += "<t xml:space=\"preserve\">";
                AppendEscaped(out, order_[next]);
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
