// libFuzzer entry: any bytes read as a restored setup text (or a settings file's) are split into
// entries, and each value is read in the packed forms the tags use; nothing else may happen. The
// split agrees with the writer's form, and a packed font reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/SetupEntries.h"
#include "settings/SetupText.h"

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The entries written again as the setup writer writes them, "TAG=value;" a line each.
std::string Rewritten(const std::vector<SetupLine>& lines)
{
    std::string text;
    for (const SetupLine& line : lines)
        text.append(line.Tag).append(1, '=').append(line.Value).append(";\n");
    return text;
}

void ReadValue(std::string_view value)
{
    (void)LeadingNumber(value);
    for (const char separator : {',', '#', '|'})
        Check(!SplitValue(value, separator, 16).empty());
    if (const auto font = ParseFontInfoValue(value)) {
        const std::string packed = FontInfoValue(*font);
        const auto again = ParseFontInfoValue(packed);
        Check(again.has_value() && FontInfoValue(*again) == packed);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<SetupLine> lines = SplitSetupEntries(text);
    for (const SetupLine& line : lines) {
        Check(line.Tag.size() <= SetupLine::MaxTagLength && line.Value.size() <= SetupLine::MaxValueLength);
        ReadValue(line.Value);
    }
    // A tag cannot hold '=' nor a value ';' once split, so what is written again splits the same.
    const std::vector<SetupLine> again = SplitSetupEntries(Rewritten(lines));
    Check(again.size() == lines.size());
    for (std::size_t i = 0; i < lines.size() && i < again.size(); ++i)
        Check(again[i].Tag == lines[i].Tag && again[i].Value == lines[i].Value);
    return 0;
}
