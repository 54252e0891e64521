#include "merrowbind/xml/XmlDocumentBuilder.h"
#include "platform/box/Heartbeat.h"

#include "merrowbind/xml/ExportDataTable.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ExportedOutline.h"
#include "merrowbind/xml/FieldTables.h"
#include "merrowbind/xml/FileUrl.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlValidation.h"

#include "platform/xml/XmlError.h"
#include "platform/xml/XmlNames.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace merrowbind::xml {

using platform::box::Icon;
using platform::xml::XmlDocument;
using platform::xml::XmlStreamWriter;

namespace {

constexpr std::string_view RootName = "QuiddexFolders";

std::string LastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

using CellRow = CellTable::Row;

const std::string& At(const std::vector<std::string>& row, int32_t column)
{
    if (column < 0 || static_cast<size_t>(column) >= row.size())
        throw RunTimeError(ErrSubscriptOutOfRange);
    return row[static_cast<size_t>(column)];
}

std::string_view At(CellRow row, int32_t column)
{
    if (column < 0 || static_cast<size_t>(column) >= row.size())
        throw RunTimeError(ErrSubscriptOutOfRange);
    return row[static_cast<size_t>(column)];
}

int32_t UpperBoundOf(const std::vector<std::string>& parts)
{
    return static_cast<int32_t>(parts.size()) - 1;
}

// The root element with the two master elements: a new document's skeleton, opened for the
// Inspection. A master key that is no XML name leaves both master elements out, as the DOM refused
// them before they were added.
void BuildSkeleton(ExportToXMLState& s, bool withStylesheet)
{
    s.XmlWriter = std::make_unique<XmlStreamWriter>(s.XMLDataFileName);
    s.XmlWriterEnd.clear();
    XmlStreamWriter& out = *s.XmlWriter;
    if (s.MirrorOutline) {
        s.XmlDocument = std::make_unique<XmlDocument>();
        out.MirrorInto(*s.XmlDocument, ExportedOutlineShape());
    }
    s.LastUnkID = 0;
    if (withStylesheet)
        out.ProcessingInstruction(
            "xml-stylesheet", "type=\"text/xsl\" href=\"" + StylesheetHref(s.XMLDataFileName, s.XSLTFileName) + "\"");
    out.StartElement(RootName);
    const int32_t m = s.MasterKeys.UpperBound();
    for (int32_t i = 0; i < m; ++i)
        if (!platform::xml::IsValidXmlName(s.MasterKeys[i]))
            throw platform::xml::XmlError("The name '" + platform::xml::XmlSafeText(s.MasterKeys[i])
                                          + "' is not a valid XML name.");
    for (const SpareList* values : {&s.MasterXmlNames, &s.MasterPrintNames}) {
        out.StartElement(values == &s.MasterXmlNames ? "Fields_XML" : "Fields_Print");
        for (int32_t i = 0; i < m; ++i)
            out.Attribute(s.MasterKeys[i], (*values)[i]);
        out.EndElement();
    }
}

// The old document is read in outline: its text up to the document element's end tag is copied as
// it is, the new Inspection follows, then that end tag and whatever came after it.
// The outline the append check read, when it is of this file as it still is.
bool TakeCheckedOutline(ExportToXMLState& s, const std::string& xmlPath, platform::xml::DocumentSplit& split)
{
    std::optional<ExportToXMLState::CheckedOutline> outline = std::exchange(s.AppendOutline, std::nullopt);
    platform::fs::FileFingerprint now;
    if (!outline || outline->path != xmlPath
        || platform::fs::ReadFingerprint(xmlPath, now) != platform::fs::FileIoStatus::Ok
        || !(now == outline->fingerprint))
        return false;
    s.XmlDocument = std::move(outline->document);
    split = std::move(outline->split);
    return true;
}

void LoadForAppend(ExportToXMLState& s, const std::string& xmlPath)
{
    platform::xml::DocumentSplit split;
    bool loaded = TakeCheckedOutline(s, xmlPath, split);
    if (!loaded) {
        s.XmlDocument = std::make_unique<XmlDocument>();
        loaded = s.XmlDocument->LoadOutline(xmlPath, split, ExportedOutlineShape());
    }
    if (loaded) {
        s.XmlWriter = std::make_unique<XmlStreamWriter>(s.XMLDataFileName);
        s.XmlWriter->ResumeInside(split.head);
        s.XmlWriterEnd = split.endTag + split.tail;
        if (s.MirrorOutline)
            s.XmlWriter->MirrorInto(*s.XmlDocument, ExportedOutlineShape());
    }
    fnGetLastID();
}

// The link of a node's file (F_L_ORG).
std::string FileLink(const ExportToXMLState& s, CellRow row, bool isRoot, bool rootIsRowZero)
{
    if (s.FileLocationColumn == 0)
        return {};
    const std::string location(NameCellValue(At(row, s.FileLocationColumn)));
    if (s.RHlink != 1)
        return FileUrl(location);
    if (isRoot && rootIsRowZero)
        return "../" + PercentEncodePath(s.InsFolderLocation1);
    return RelativeLink(location, s.InsFolderLocation);
}

// The field attributes, F_L_ORG, the index tag and ED of one Folder or File element.
void SetFieldAttributes(const ExportToXMLState& s, XmlStreamWriter& out, CellRow row, bool isRoot, bool rootIsRowZero)
{
    for (int32_t column = 2; column <= s.AttributeKindColumn; ++column) {
        const auto at = static_cast<size_t>(column);
        const bool names = at < s.NameColumns.size() && s.NameColumns[at];
        std::string_view value = names ? NameCellValue(At(row, column)) : TrimmedView(At(row, column));
        if (at < s.OwnNameColumns.size() && s.OwnNameColumns[at])
            value = OwnNameValue(value, NameCellValue(At(row, s.FileLocationColumn)));
        if (value.empty() && !isRoot)
            value = " ";
        out.Attribute(TrimmedView(s.ListXmlNames[column]), value);
    }
    out.Attribute("F_L_ORG", FileLink(s, row, isRoot, rootIsRowZero));
    out.Attribute(TrimmedView(s.ListXmlNames[1]), At(row, 1));
    out.Attribute("ED", "0");
}

void StartNodeElement(XmlStreamWriter& out, std::string_view name, std::string_view nodeName, const char* ft,
                      int32_t level)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, level).ptr;
    out.StartElement(name);
    out.Attribute("Name", nodeName);
    out.Attribute("FT", ft);
    out.Attribute("level", std::string_view(digits, static_cast<size_t>(end - digits)));
}

