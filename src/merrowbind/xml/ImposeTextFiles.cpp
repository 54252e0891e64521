/*
 * Turns an exported XML document into import text files, Inspection by Inspection.
 * fnPrepareText_For_Impose loads an outline or the full tree; while the outline is parsed, a
 * recorder calls ShapeWhileParsed and makes data lines ahead of the walk. The loop over the
 * Inspections then reads each one's parameters and field lists again, writes the parameters and
 * field list files, and adds the data lines, taking recorded ones only when their shape agrees.
 * The field lists live in the shared State(), so they must be read and prepared before a field
 * list or line shape is taken from them. A nonzero status stops the walk.
 */
#include "merrowbind/xml/ImposeTextFiles.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FieldTables.h"
#include "merrowbind/xml/ImposeLines.h"
#include "merrowbind/xml/InspectionFieldLists.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlValidation.h"

#include "platform/fso/TextStream.h"
#include "platform/text/PercentEncoding.h"

#include <algorithm>
#include <array>
#include <vector>

namespace merrowbind::xml {

using platform::box::Icon;
using platform::xml::Attribute;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The position here is the column in the parameter line, and ID must stay first because
// fnGetParameterForImpose takes the inspection ID from slot 0. The names are upper case because
// they are compared with upper-cased attribute names.
constexpr std::array<const char*, 9> ParameterAttributes = {
    "ID", "DATE", "TIME", "FOLDER", "MODE", "NOOFFOLDERSINSPECTED", "NOOFFILESINSPECTED", "TAG", "FILEEXTENSIONS"};

std::string Quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    return out.append(1, '"').append(text).append(1, '"');
}

// The parameters file is one line: its line ends become blanks.
std::string OneLine(std::string_view text)
{
    // CRLF is replaced first so that it gives one blank: "a\r\nb" becomes "a b", where the two
    // single-character steps alone would leave two blanks.
    std::string out = ReplaceAll(text, "\r\n", " ");
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// The folder relative links of an Inspection start from, from its own file URL.
std::string LinkFolderOf(const XmlNode& inspection)
{
    // A missing attribute and a URL that yields no file path both end as an empty folder.
    const auto url = inspection.GetAttribute("InsFolderLocationPass");
    const auto folder = url ? platform::text::FileUriPath(*url) : std::nullopt;
    return folder.value_or(std::string());
}

// The outline the impose reads whole: the document element, its Inspections and their children
// with all their attributes; nothing below them.
platform::xml::OutlineShape ImposeOutlineShape()
{
    platform::xml::OutlineShape shape;
    // The third level is needed because ReadInspectionFieldLists takes its names, types and widths
    // from the attributes of an Inspection's children.
    shape.fullLevels = 3;
    shape.keepElement = [](std::string_view) { return false; };
    return shape;
}

// The walk over a loaded tree: an element's line, then the lines below it.
int32_t WriteChildLines(const XmlNode& element, const ImposeLineShape& shape, platform::fso::TextWriter& dataFile)
{
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        // The recursion stands below this test, so skipping an element skips its whole subtree
        // too.
        if (!child.IsElement() || IsImposePropertyName(child.NodeName()))
            continue;
        const std::vector<std::optional<std::string>> values = child.GetAttributes(shape.names);
        // The views borrow the strings in `values`, which therefore has to live until the line is
        // written.
        std::vector<std::optional<std::string_view>> views(values.begin(), values.end());
        dataFile.WriteLine(ImposeLineText(shape, views, [&child] { return child.GetAttribute("F_L_ORG"); }));
        if (child.HasChildNodes())
            WriteChildLines(child, shape, dataFile);
    }
    return 0;
}

