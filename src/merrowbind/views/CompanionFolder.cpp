/*
 * Copies the installed page files next to an exported document and writes the edit page that loads
 * one of them. fnCopyFiles splits the path held in the module state, makes the companion folder,
 * copies the files in and only then records the folder's path in the state. fnCreateEditDialog
 * builds its file name from that recorded path, so it needs a successful fnCopyFiles before it.
 * The helpers throw FsoError when a file step fails, and RunProcedure, which wraps both
 * procedures, turns that into the returned number.
 */
#include "merrowbind/views/CompanionFolder.h"

#include "merrowbind/views/DisplaySettings.h"
#include "merrowbind/views/PageWriter.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/RunTimeError.h"

#include "platform/fso/FileTests.h"
#include "platform/fso/FsoError.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace merrowbind::views {

using namespace merrowbind::xml;
using platform::fso::FsoError;

namespace fsys = std::filesystem;

namespace {

// Holds the replacement folder for the whole process and hands it out by reference, so
// ReplacePageFilesFolder can change it in place. Empty means that no replacement is set.
std::string& OverriddenFolder()
{
    static std::string folder;
    return folder;
}

std::string InstalledFolder()
{
    // dladdr looks up the module that contains this very function, which gives the library's own
    // path rather than that of the program that loaded it. When the lookup fails, the result is a
    // path relative to the working directory.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&InstalledFolder), &info) == 0 || !info.dli_fname)
        return "Home/Export/";
    const fsys::path library = fsys::absolute(info.dli_fname);
    return (library.parent_path() / "Home" / "Export").string() + "/";
}

// Returns the folder with its closing '/' and the bare file name. With /data as working directory,
// "out.xml" gives "/data/" and "out.xml"; without the step to an absolute path the parent would be
// empty and the folder would come out as "/".
std::pair<std::string, std::string> SplitDocumentPath(const std::string& path)
{
    if (!platform::fso::FileExists(path))
        throw FsoError(platform::fso::FileNotFound, "File not found");
    const fsys::path absolute = fsys::absolute(path);
    return {absolute.parent_path().string() + "/", absolute.filename().string()};
}

void MakeFolderWhenMissing(const std::string& folder)
{
    if (platform::fso::FolderExists(folder))
        return;
    // create_directory makes one level only, so a missing parent ends in the exception. The
    // error_code overload keeps the library's own exception type out, leaving FsoError as the one
    // failure callers see.
    std::error_code ec;
    if (!fsys::create_directory(folder, ec) || ec)
        throw FsoError(platform::fso::PathNotFound, "Path not found");
}

void CopyPageFile(const std::string& from, const std::string& to)
{
    if (!platform::fso::FileExists(from))
        throw FsoError(platform::fso::FileNotFound, "File not found");
    std::error_code ec;
    // Overwriting lets a repeated export refresh a companion folder that is already filled.
    // Whatever the cause of a failed copy, it is reported as error 70.
    fsys::copy_file(from, to, fsys::copy_options::overwrite_existing, ec);
    if (ec)
        throw FsoError(70, "Permission denied");
}

} // namespace

std::string CompanionFolderName(std::string_view xmlFileName)
{
    return RemoveAll(xmlFileName, ".xml") + "_FILES";
}

std::string PageFilesFolder()
{
    return OverriddenFolder().empty() ? InstalledFolder() : OverriddenFolder();
}

std::string ReplacePageFilesFolder(std::string folder)
{
    // The old value is moved out before the new one is assigned; the moved-from string is not read
    // in between. Since file names are appended directly to the folder, a replacement must end
    // with '/'.
    std::string old = std::move(OverriddenFolder());
    OverriddenFolder() = std::move(folder);
    return old;
}

