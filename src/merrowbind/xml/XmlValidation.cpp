/*
 * Decides whether an exported XML document may be appended to, imposed or turned into folders,
 * judging by the Inspection children of its root and their attributes. The checks give 0 for an
 * acceptable document and otherwise what Refuse gives for a message and an icon. The append check
 * loads an outline itself and leaves it in the shared export state; the impose check and one
 * folder check read the document already held there, and the other folder check works from facts
 * handed to it. The impose and folder checks also leave the inspection kind in OutInspectionType.
 */
#include "merrowbind/xml/XmlValidation.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ExportedOutline.h"
#include "merrowbind/xml/ModuleConvention.h"

#include <vector>

namespace merrowbind::xml {

using platform::box::Icon;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr std::string_view NotValid = "This is not a Valid XML file ! ";
constexpr std::string_view NotAnExportFile = "This XML file is not an Export File ! ";

std::string AttributeText(const XmlNode& element, std::string_view name)
{
    return TrimNullable(element.GetAttribute(name));
}

// True for no document, no root element or a root without children, so a caller that gets false
// can walk from DocumentElement().FirstChild() without testing again.
bool EmptyRoot(const XmlDocument* document)
{
    if (!document)
        return true;
    const XmlNode root = document->DocumentElement();
    return !root || !root.HasChildNodes();
}

// The appendedType must already be in upper case, because only the attribute is converted here.
int32_t CheckInspectionForAppend(const XmlNode& inspection, const std::string& appendedType)
{
    const std::string view = ToUpperAscii(AttributeText(inspection, "ExportView"));
    if (TextToByte(view) == 0)
        return Refuse(NotAnExportFile, Icon::Information);
    if (ToUpperAscii(AttributeText(inspection, "InsType")) != appendedType)
        return Refuse("You can not mearge the File System and Outlook Inspection ! ", Icon::Information);
    return 0;
}

// No Inspection, or two of the same inspected folder: no folders can be made from the document.
// Folders are the same by every byte of their paths: "/x/Tree", "/x/tree" and "/x/Tree " are
// three folders, whose trees stand side by side.
int32_t CheckInspectedFolders(const std::vector<std::string>& folders)
{
    if (folders.empty())
        return Refuse(NotValid, Icon::Critical);
    // Blank folders are never duplicates of each other; trimming serves that test alone, and the
    // comparison uses the untrimmed texts. So "", "", "/a", "/b" pass, while "", "", "/a", "/a"
    // are refused at i = 2, j = 3.
    for (size_t i = 0; i < folders.size(); ++i)
        for (size_t j = i + 1; j < folders.size(); ++j)
            if (!TrimValue(folders[i]).empty() && folders[i] == folders[j])
                return Refuse("Exported Data contains multiple root folders with same name ! The selected XML "
                              "file is not valid for Folder Structure Creation !",
                              Icon::Critical);
    return 0;
}

} // namespace

bool IsInspection(const XmlNode& node)
{
    return node.IsElement() && ToUpperAscii(node.NodeName()) == "INSPECTION";
}

std::string InspectionKind(const XmlNode& inspection)
{
    return InspectionKindOf(AttributeText(inspection, "InsType"));
}

std::string InspectionKindOf(std::string_view insType)
{
    return ToUpperAscii(TrimValue(insType)) == "FILE SYSTEM" ? "FS" : "OL";
}

int32_t fnValidXMLForExport()
{
    return RunProcedure("fnValidXMLForExport", [] {
        ExportToXMLState& s = State();
        // Dropped before anything can return, so an outline from an earlier call never outlives a
        // refusal or an overwrite.
        s.AppendOutline.reset();
        if (ToUpperAscii(s.AppOvrUpd) == "OVERWRITE" || !FileExists(s.XMLDataFileName))
            return 0;
        // The checks read the Inspections' attributes; the append then adds its Inspection to this
        // outline, which its stylesheet reads.
        ExportToXMLState::CheckedOutline outline{s.XMLDataFileName, {}, std::make_unique<XmlDocument>(), {}};
        // Taken before the load, so a change to the file from here on shows as a difference from
        // the fingerprint kept with the outline.
        const bool fingerprinted =
            platform::fs::ReadFingerprint(outline.path, outline.fingerprint) == platform::fs::FileIoStatus::Ok;
        XmlDocument& document = *outline.document;
        if (!document.LoadOutline(s.XMLDataFileName, outline.split, ExportedOutlineShape()))
            return Refuse("Error in XML File !", Icon::Information);
        if (EmptyRoot(&document))
            return Refuse(NotValid, Icon::Information);
        const std::string appendedType = ToUpperAscii(s.InsType);
        bool seen = false;
        // Other children of the root are passed over, but every Inspection has to pass: the first
        // one refused ends the check.
        for (XmlNode child = document.DocumentElement().FirstChild(); child; child = child.NextSibling()) {
            if (!IsInspection(child))
                continue;
            if (const int32_t status = CheckInspectionForAppend(child, appendedType); status != 0)
                return status;
            seen = true;
        }
        if (!seen)
            return Refuse(NotAnExportFile, Icon::Critical);
        // Without a fingerprint the document is still accepted, only its outline is not kept. An
        // empty AppendOutline after a result of 0 is therefore a normal outcome.
        if (fingerprinted)
            s.AppendOutline = std::move(outline);
        return 0;
    });
}

