// Helpers of the XML component's tests: the export input files as the program writes them, the
// library's class driven by name through IDispatch, the boxes it shows, and xmllint's verdict.
#pragma once

#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

#include "platform/box/MessageBox.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Interfaces.h"
#include "platform/registry/RegistryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace xmltest {

using namespace platform::com;

// Binary mode keeps carriage returns as they are, so tests can compare exact bytes. A file that
// cannot be opened reads as an empty string.
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, std::string_view text)
{
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before the next line of a test reads it. Earlier content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not
    // be empty, because it would be found at each position and the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// One box the library showed.
struct Box {
    std::string text, title;
    platform::box::Icon icon;
};

// Records every box while it lives.
class BoxRecorder {
public:
    // Installing returns the handler that was active, which the destructor puts back; recorders
    // must therefore end in the reverse order of their creation. The list is emptied here because
    // it is shared by all recorders and outlives them.
    BoxRecorder() : old_(platform::box::InstallHandler(&Record)) { Boxes().clear(); }
    ~BoxRecorder() { platform::box::InstallHandler(old_); }
    // The list is static because the handler is a plain function without an object to write to.
    static std::vector<Box>& Boxes()
    {
        static std::vector<Box> boxes;
        return boxes;
    }
    // Looks for a part of the text, so a test can leave out whatever else the box says.
    bool Showed(std::string_view text) const
    {
        for (const Box& b : Boxes())
            if (b.text.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static void Record(std::string_view text, std::string_view title, platform::box::Icon icon)
    {
        // The views are copied into strings, since the recorded box is read long after the call
        // that showed it.
        Boxes().push_back({std::string(text), std::string(title), icon});
    }
    platform::box::Handler old_;
};

// A field of the TAB field list: key, display name, type code, width.
struct Field {
    std::string key, display, type = "9", width = "0020";
};

// One node of the data file: the selected attributes' values, then the trailing columns.
struct Node {
    // One value for each entry of ExportInput::fields, in the same order. Write does not compare
    // the two, so a missing value would shift the columns after it.
    std::string indexTag;
    std::vector<std::string> values;
    std::string type, location, treePath, kind = "1";
};

// Encloses a text in quotes and doubles the quotes inside it, so a"b becomes "a""b". TABs and line
// breaks are copied as they are, which is how a mail body comes to span several lines of the data
// file.
inline std::string Cell(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The three export files of one run, written the way the program writes them.
struct ExportInput {
    // Must be numeric: the parameters file gets it with its zeros, the data rows as a plain
    // number, here 42.
    std::string inspectionId = "0000000042";
    std::string folder;        // the inspected folder
    std::vector<Field> fields; // the selected attributes
    std::vector<Node> nodes;   // depth first, root first

    // Writes all three files anew on each call, so a test can change a node and write again into
    // the same folder.
    void Write(const std::string& folderPath) const
    {
        // These two fields come before the selected ones because each data row also starts with
        // the inspection id and the index tag. The order of the list has to match the order of the
        // columns.
        std::string list = Cell("INSPECTION_ID") + "\t" + Cell("Inspection Id") + "\t" + Cell("9") + "\t" + Cell("0010")
            + "\n" + Cell("INDEX_TAG") + "\t" + Cell("Index Tag") + "\t" + Cell("9") + "\t" + Cell("0004") + "\n";
        for (const Field& f : fields)
            list += Cell(f.key) + "\t" + Cell(f.display) + "\t" + Cell(f.type) + "\t" + Cell(f.width) + "\n";
        // The extra line feed leaves a blank line at the end of the list, which the reader has to
        // pass over.
        WriteAll(folderPath + "/ExportFieldList.txt", list + "\n");
        WriteAll(folderPath + "/ExportParameters.txt",
                 Cell(inspectionId) + "\t" + Cell("15 Dec 2026") + "\t" + Cell("15:00:00") + "\t" + Cell(folder) + "\t"
                     + Cell("Recursive") + "\t" + Cell("3") + "\t" + Cell("4") + "\t" + Cell("1") + "\t" + Cell("*.doc")
                     + "\t" + Cell("*.txt") + "\n");
        std::string data;
        for (const Node& n : nodes) {
            // The conversion to a number and back drops the leading zeros: "0000000042" is written
            // as "42".
            data += Cell(std::to_string(std::stoi(inspectionId))) + "\t" + Cell(n.indexTag);
            for (const std::string& v : n.values)
                data += "\t" + Cell(v);
            // The four trailing columns follow the values directly, so their positions depend on
            // the number of fields. With the four fields of the sample, the type is in column 6
            // and the tree path in column 8, counted from 0.
            data +=
                "\t" + Cell(n.type) + "\t" + Cell(n.location) + "\t" + Cell(n.treePath) + "\t" + Cell(n.kind) + "\n";
        }
        WriteAll(folderPath + "/Export.txt", data);
    }
};

inline std::string MasterPath()
{
    return std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt";
}

inline std::string SchemaPath()
{
    return std::string(QDX_FIXTURES_DIR) + "/xml/QuiddexFolders.xsd";
}

// xmllint's verdict on a document against the schema of exported documents ("" when valid).
inline std::string SchemaErrors(const std::string& document)
{
    // The error stream is joined to the output because xmllint writes its messages there. The
    // nonet option keeps it from fetching anything over the network.
    const auto result = testsupport::RunTool("xmllint --noout --nonet --schema " + testsupport::ShellQuote(SchemaPath())
                                             + " " + testsupport::ShellQuote(document) + " 2>&1");
    // The exit code decides, not the output, since xmllint also prints a line for a valid
    // document.
    return result.exitCode == 0 ? std::string() : result.output;
}

// A fresh registry with the library registered and an initialised thread.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry_ = temp_.File("Registry.txt");
        // The path is set before anything in this process uses the registry. The registration
        // below runs as a separate process and is told the same file on its command line.
        platform::registry::SetRegistryFilePath(registry_);
        const std::string command =
            std::string("'") + QDX_REGSVR + "' --registry '" + registry_ + "' '" + QDX_MERROWBIND + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
    }
    void TearDown() override
    {
        CoUninitialize();
        platform::registry::SetRegistryFilePath("");
    }

    // A new clsExportToXML object, created by ProgID as the program's drivers create it.
    ComPtr<IDispatch> NewObject()
    {
        CLSID clsid{};
        // The class is looked up by name in the registry file that SetUp filled, so this also
        // depends on the registration having worked.
        EXPECT_EQ(CLSIDFromProgID("Merrowbind.clsExportToXML", &clsid), S_OK);
        ComPtr<IDispatch> object;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);
        return object;
    }

    // Resolves the name to an id and then calls through it, as a late-bound caller does. A null
    // value means no argument, and a null result means the returned value is dropped.
    static HRESULT Invoke(IDispatch* object, std::u16string_view name, WORD flags, Variant* value, Variant* result)
    {
        DISPID id = 0;
        // GetIDsOfNames expects text that ends in a zero, which a view does not promise, hence the
        // copy.
        const std::u16string text(name);
        const OLECHAR* names[] = {text.c_str()};
        if (const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); Failed(hr))
            return hr;
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{value, nullptr, value ? 1u : 0u, 0};
        // By the rules of IDispatch, the new value of a property put is passed as a named argument
        // with the id DISPID_PROPERTYPUT.
        if (flags & DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        VARIANT out;
        VariantInit(&out);
        const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, &out, nullptr, nullptr);
        // Attach hands the returned variant over to the caller's object, which then releases it.
        // Without a taker it is cleared here, or a returned string would leak.
        if (result)
            *result = Variant::Attach(out);
        else
            VariantClear(&out);
        return hr;
    }

    static void Put(IDispatch* object, std::u16string_view name, std::string_view value)
    {
        Variant v{value};
        ASSERT_EQ(Invoke(object, name, DISPATCH_PROPERTYPUT, &v, nullptr), S_OK);
    }
    static std::string Get(IDispatch* object, std::u16string_view name)
    {
        Variant v;
        EXPECT_EQ(Invoke(object, name, DISPATCH_PROPERTYGET, nullptr, &v), S_OK);
        // A value that is not a string comes back as empty text, so a test that expects empty text
        // does not notice a different type.
        return v.vt == VT_BSTR ? BstrToUtf8(v.bstrVal) : std::string();
    }
    static int16_t GetLevel(IDispatch* object)
    {
        Variant v;
        EXPECT_EQ(Invoke(object, u"pub_str_ErrorLevel", DISPATCH_PROPERTYGET, nullptr, &v), S_OK);
        // Despite the "str" in its name, this property must arrive as a 16-bit integer.
        EXPECT_EQ(v.vt, VT_I2);
        return v.iVal;
    }
    // For methods without arguments that return a 16-bit status.
    static int16_t Call(IDispatch* object, std::u16string_view method)
    {
        Variant result;
        EXPECT_EQ(Invoke(object, method, DISPATCH_METHOD, nullptr, &result), S_OK);
        EXPECT_EQ(result.vt, VT_I2);
        return result.iVal;
    }

    // The puts of the program's XML data export, with the files of this test's folder.
    void PutDataExport(IDispatch* object, const std::string& xmlPath, std::string_view appendMode = "OVERWRITE",
                       std::string_view showWithFile = "1", std::string_view relative = "0")
    {
        // The map is ordered by key, so the properties are put in alphabetical order and not in
        // the order listed here. An entry must not rely on another one having been put first.
        const std::map<std::u16string, std::string> values = {
            {u"pub_str_XMLDataFileName", xmlPath},
            {u"pub_str_HTMLViewFileName", xmlPath},
            {u"pub_str_XSLTFileName", "QuiddexXSLT_Export.xsl"},
            {u"pub_str_InsType", "File System"},
            {u"pub_str_CustomHeader", "Folder Export Dynamic View Generated by Quiddex."},
            {u"pub_str_ExportDataFile", temp_.File("Export.txt")},
            {u"pub_str_ExportParameterFileName", temp_.File("ExportParameters.txt")},
            {u"pub_str_FilePropHdrMaster", temp_.File("ExportMaster.txt")},
            {u"pub_str_FilePropWholeMaster", MasterPath()},
            {u"pub_str_FilePropOrgMaster", temp_.File("ExportFieldList.txt")},
            {u"pub_str_ShowFolderName", "1"},
            {u"pub_str_ShowInsType", "1"},
            {u"pub_str_ShowInsDateTime", "1"},
            {u"pub_str_ShowFolderCount", "1"},
            {u"pub_str_ShowFileCount", "1"},
            {u"pub_str_ShowCustomHeader", "0"},
            {u"pub_str_ShowSaveButton", "0"},
            {u"pub_str_ShowPrintButton", "0"},
            {u"pub_str_ShowWithFile", std::string(showWithFile)},
            {u"pub_str_IEVersion", "6"},
            {u"pub_str_AppOvrUpd", std::string(appendMode)},
            {u"pub_str_FileLocationShow", "2"},
            {u"pub_str_TableView", "1"},
            {u"pub_str_FontStyle", "Verdana"},
            {u"pub_str_FontSize", "10"},
            {u"pub_str_ForeColor", "ff"},
            {u"pub_str_BackColorBody", ""},
            {u"pub_str_BackColorHeader", "ff0000"},
            {u"pub_str_ShowHyperlink", "0"},
            {u"pub_str_RHlink", std::string(relative)},
            {u"pub_str_ShowFileType", "0"},
            {u"pub_str_ErrorMessage", ""},
        };
        for (const auto& [name, value] : values)
            Put(object, name, value);
    }

    testsupport::TempFolder temp_;
    std::string registry_;
};

} // namespace xmltest