int32_t fnCopyFiles(std::string& folderPath, std::string& companionFolderName)
{
    return RunProcedure("fnCopyFiles", [&] {
        ExportToXMLState& s = State();
        const auto [folder, fileName] = SplitDocumentPath(s.XMLDataFileName);
        // The document's folder and file name are handed out before the first copy, so they stay
        // set even when a later step fails. For "/data/Report.xml" the companion folder becomes
        // "/data/Report_FILES/".
        folderPath = folder;
        s.XmlFileName = fileName;
        companionFolderName = CompanionFolderName(fileName);
        const std::string companion = folder + companionFolderName + "/";
        MakeFolderWhenMissing(companion);
        const std::string source = PageFilesFolder();
        // The first file that is missing or cannot be copied ends the loop by exception; the files
        // copied before it stay in the folder, and CompanionFolderPath keeps its former value.
        for (const std::string_view name : PageFileNames)
            CopyPageFile(source + std::string(name), companion + std::string(name));
        s.CompanionFolderPath = companion;
        return 0;
    });
}

std::string EditPageColour(std::string_view colour)
{
    return CssColour(colour, DefaultBackColorBody);
}

int32_t fnCreateEditDialog(std::string&)
{
    const int32_t status = RunProcedure("fnCreateEditDialog", [] {
        ExportToXMLState& s = State();
        const std::string colour = EditPageColour(s.BackColorBody);
        const std::string table =
            "<table border='0' cellspacing='0' cellpadding='0' align='center' bgcolor='" + colour + "' ins='1'>";
        const std::string blank = "<tr><td>&nbsp;&nbsp;&nbsp;</td></tr>";
        const std::string blankCells =
            "<td>&nbsp;&nbsp;&nbsp;</td><td>&nbsp;&nbsp;&nbsp;</td><td>&nbsp;&nbsp;&nbsp;</td>";
        // The name is fixed, so each call writes to the same path. The page refers to its script
        // by bare name, which works because fnCopyFiles puts that script in the same folder.
        PageWriter page(s.CompanionFolderPath + "editProperty.html");
        page.Lines(
            {"<html>",
             "<head>",
             "<META NAME='GENERATOR' Content='Microsoft Visual Studio 6.0'>",
             "<title>Quiddex: Impose Property</title>",
             "</HEAD>",
             "",
             "<SCRIPT language=\"JavaScript\" src=\"scripts_editProp.js\"></SCRIPT>",
             "",
             "<BODY onload='fnLoad()' onunload='fnUnload()'>",
             "<form name='f1'>",
             "<table width='100%' border='0' cellspacing='0' cellpadding='0' align='center'>",
             "<tbody><tr><td align='center'><H2>Quiddex Impose Data</H2></td></tr>",
             "<tr><td align='center'>",
             "<table border='1' cellspacing='0' cellpadding='0' align='center' bgcolor='" + colour + "' ins='1'>",
             "<tbody>",
             "<Tr><td>",
             table,
             "<tbody>",
             "<tr>",
             "<td>",
             table,
             "<tbody>",
             blank,
             "<Tr><td>&nbsp;&nbsp;&nbsp;</td><td>",
             "Impose Data : </td><td>&nbsp;&nbsp;&nbsp;</td>",
             "<td valign='top' align='center'>",
             "<TEXTAREA name='text1' style='width:300px;height:50px'>edit text",
             "</TEXTAREA>",
             "</td>",
             "<td>&nbsp;&nbsp;&nbsp;</td>",
             "<td>&nbsp;&nbsp;&nbsp;</td>",
             "</tr>",
             "<tr><td></td></tr><tr><td></td></tr><tr><td></td></tr>",
             "</tbody>",
             "</table>",
             "</td>",
             "</tr>",
             "<tr>",
             "<td>",
             table,
             "<tbody>",
             blank,
             "<Tr>" + blankCells,
             blankCells,
             "<td valign='top' align='center'>",
             "<input type='button' name=but1 style='WIDTH: 90px; HEIGHT: 24px' value='Submit' "
             "onclick='fnClose()'></button>",
             "</td>",
             "</tr>",
             blank,
             "</tbody>",
             "</table>",
             "</td>",
             "</tr>",
             "</td></tr>",
             "</tbody>",
             "</table>",
             "</td></tr>",
             "</tbody>",
             "</table>",
             "</td></tr></tbody></table>",
             "</form>",
             "</BODY>",
             "</HTML>"});
        page.Close();
        return 0;
    });
    // Only a failure touches ErrorLevel; after success it keeps what an earlier step left there.
    if (status > 0)
        State().ErrorLevel = status;
    return status;
}

} // namespace merrowbind::views