int32_t fnValidXMLForImpose()
{
    return RunProcedure("fnValidXMLForImpose", [] {
        ExportToXMLState& s = State();
        if (EmptyRoot(s.XmlDocument.get()))
            return Refuse(NotValid, Icon::Critical);
        // Exactly one Inspection is accepted. The kind is stored inside the loop, before the count
        // is known, so a document with two is refused but leaves the kind of the second in
        // OutInspectionType.
        int count = 0;
        for (XmlNode child = s.XmlDocument->DocumentElement().FirstChild(); child; child = child.NextSibling()) {
            if (!IsInspection(child))
                continue;
            if (ToUpperAscii(AttributeText(child, "ExportView")) == "0")
                return Refuse("This option is not applicable for Non Export file ! ", Icon::Critical);
            s.OutInspectionType = InspectionKind(child);
            ++count;
        }
        if (count == 1)
            return 0;
        return Refuse(count == 0 ? std::string(NotValid)
                                 : "There are appended data in this XML file. This is not a Valid XML file ! ",
                      Icon::Critical);
    });
}

int32_t fnValidXMLForFolderCreation()
{
    return RunProcedure("fnValidXMLForFolderCreation", [] {
        ExportToXMLState& s = State();
        if (EmptyRoot(s.XmlDocument.get()))
            return Refuse(NotValid, Icon::Critical);
        std::vector<std::string> folders;
        for (XmlNode child = s.XmlDocument->DocumentElement().FirstChild(); child; child = child.NextSibling()) {
            if (!IsInspection(child))
                continue;
            // A missing attribute becomes an empty text, so its Inspection still counts as
            // present. The value is kept untrimmed because the folders are compared byte by byte.
            folders.push_back(child.GetAttribute("Folder").value_or(std::string()));
            s.OutInspectionType = InspectionKind(child);
        }
        return CheckInspectedFolders(folders);
    });
}

int32_t fnValidXMLForFolderCreation(const FolderCreationFacts& facts)
{
    return RunProcedure("fnValidXMLForFolderCreation", [&facts] {
        if (!facts.wellFormed)
            return Refuse(NotValid, Icon::Critical);
        // With no Inspection the kind stays as it was, just as in the overload that walks the
        // loaded document.
        if (!facts.inspectedFolders.empty())
            State().OutInspectionType = facts.lastInspectionKind;
        return CheckInspectedFolders(facts.inspectedFolders);
    });
}

// A bad UnkID is reported and skipped, so the next number never repeats one that is there.
int32_t fnGetLastID()
{
    return RunProcedure("fnGetLastID", [] {
        ExportToXMLState& s = State();
        // Starting from 0 means that a document without Inspections gives 0, and that negative
        // numbers never lower the result.
        s.LastUnkID = 0;
        const XmlNode root = s.XmlDocument ? s.XmlDocument->DocumentElement() : XmlNode();
        if (!root)
            throw RunTimeError(ErrObjectNotSet);
        int32_t status = 0;
        for (XmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
            if (!IsInspection(child))
                continue;
            // Caught per Inspection so that one failure does not end the walk. UnkIDs of 3, none
            // and 7 leave LastUnkID at 7, and the status returned is the one ReportFailure gave
            // for the second.
            try {
                const auto value = child.GetAttribute("UnkID");
                if (!value)
                    throw RunTimeError(ErrInvalidUseOfNull);
                s.LastUnkID = std::max(s.LastUnkID, TextToLong(*value));
            } catch (...) {
                status = ReportFailure("fnGetLastID", CurrentFailure());
            }
        }
        return status;
    });
}

} // namespace merrowbind::xml