void SetParameterAttributes(const ExportToXMLState& s, XmlStreamWriter& out)
{
    for (int32_t i = 0; i < 9; ++i)
        out.Attribute(s.ParameterNames[i], s.ParameterValues[i]);
}

// The inspected folder as the parameters name it: its blanks at the ends belong to its name.
void ComputeInspectedFolderTexts(ExportToXMLState& s)
{
    const std::string& folder = s.ParameterValues[3];
    s.InsFolderLocation = folder.ends_with('/') ? folder : folder + "/";
    s.InsFolderLocation1 = LastComponent(folder);
    const bool relative = s.RHlink == 1;
    s.InsFolderLocationPass = relative ? FileUrl(s.InsFolderLocation) : std::string();
    s.InsFolderLocationPass1 = relative ? FileUrl(folder) : std::string();
}

void WritePropertyElements(ExportToXMLState& s, XmlStreamWriter& out)
{
    const char* customNames[] = {"CustPropXML", "CustPropPrint", "CustPropType", "CustPropWidth"};
    SpareList* customValues[] = {&s.CustomXmlNames, &s.CustomPrintNames, &s.CustomTypes, &s.CustomWidths};
    for (size_t e = 0; e < 4; ++e) {
        out.StartElement(customNames[e]);
        if (s.HasCustomFields == 1)
            for (int32_t k = 0; k < s.CustomKeys.UpperBound(); ++k)
                out.Attribute(s.CustomKeys[k], (*customValues[e])[k]);
        out.EndElement();
    }
    const char* regularNames[] = {"AttPropType", "AttPropWidth"};
    SpareList* regularValues[] = {&s.FieldTypes, &s.FieldWidths};
    for (size_t e = 0; e < 2; ++e) {
        out.StartElement(regularNames[e]);
        for (int32_t i = 0; i < s.FieldKeys.UpperBound(); ++i)
            out.Attribute(s.FieldKeys[i], (*regularValues[e])[i]);
        out.EndElement();
    }
}