// The shape of an Inspection from its outline as read so far, as the walk reads it below.
std::optional<ImposeLineShape> ShapeWhileParsed(const XmlNode& inspection)
{
    // Takes the same steps in the same order as the walk over the Inspections, since recorded
    // lines are used only when both shapes are equal. Only the ID is wanted here; the parameter
    // line is dropped. Any failure gives no shape, and the walk meets the same Inspection again
    // later.
    std::string parameterLine;
    int32_t inspectionId = 0;
    if (fnGetParameterForImpose(inspection, parameterLine, inspectionId) != 0)
        return std::nullopt;
    std::vector<Attribute> types, widths;
    ReadInspectionFieldLists(inspection, types, widths);
    if (fnPrepareFieldNameFromXML(&types, &widths) != 0)
        return std::nullopt;
    return CurrentImposeLineShape(inspectionId, LinkFolderOf(inspection));
}

} // namespace

std::string ImposeFieldText(std::string_view value)
{
    // The reader takes a field up to its closing quote, TABs and line ends included.
    return ReplaceAll(value, "\"", "\"\"");
}

std::string ImposeNameText(std::string_view name)
{
    std::string out = ReplaceAll(name, "\r\n", " ");
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n' || c == '\b')
            c = ' ';
    return out;
}

int32_t fnPrepareText_For_Impose(ImposeWalk walk)
{
    return RunProcedure("fnPrepareText_For_Impose", [walk] {
        ExportToXMLState& s = State();
        s.XsltMode = 0;
        s.WithFieldAttributes = 1;
        if (const int32_t status = fnExportFieldNameWhole(1); status != 0)
            return status;
        // Streamed, the checks and the field lists read an outline (the Inspections and their
        // children) and the lines are made as that outline is parsed, so a large export's whole
        // tree is never built and the document is parsed once.
        s.XmlDocument = std::make_unique<XmlDocument>();
        // Declared outside the choice of walk because the loop below still reads it after parsing.
        // For a loaded tree it is given no elements and is not consulted.
        ImposeLineRecorder made(ShapeWhileParsed);
        const bool loaded = walk == ImposeWalk::Streamed
            ? s.XmlDocument->LoadOutline(s.XMLDataFileName, ImposeOutlineShape(), &made)
            : s.XmlDocument->Load(s.XMLDataFileName);
        if (!loaded) {
            ShowBox("You have error " + s.XmlDocument->LastParseError().reason, DefaultTitle, Icon::None);
            s.XmlDocument.reset();
            return 1;
        }
        // The checks come before the data file's writer is made, so a refused document never gets
        // that far.
        if (const int32_t status = fnValidXMLForImpose(); status != 0) {
            s.XmlDocument.reset();
            return status;
        }
        // The document stays loaded until the walk over it has ended.
        platform::fso::TextWriter dataFile(s.ExportDataFilePath);
        // Closing can fail as well, so it is done explicitly and its failure is reported, but only
        // when the walk succeeded: the first failure's status is the one returned.
        int32_t status = fnPrepareText_For_Impose_for_EachInspect(dataFile, walk, &made);
        try {
            dataFile.Close();
        } catch (...) {
            if (status == 0)
                status = ReportFailure("fnPrepareText_For_Impose", CurrentFailure());
        }
        s.XmlDocument.reset();
        return status;
    });
}

int32_t fnPrepareText_For_Impose_for_EachInspect(platform::fso::TextWriter& dataFile, ImposeWalk walk,
                                                 const ImposeLineRecorder* made)
{
    return RunProcedure("fnPrepareText_For_Impose_for_EachInspect", [&dataFile, walk, made] {
        ExportToXMLState& s = State();
        size_t ordinal = 0;
        for (XmlNode inspection = s.XmlDocument->DocumentElement().FirstChild(); inspection;
             inspection = inspection.NextSibling()) {
            if (!IsInspection(inspection))
                continue;
            // Counted before any Inspection is passed over for having no children, so that the
            // number stays the Inspection's place among all Inspections, as the recorder and the
            // streamed walk count it.
            const size_t number = ordinal++;
            std::string parameterLine;
            int32_t inspectionId = 0;
            if (const int32_t status = fnGetParameterForImpose(inspection, parameterLine, inspectionId); status != 0)
                return status;
            std::vector<Attribute> types, widths;
            // Parsing may have left another Inspection's lists in State(), so they are read again
            // here. The field list file and the line shape below both depend on the lists prepared
            // from them.
            ReadInspectionFieldLists(inspection, types, widths);
            if (const int32_t status = fnPrepareFieldNameFromXML(&types, &widths); status != 0)
                return status;
            if (const int32_t status = fnCreateFieldList_for_Impose(parameterLine); status != 0)
                return status;
            // An Inspection without children has had its parameters and field list written by now,
            // but adds no data lines.
            if (!inspection.HasChildNodes())
                continue;
            const int32_t status = walk == ImposeWalk::Streamed
                ? fnStreamChild_For_Impose(s.XMLDataFileName, number,
                                           CurrentImposeLineShape(inspectionId, LinkFolderOf(inspection)), dataFile,
                                           made)
                : fnGetChild_For_Impose(inspection, inspectionId, LinkFolderOf(inspection), dataFile);
            if (status != 0)
                return status;
        }
        return 0;
    });
}

