// Any bytes as an exported document: loaded, checked by the three validators, numbered and walked
// by the impose preparation. Nothing may crash, leak or read out of bounds.
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ImposeTextFiles.h"
#include "merrowbind/xml/XmlValidation.h"

#include "platform/box/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace merrowbind::xml;

namespace {

const std::string& Folder()
{
    // The static is filled on the first call, so all inputs of one process share a single folder
    // and master list. mkdtemp rewrites the X's of pattern in place and returns null on failure,
    // and then /tmp itself is used.
    static const std::string folder = [] {
        std::string pattern = "/tmp/qdx-xml-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        std::string path = made ? made : "/tmp";
        // The stream is a temporary, so the file is flushed and closed before the path is
        // returned.
        std::ofstream(path + "/master.txt") << "INSPECTION_ID,Inspection Id,Ins_ID\nINDEX_TAG,Index Tag,Idx_Tag\n"
                                               "FILE_NAME,File Name,F_Nm\nMAIL_BODY,Body,Ml_Bd\n";
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
    const std::string& folder = Folder();
    const std::string document = folder + "/in.xml";
    std::ofstream(document, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // The state is shared by the whole process, so values left by the previous input must go
    // before this one starts.
    ResetState();
    ExportToXMLState& s = State();
    s.XMLDataFileName = document;
    s.AppOvrUpd = "APPEND";
    s.InsType = "File System";
    fnValidXMLForExport();

    s.XmlDocument = std::make_unique<platform::xml::XmlDocument>();
    // No check follows the load, so input that isn't well-formed XML goes on to the calls below as
    // well.
    s.XmlDocument->Load(document);
    fnValidXMLForFolderCreation();
    fnGetLastID();

    s.FilePropWholeMaster = folder + "/master.txt";
    s.ExportDataFilePath = folder + "/Import.txt";
    s.FilePropOrgMaster = folder + "/ImportFieldList.txt";
    s.ExportParameterFileName = folder + "/ImportParameters.txt";
    fnPrepareText_For_Impose();
    ResetState();
    return 0;
}