// The Inspection's attributes after the nine parameters. The start tag is written before the tree,
// so TopLevel is the deepest level the folder walk will reach (DeepestWalkedLevel).
void SetSummaryAttributes(ExportToXMLState& s, XmlStreamWriter& out)
{
    const auto number = [](int32_t v) { return std::to_string(v); };
    const std::pair<const char*, std::string> attributes[] = {
        {"TopLevel", number(s.TopLevel)},
        {"TableView", number(s.TableView)},
        {"FontStyle", s.FontStyle},
        {"FontSize", s.FontSize},
        {"ForeColor", s.ForeColor},
        {"BackColorBody", s.BackColorBody},
        {"BackColorHeader", s.BackColorHeader},
        {"FileLocationShow", number(s.FileLocationShow)},
        {"ShowHyperlink", number(s.ShowHyperlink)},
        {"ShowFolderName", number(s.ShowFolderName)},
        {"ShowInsType", number(s.ShowInsType)},
        {"ShowInsDateTime", number(s.ShowInsDateTime)},
        {"ShowFolderCount", number(s.ShowFolderCount)},
        {"ShowFileCount", number(s.ShowFileCount)},
        {"ShowCustomHeader", number(s.ShowCustomHeader)},
        {"InsType", s.InsType},
        {"ShowFileType", number(s.ShowFileType)},
        {"RHLinkType", number(s.RHlink)},
        {"InsFolderLocation", s.InsFolderLocation},
        {"InsFolderLocation1", s.InsFolderLocation1},
        {"InsFolderLocationPass", s.InsFolderLocationPass},
        {"InsFolderLocationPass1", s.InsFolderLocationPass1},
        {"UnkID", number(s.LastUnkID + 1)},
        {"ExportView", number(s.ExportView)},
        {"CustomProp", number(s.HasCustomFields)},
    };
    for (const auto& [name, value] : attributes)
        out.Attribute(name, value);
}

// The upper bound of the path split at "/".
int32_t SeparatorCount(std::string_view path)
{
    return static_cast<int32_t>(std::count(path.begin(), path.end(), '/'));
}

// Where a row stands to a parent in the walk: whether the walk goes on, and the node's own
// path below the parent when it is a direct child.
struct RowPlace {
    bool endsWalk = false;
    bool candidate = false;
    bool withinParent = false; // the path begins with the parent's
    std::string_view below;    // T without the parent path, starting with "/"
    int32_t depthBelow = 0;
};

// The parent's path as the prefix of its children: a root of "/" has children "/x".
std::string_view ChildPrefix(std::string_view parentPath)
{
    return parentPath.ends_with('/') ? parentPath.substr(0, parentPath.size() - 1) : parentPath;
}

// Whether `path` lies below `upper`, its path and a "/" beginning the path. Paths are compared
// in their case, as the file system tells them apart: "Tree/a/y" is not below "Tree/A".
bool IsBelow(std::string_view path, std::string_view upper)
{
    return path.size() > upper.size() && path[upper.size()] == '/' && path.starts_with(upper);
}

