// libFuzzer entry: any bytes as a line of the XML import's data file, split into its quoted fields,
// and as one field of an import in every attribute type: as the text of that file and as a
// workbook cell of each kind the Excel import reads. A field gives no value, a value or a refusal;
// nothing else may happen, and the fields of a line quoted again split the same. The first byte
// chooses the type, the second the kind of cell; the rest is the line and the field.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/values/PropertyType.h"
#include "operations/import/ImportLine.h"
#include "operations/import/ImportValues.h"
#include "platform/com/Bstr.h"

using namespace platform::com;

namespace {

constexpr std::array<uint32_t, 13> Types = {
    PropertyType::None,   PropertyType::Int,    PropertyType::Long,    PropertyType::ULong, PropertyType::Int64,
    PropertyType::Double, PropertyType::Number, PropertyType::Text,    PropertyType::YesNo, PropertyType::Date,
    PropertyType::Time,   PropertyType::List,   PropertyType::DateList};

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The fields as the export library writes a line: each quoted, its quotes doubled, TAB between.
std::string Quoted(const std::vector<std::string>& values)
{
    std::string line;
    for (const std::string& value : values) {
        if (!line.empty())
            line += '\t';
        line += '"';
        for (const char c : value)
            line.append(c == '"' ? 2 : 1, c);
        line += '"';
    }
    return line;
}

void ReadAsLine(uint32_t type, std::string_view line)
{
    const std::vector<std::string> values = SplitImportLine(line);
    for (const std::string& value : values)
        (void)ReadXmlFieldText(type, value);
    Check(SplitImportLine(Quoted(values)) == values);
}

template <typename T>
T Bits(std::string_view bytes)
{
    T value{};
    std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
    return value;
}

void ReadAsCell(uint32_t type, uint8_t kind, std::string_view bytes)
{
    VARIANT cell{};
    switch (kind % 7) {
    case 0: cell.vt = VT_EMPTY; break;
    case 1: cell.vt = VT_I2, cell.iVal = Bits<int16_t>(bytes); break;
    case 2: cell.vt = VT_I4, cell.lVal = Bits<int32_t>(bytes); break;
    case 3: cell.vt = VT_R8, cell.dblVal = Bits<double>(bytes); break;
    case 4: cell.vt = VT_DATE, cell.date = Bits<double>(bytes); break;
    case 5: cell.vt = VT_BOOL, cell.boolVal = Bits<int16_t>(bytes); break;
    default: {
        const Bstr text(bytes);
        cell.vt = VT_BSTR;
        cell.bstrVal = text.Get();
        (void)ReadCellField(type, cell);
        return;
    }
    }
    (void)ReadCellField(type, cell);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t type = Types[data[0] % Types.size()];
    const std::string_view field(reinterpret_cast<const char*>(data + 2), size - 2);
    (void)ReadXmlFieldText(type, field);
    (void)ReadImportDate(field);
    (void)ReadImportTime(field);
    ReadAsCell(type, data[1], field);
    ReadAsLine(type, field);
    return 0;
}