int32_t fnGetParameterForImpose(const XmlNode& inspection, std::string& parameterLine, int32_t& inspectionId)
{
    const int32_t status = RunProcedure("fnGetParameterForImpose", [&] {
        parameterLine.clear();
        std::array<std::string, 9> slots;
        for (const Attribute& a : inspection.Attributes()) {
            const std::string name = ToUpperAscii(a.name);
            for (size_t i = 0; i < slots.size(); ++i) {
                if (name != ParameterAttributes[i])
                    continue;
                const std::string value = TrimValue(a.value);
                // The outer quotes go on last, or they would be doubled with the inner ones: 5"
                // disk becomes "5"" disk".
                slots[i] = Quoted(ImposeFieldText(OneLine(value)));
                // Without an ID attribute the caller's value stays, which is 0 for both callers
                // here.
                if (i == 0)
                    inspectionId = LeadingNumber(value);
            }
        }
        // An absent attribute leaves its slot empty and unquoted but keeps its TAB, so columns
        // never shift. With only ID 7 and MODE x, the line is "7", four TABs, "x", four TABs.
        for (size_t i = 0; i < slots.size(); ++i)
            parameterLine += (i ? "\t" : "") + slots[i];
        return 0;
    });
    if (status != 0)
        State().ErrorLevel = status;
    return status;
}

int32_t fnCreateFieldList_for_Impose(const std::string& parameterLine)
{
    return RunProcedure("fnCreateFieldList_for_Impose", [&parameterLine] {
        ExportToXMLState& s = State();
        const int32_t lastField = CurrentImposeNameLayout().lastField;
        platform::fso::TextWriter fieldList(s.FilePropOrgMaster);
        // The last index is included: with lastField 4, entries 2, 3 and 4 are written, and below
        // 2 none are.
        for (int32_t i = 2; i <= lastField; ++i)
            fieldList.WriteLine(ImposeNameText(TrimValue(s.ListPrintNames[i])) + "\t" + TrimValue(s.ListTypes[i]));
        fieldList.Close();
        platform::fso::TextWriter parameters(s.ExportParameterFileName);
        parameters.WriteLine(parameterLine);
        parameters.Close();
        return 0;
    });
}

int32_t fnGetChild_For_Impose(const XmlNode& element, int32_t inspectionId, std::string_view linkFolder,
                              platform::fso::TextWriter& dataFile)
{
    return RunProcedure("fnGetChild_For_Impose", [&] {
        return WriteChildLines(element, CurrentImposeLineShape(inspectionId, std::string(linkFolder)), dataFile);
    });
}

int32_t fnStreamChild_For_Impose(std::string_view path, size_t inspection, const ImposeLineShape& shape,
                                 platform::fso::TextWriter& dataFile, const ImposeLineRecorder* made)
{
    return RunProcedure("fnGetChild_For_Impose", [&] {
        // The document is parsed a second time only when the recorder returns false. If a recorded
        // failure is thrown after its lines are written, the exception leaves before streaming
        // could write them again.
        if (!made || !made->WriteIfMadeWith(inspection, shape, dataFile))
            StreamImposeLines(path, inspection, shape, dataFile);
        return 0;
    });
}

} // namespace merrowbind::xml