RowPlace PlaceOf(std::string_view treePath, std::string_view prefix, bool parentIsEmpty, bool exemptable)
{
    RowPlace place;
    place.withinParent = treePath.starts_with(prefix);
    place.below = !parentIsEmpty && place.withinParent ? treePath.substr(prefix.size()) : treePath;
    place.depthBelow = SeparatorCount(place.below);
    if (exemptable && place.depthBelow == 1) {
        place.candidate = true;
        return place;
    }
    if (!place.withinParent) {
        place.endsWalk = true;
        return place;
    }
    place.candidate = IsBelow(treePath, prefix);
    return place;
}

// Whether no row below this one can be a direct child of the parent, so the walk may step over
// them: below a candidate they lie deeper still; below a sibling of the same prefix ("ab" beside
// "a") they are no candidates, unless a child of an empty virtual root needs none.
bool StepsOverRowsBelow(const RowPlace& place, std::string_view treePath, std::string_view prefix, bool exemptable)
{
    if (!place.withinParent)
        return false;
    return place.candidate || (!exemptable && treePath.size() > prefix.size());
}

// The walk shared by folders and files: calls `make` for each direct child row of the parent.
template <class Make>
void WalkChildren(ExportToXMLState& s, std::string_view parentPath, int32_t firstRow, Make&& make)
{
    const std::string_view prefix = ChildPrefix(parentPath);
    const bool exemptable = TrimValue(parentPath).empty() && s.RootType == "VFLD";
    const bool canStep = s.RowsBelowEnd.size() == static_cast<size_t>(s.DataRowCount);
    for (int32_t r = firstRow; r < s.DataRowCount; ++r) {
        const CellRow row = s.DataTable[static_cast<size_t>(r)];
        const std::string_view treePath = At(row, s.TreePathColumn);
        const RowPlace place = PlaceOf(treePath, prefix, parentPath.empty(), exemptable);
        if (place.endsWalk)
            return;
        if (place.candidate && place.depthBelow == 1) {
            const std::string type = ToUpperAscii(At(row, s.FileTypeColumn));
            const int32_t level = SeparatorCount(treePath) - s.RootDepth;
            platform::box::Beat();
            make(r, row, treePath, type, place.below.substr(place.below.find('/') + 1), level);
        }
        if (canStep && StepsOverRowsBelow(place, treePath, prefix, exemptable))
            r = s.RowsBelowEnd[static_cast<size_t>(r)] - 1;
    }
}

// For each data row the first later row not below it, found in one pass: the rows below a row
// follow it, and a stack holds the rows the current one may still lie below.
void MarkRowsBelow(ExportToXMLState& s)
{
    s.RowsBelowEnd.clear();
    if (s.DataRowCount <= 0 || s.DataTable.size() < static_cast<size_t>(s.DataRowCount))
        return;
    s.RowsBelowEnd.assign(static_cast<size_t>(s.DataRowCount), s.DataRowCount);
    std::vector<int32_t> open;
    for (int32_t r = 0; r < s.DataRowCount; ++r) {
        const CellRow row = s.DataTable[static_cast<size_t>(r)];
        if (s.TreePathColumn < 0 || static_cast<size_t>(s.TreePathColumn) >= row.size()) {
            s.RowsBelowEnd.clear(); // a short row: the walk reports it as it always has
            return;
        }
        const std::string_view path = row[static_cast<size_t>(s.TreePathColumn)];
        while (
            !open.empty()
            && !IsBelow(path, s.DataTable[static_cast<size_t>(open.back())][static_cast<size_t>(s.TreePathColumn)])) {
            s.RowsBelowEnd[static_cast<size_t>(open.back())] = r;
            open.pop_back();
        }
        open.push_back(r);
    }
}

