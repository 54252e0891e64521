#include "merrowbind/xml/FolderStructureCreation.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlValidation.h"

#include "platform/box/Heartbeat.h"
#include "platform/fso/FileTests.h"
#include "platform/fso/FolderHandle.h"
#include "platform/fso/FsoError.h"

#include <array>
#include <climits>
#include <optional>

namespace merrowbind::xml {

using platform::box::Icon;
using platform::fso::FolderHandle;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr std::array<const char*, 6> PropertyElements = {"ATTPROPWIDTH", "ATTPROPTYPE", "CUSTPROPWIDTH",
                                                         "CUSTPROPTYPE", "CUSTPROPXML", "CUSTPROPPRINT"};

// A folder made or found, with the path its cleaned names give.
struct Place {
    FolderHandle handle;
    std::string cleanedPath;
};

bool IsPropertyElement(const XmlNode& node)
{
    const std::string name = ToUpperAscii(node.NodeName());
    for (const char* property : PropertyElements)
        if (name == property)
            return true;
    return false;
}

bool IsFolderElement(const XmlNode& node)
{
    return node.IsElement() && ToUpperAscii(node.NodeName()) == "FOLDER";
}

// The name of a folder: the value of its element's first attribute.
std::string FolderNameOf(const XmlNode& element)
{
    const std::vector<platform::xml::Attribute> attributes = element.Attributes();
    if (attributes.empty())
        throw RunTimeError(ErrObjectNotSet);
    return attributes.front().value;
}

template <class Visit>
void ForEachRootFolder(const XmlDocument& document, Visit&& visit)
{
    for (XmlNode inspection = document.DocumentElement().FirstChild(); inspection;
         inspection = inspection.NextSibling()) {
        if (!IsInspection(inspection))
            continue;
        for (XmlNode child = inspection.FirstChild(); child; child = child.NextSibling())
            if (child.IsElement() && !IsPropertyElement(child))
                if (!visit(child))
                    return;
    }
}

// The first name in the document's trees that can't be one folder, if any.
std::optional<std::string> FirstInvalidName(const XmlNode& element)
{
    const std::string name = FolderNameOf(element);
    if (!IsValidFolderName(name))
        return name;
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling())
        if (IsFolderElement(child))
            if (auto invalid = FirstInvalidName(child))
                return invalid;
    return std::nullopt;
}

// The first folder path below `parentPath` that the system can't hold: a name of more than
// NAME_MAX bytes or a path of PATH_MAX bytes or more (PATH_MAX counts the closing NUL).
std::optional<std::string> FirstTooLongPath(const XmlNode& element, const std::string& parentPath)
{
    const std::string cleaned = CleanFolderName(FolderNameOf(element));
    const std::string path = parentPath + "/" + cleaned;
    if (cleaned.size() > NAME_MAX || path.size() >= PATH_MAX)
        return path;
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling())
        if (IsFolderElement(child))
            if (auto tooLong = FirstTooLongPath(child, path))
                return tooLong;
    return std::nullopt;
}

int32_t RefuseCreation(std::string_view message)
{
    ExportToXMLState& s = State();
    s.ErrorLevel = 1;
    s.ErrorMessage = std::string(message);
    ShowBox(message, "", Icon::Critical);
    return 1;
}

std::optional<FolderHandle> OpenFolder(const FolderHandle& parent, const std::string& name)
{
    auto child = parent.OpenChild(name);
    if (!child)
        throw platform::fso::FsoError(platform::fso::PathNotFound, "Path not found");
    return child;
}

// Makes the cleaned folder below the parent unless it is there.
int32_t fnMakeDir(const Place& parent, const std::string& leaf, std::optional<Place>& made)
{
    return RunProcedure("fnMakeDir", [&] {
        ExportToXMLState& s = State();
        const std::string cleaned = CleanFolderName(leaf);
        const std::string path = parent.cleanedPath + "/" + cleaned;
        if (!parent.handle.HasEntry(cleaned)) {
            if (!parent.handle.MakeChild(cleaned))
                throw platform::fso::FsoError(platform::fso::PathFileAccessError, "Path/File access error");
            s.FolderCreated = 1;
        }
        made.emplace(Place{std::move(*OpenFolder(parent.handle, cleaned)), path});
        return 0;
    });
}

