// libFuzzer entry: any bytes as the cells of a workbook the Excel import reads, driving its rows
// without the workbook automation. The import either refuses the workbook (a refusal or an
// Exception) or gives a tree with one node per row it read; nothing else may happen.
//
// The bytes are lines of TAB-separated cells. Line 1 is the field list of sheet 1 (a name and its
// type code per field, from row 17), line 2 the marker cells DD1, DD2 and DD4 of sheet 2, line 3
// the links of sheet 2 (row, column and address per link), and each further line a data row of
// sheet 2 from row 2. A cell is empty, or its first character says its kind and the rest its
// value: s text, i whole number, n number, d date, b yes/no, x an error; any other is all text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/attributes/AttributeTemplate.h"
#include "operations/import/ImportRowSource.h"
#include "operations/import/ImportRows.h"
#include "shared/log/Exception.h"

using namespace platform::com;

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

int32_t WholeNumber(std::string_view text)
{
    return static_cast<int32_t>(std::strtol(std::string(text).c_str(), nullptr, 10));
}

Variant CellOf(std::string_view cell)
{
    if (cell.empty())
        return Variant();
    const std::string_view value = cell.substr(1);
    switch (cell.front()) {
    case 's': return Variant(value);
    case 'i': return Variant(WholeNumber(value));
    case 'n': return Variant(std::strtod(std::string(value).c_str(), nullptr));
    case 'd': return Variant::Date(std::strtod(std::string(value).c_str(), nullptr));
    case 'b': return Variant(value == "1");
    case 'x': return Variant::Error(WholeNumber(value));
    default: return Variant(cell);
    }
}

// The two sheets as cells by place, and the links of the second.
class FuzzedWorkbook final : public ImportRowSource {
public:
    explicit FuzzedWorkbook(std::string_view bytes)
    {
        const std::vector<std::string_view> lines = Split(bytes, '\n');
        const std::vector<std::string_view> fields = Split(lines[0], '\t');
        for (size_t i = 0; i < fields.size(); ++i)
            cells_[{1, static_cast<int32_t>(17 + i / 2), static_cast<int32_t>(1 + i % 2)}] = CellOf(fields[i]);
        for (size_t line = 3; line < lines.size(); ++line) {
            const std::vector<std::string_view> row = Split(lines[line], '\t');
            for (size_t c = 0; c < row.size(); ++c)
                cells_[{2, static_cast<int32_t>(line - 1), static_cast<int32_t>(c + 1)}] = CellOf(row[c]);
        }
        constexpr int32_t DD = 108;
        const std::vector<std::string_view> markers = Split(lines.size() > 1 ? lines[1] : "", '\t');
        for (size_t i = 0; i < markers.size() && i < 3; ++i)
            cells_[{2, i == 2 ? 4 : static_cast<int32_t>(i + 1), DD}] = CellOf(markers[i]);
        const std::vector<std::string_view> links = Split(lines.size() > 2 ? lines[2] : "", '\t');
        for (size_t i = 0; i + 2 < links.size(); i += 3)
            links_.push_back({WholeNumber(links[i]), WholeNumber(links[i + 1]), std::string(links[i + 2])});
    }

    Variant Cell(int sheet, int32_t row, int32_t column) override
    {
        const auto found = cells_.find({sheet, row, column});
        return found == cells_.end() ? Variant() : found->second;
    }
    std::vector<Variant> DataRow(int32_t row, int32_t columns) override
    {
        std::vector<Variant> cells;
        for (int32_t column = 1; column <= columns; ++column)
            cells.push_back(Cell(2, row, column));
        return cells;
    }
    std::vector<ImportCellLink> Links() override { return links_; }

private:
    struct Place {
        int sheet;
        int32_t row;
        int32_t column;
        auto operator<=>(const Place&) const = default;
    };
    std::map<Place, Variant> cells_;
    std::vector<ImportCellLink> links_;
};

size_t CountNodes(const TreeNode& root)
{
    size_t count = 0;
    std::vector<const TreeNode*> pending{&root};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        ++count;
        for (const TreeNode* child = node->GetFirstChild(); child; child = child->GetNext())
            pending.push_back(child);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedWorkbook workbook(std::string_view(reinterpret_cast<const char*>(data), size));
    const CountedRef<AttributeTemplate> catalogue(new AttributeTemplate(DefaultTemplateName));
    ImportRows rows(workbook, *catalogue.Get(), KindSettings{});
    size_t read = 0;
    try {
        rows.CheckMarkers();
        rows.ReadFieldList();
        rows.ReadLinks();
        const OwnedTree tree = rows.ReadTree([&] { ++read; });
        if (CountNodes(*tree.Get()) != read)
            std::abort();
    } catch (const ImportRows::Refusal&) {
    } catch (const Exception&) {
    }
    return 0;
}