// The deepest level the folder walk gives a Folder, found by the same walk writing nothing: the
// Inspection's TopLevel stands in its start tag, before the tree. A row the walk fails on is left
// to the writing walk, which reports it and fails the run.
void DeepestBelow(ExportToXMLState& s, std::string_view parentPath, int32_t firstRow, int32_t& deepest)
{
    WalkChildren(
        s, parentPath, firstRow,
        [&](int32_t r, CellRow, std::string_view treePath, const std::string& type, std::string_view, int32_t level) {
            if (!IsFolderType(type))
                return;
            deepest = std::max(deepest, level);
            DeepestBelow(s, treePath, r + 1, deepest);
        });
}

int32_t DeepestWalkedLevel(std::string_view rootTreePath)
{
    int32_t deepest = 0;
    try {
        DeepestBelow(State(), rootTreePath, 1, deepest);
    } catch (...) {
    }
    return deepest;
}

} // namespace

std::string StylesheetHref(const std::string& xmlPath, const std::string& xsltPath)
{
    return RemoveAll(LastComponent(xmlPath), ".xml") + "_FILES/" + LastComponent(xsltPath);
}

void CreateForXSLT(const std::string& xmlPath)
{
    ExportToXMLState& s = State();
    if (s.XsltMode != 1)
        return;
    RunProcedure("CreateForXSLT", [&] {
        if (ToUpperAscii(s.AppOvrUpd) == "OVERWRITE" || !FileExists(xmlPath))
            BuildSkeleton(s, s.IEVersion == 6);
        else
            LoadForAppend(s, xmlPath);
        return 0;
    });
}

void readDataFile(const std::string& xmlPath, bool append)
{
    ExportToXMLState& s = State();
    RunProcedure("readDataFile", [&] {
        if (append)
            LoadForAppend(s, xmlPath);
        else
            BuildSkeleton(s, false);
        return 0;
    });
}

int32_t fnGenerateXmlRootFile(std::vector<std::string>& rootPath, std::vector<std::string>& rootRow)
{
    return RunProcedure("fnGenerateXmlRootFile", [&] {
        ExportToXMLState& s = State();
        for (std::string& part : rootPath)
            part = RemoveAll(part, ":");
        s.XmlDocument.reset();
        s.XmlWriter.reset();
        s.XmlWriterEnd.clear();
        if (s.XsltMode == 1)
            CreateForXSLT(s.XMLDataFileName);
        else
            readDataFile(s.XMLDataFileName, ToUpperAscii(s.AppOvrUpd) != "OVERWRITE" && FileExists(s.XMLDataFileName));
        // An appended document is open after its head; a new one inside its root element.
        if (!s.XmlWriter || (s.XmlWriter->OpenElements() == 0 && s.XmlWriterEnd.empty()))
            throw RunTimeError(ErrObjectNotSet);
        XmlStreamWriter& out = *s.XmlWriter;

        const std::string& rootTreePath = At(rootRow, s.TreePathColumn);
        s.RootDepth = UpperBoundOf(rootPath);
        MarkRowsBelow(s);
        s.TopLevel = DeepestWalkedLevel(rootTreePath);

        out.StartElement("Inspection");
        SetParameterAttributes(s, out);
        ComputeInspectedFolderTexts(s);
        SetSummaryAttributes(s, out);
        WritePropertyElements(s, out);

        const std::string rootType = ToUpperAscii(At(rootRow, s.FileTypeColumn));
        const std::string name = s.RootType == "VFLD" ? At(rootRow, s.TreePathColumn) : rootPath.back();
        const bool folderRoot = rootType == "FLD" || rootType == "DRIVE" || rootType == "VFLD";
        StartNodeElement(out, "Folder", name, folderRoot ? "0" : "1", 0);
        if (s.WithFieldAttributes == 1) {
            const bool rowZeroIsRoot = s.DataRowCount > 0 && At(s.DataTable[0], 1) == "0";
            const std::vector<std::string_view> rootCells(rootRow.begin(), rootRow.end());
            SetFieldAttributes(s, out, rowZeroIsRoot ? s.DataTable[0] : CellRow(rootCells), true, rowZeroIsRoot);
        }
        if (const int32_t status = fnCreateNestingFolders(rootTreePath, 1); status != 0)
            return status;
        if (const int32_t status = fnCreateNestingFiles(rootTreePath, 1); status != 0)
            return status;
        out.EndElement(); // the root Folder
        out.EndElement(); // Inspection
        ++s.LastUnkID;
        s.DocumentBuilt = true;
        return 0;
    });
}

