// libFuzzer entry: any bytes given to the filter file reader are either refused with a reason or
// read into the filter they would load; what is read is written again and must read back the same.
#include "operations/filter/FilterFileFormat.h"

#include "model/values/PropertyType.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// A few names of the default catalogue, with their value types.
std::optional<uint32_t> FieldType(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, uint32_t>, 7> fields = {{
        {"Size", PropertyType::Int64},
        {"File Name", PropertyType::Text},
        {"Type", PropertyType::Text},
        {"#Files", PropertyType::Int},
        {"Last Modified", PropertyType::Date},
        {"Modify Time", PropertyType::Time},
        {"Is Read-only", PropertyType::YesNo},
    }};
    for (const auto& [known, type] : fields) {
        if (known == name)
            return type;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const FilterFileReading reading = ParseFilterFile(bytes, FieldType);
    if (!reading.Content) {
        if (reading.Refusal.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const FilterFileWriting writing = FormatFilterFile(*reading.Content);
    if (!writing.Bytes)
        std::abort(); // whatever was read can be written
    const FilterFileReading again = ParseFilterFile(*writing.Bytes, FieldType);
    if (!again.Content || !(*again.Content == *reading.Content))
        std::abort();
    return 0;
}
