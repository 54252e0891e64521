// Any bytes as the export text files the library maps its fields by: the field list, the field
// master of the Home folder and the parameters file, cut from the input at each form feed (one
// input without one serves as all three). The field tables are read and merged in both
// directions; nothing may crash, leak or read out of bounds.
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FieldTables.h"

#include "platform/box/MessageBox.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace merrowbind::xml;

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/qdx-master-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void Write(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::array<std::string_view, 3> parts{input, input, input};
    if (input.find('\f') != std::string_view::npos) {
        for (std::string_view& part : parts) {
            const std::size_t cut = input.find('\f');
            part = input.substr(0, cut);
            input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
        }
    }
    const std::string& folder = Folder();
    ResetState();
    ExportToXMLState& s = State();
    s.FilePropOrgMaster = folder + "/ExportFieldList.txt";
    s.FilePropWholeMaster = folder + "/ExportFieldMaster_XML.txt";
    s.ExportParameterFileName = folder + "/ExportParameters.txt";
    Write(s.FilePropOrgMaster, parts[0]);
    Write(s.FilePropWholeMaster, parts[1]);
    Write(s.ExportParameterFileName, parts[2]);
    fnExportFieldName();
    fnExportParameterName();
    // The names an imported document carries, mapped back through the same tables.
    fnPrepareFieldNameFromXML();
    ResetState();
    return 0;
}