int32_t fnCreateNestingFolders(std::string_view parentPath, int32_t firstRow)
{
    return RunProcedure("fnCreateNestingFolders", [&] {
        ExportToXMLState& s = State();
        int32_t status = 0;
        WalkChildren(s, parentPath, firstRow,
                     [&](int32_t r, CellRow row, std::string_view treePath, const std::string& type,
                         std::string_view name, int32_t level) {
                         if (status != 0 || !IsFolderType(type))
                             return;
                         XmlStreamWriter& out = *s.XmlWriter;
                         StartNodeElement(out, "Folder", name, "0", level);
                         if (s.WithFieldAttributes == 1)
                             SetFieldAttributes(s, out, row, false, false);
                         status = fnCreateNestingFolders(treePath, r + 1);
                         if (status == 0 && s.ShowWithFile == 1)
                             status = fnCreateNestingFiles(treePath, r + 1);
                         out.EndElement();
                     });
        return status;
    });
}

int32_t fnCreateNestingFiles(std::string_view parentPath, int32_t firstRow)
{
    return RunProcedure("fnCreateNestingFiles", [&] {
        ExportToXMLState& s = State();
        WalkChildren(
            s, parentPath, firstRow,
            [&](int32_t, CellRow row, std::string_view, const std::string& type, std::string_view name, int32_t level) {
                if (IsFolderType(type))
                    return;
                XmlStreamWriter& out = *s.XmlWriter;
                StartNodeElement(out, "File", name, "1", level);
                if (s.WithFieldAttributes == 1)
                    SetFieldAttributes(s, out, row, false, false);
                out.EndElement();
            });
        return 0;
    });
}

int32_t fnExportToXML()
{
    ExportToXMLState& s = State();
    const auto failRun = [&s](std::string_view message, int32_t status) {
        s.XmlWriter.reset(); // the target stays as it was
        s.ErrorMessage = std::string(message);
        ShowBox(message, DefaultTitle, Icon::Critical);
        s.ErrorLevel = status;
        return status;
    };
    return RunProcedure("fnExportToXML", [&] {
        s.DocumentBuilt = false;
        s.OutlineWritten = false;
        if (const int32_t status = fnExportFieldName(); status != 0)
            return failRun("Error in Export File !", status);
        if (const int32_t status = fnExportParameterName(); status != 0)
            return failRun("Error in Parameter File !", status);
        const int32_t status = fnFindRootPath();
        // The rows of the data file are in the document now (or the run failed): a table of every
        // cell of a large tree must not stay beside the document while it is saved, nor after.
        s.DataTable.Clear();
        if (status != 0 || !s.DocumentBuilt)
            return failRun("Error in Exporting !", status != 0 ? status : ErrObjectNotSet);
        try {
            const std::unique_ptr<XmlStreamWriter> out = std::move(s.XmlWriter);
            out->Raw(s.XmlWriterEnd);
            out->Commit();
            s.OutlineWritten = s.MirrorOutline && s.XmlDocument;
        } catch (...) {
            // A failed save is a failure of the run whatever its number: the callers take only a
            // positive 16-bit status for one (the DOM's numbers are negative).
            const int32_t number = ReportFailure("fnExportToXML", CurrentFailure());
            s.ErrorLevel = number > 0 && number <= INT16_MAX ? number : ErrPathFileAccess;
            return s.ErrorLevel;
        }
        s.ErrorLevel = 0;
        if (s.XsltMode == 0)
            s.ErrorMessage = "Export is successfully completed !";
        return 0;
    });
}

} // namespace merrowbind::xml