int32_t fnCreateNestedFolderStructure(const Place& parent, const std::string& name, const XmlNode& element, bool nested)
{
    return RunProcedure("fnCreateNestedFolderStructure", [&] {
        ExportToXMLState& s = State();
        platform::box::Beat();
        const std::string leaf = nested ? FolderNameOf(element) : name;
        std::optional<Place> here;
        if (!parent.handle.HasEntry(leaf)) {
            if (const int32_t status = fnMakeDir(parent, leaf, here); status != 0)
                return status;
        } else if (!nested) {
            ShowBox("The output of creation of folder structure ('" + name + "') is already exist in the path '"
                        + s.InFolderName + "' !\r\nPlease delete the folder '" + name + "'",
                    "\"", Icon::Information);
            return 1;
        } else {
            here.emplace(Place{std::move(*OpenFolder(parent.handle, leaf)), parent.cleanedPath + "/" + leaf});
        }
        for (XmlNode child = element.FirstChild(); child; child = child.NextSibling())
            if (IsFolderElement(child))
                if (const int32_t status = fnCreateNestedFolderStructure(*here, {}, child, true); status != 0)
                    return status;
        return 0;
    });
}

int32_t CreateTrees(ExportToXMLState& s)
{
    std::optional<std::string> invalid;
    ForEachRootFolder(*s.XmlDocument, [&](const XmlNode& root) {
        invalid = FirstInvalidName(root);
        return !invalid;
    });
    if (invalid)
        return RefuseCreation("The folder name '" + *invalid + "' is not valid for Folder Structure Creation !");
    if (s.InFolderName.empty() || s.InFolderName.front() != '/') {
        const std::string drive = s.InFolderName.substr(0, s.InFolderName.find('/'));
        ShowBox(drive + "Dirve not exits !", DefaultTitle, Icon::Critical);
        return 1;
    }
    auto target = FolderHandle::Open(s.InFolderName);
    if (!target)
        throw platform::fso::FsoError(platform::fso::PathNotFound, "Path not found");
    std::string targetPath = s.InFolderName;
    while (targetPath.size() > 1 && targetPath.back() == '/')
        targetPath.pop_back();
    const Place base{std::move(*target), targetPath == "/" ? std::string() : targetPath};
    std::optional<std::string> tooLong;
    ForEachRootFolder(*s.XmlDocument, [&](const XmlNode& root) {
        tooLong = FirstTooLongPath(root, base.cleanedPath);
        return !tooLong;
    });
    if (tooLong)
        return RefuseCreation("The path '" + *tooLong + "' is longer than the system allows (a folder name of at most "
                              + std::to_string(NAME_MAX) + " bytes, a path of at most " + std::to_string(PATH_MAX - 1)
                              + ") !");
    int32_t status = 0;
    ForEachRootFolder(*s.XmlDocument, [&](const XmlNode& root) {
        status = fnCreateNestedFolderStructure(base, FolderNameOf(root), root, false);
        return status == 0;
    });
    return status;
}

} // namespace

std::string CleanFolderName(std::string_view name)
{
    std::string out;
    for (const char c : name)
        if (std::string_view("/\\:*?<>|\"").find(c) == std::string_view::npos)
            out += c;
    return out;
}

bool IsValidFolderName(std::string_view name)
{
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    const std::string cleaned = CleanFolderName(name);
    return FolderHandle::IsSingleComponent(name) && FolderHandle::IsSingleComponent(cleaned);
}

int32_t fnCreateFolderStructure()
{
    return RunProcedure("fnCreateFolderStructure", [] {
        ExportToXMLState& s = State();
        s.FolderCreated = 0;
        const std::string& file = s.XMLDataFileName;
        if (file.size() < 4 || ToUpperAscii(file.substr(file.size() - 4)) != ".XML")
            return RefuseCreation("This is not a XML Data file !");
        if (!FileExists(file))
            return RefuseCreation("The XML Data file does not exist !");
        s.XmlDocument = std::make_unique<XmlDocument>();
        s.XmlDocument->Load(file);
        if (const int32_t status = fnValidXMLForFolderCreation(); status != 0) {
            s.XmlDocument.reset();
            return status;
        }
        if (!platform::fso::FolderExists(s.InFolderName)) {
            s.XmlDocument.reset();
            return RefuseCreation("The folder " + s.InFolderName + " is not exits !");
        }
        const int32_t status = CreateTrees(s);
        s.XmlDocument.reset();
        if (status != 0)
            return status;
        s.ErrorMessage = s.FolderCreated == 1 ? "Folder Structure is successfully created !"
                                              : "Folder Structure is already Exists !";
        return 0;
    });
}

} // namespace merrowbind::xml
