/*
 * Builds the XML parts of an empty workbook as strings, keyed by their path in the package. One
 * pass over the sheet numbers adds each worksheet part and, in step with it, its content type, its
 * entry in the workbook and its relationship; the collected strings are closed and stored after
 * the loop. The empty styles and properties parts are not put in the package here but returned as
 * text for the caller to place.
 */
#include "platform/office/excel/workbook/NewWorkbookParts.h"

#include <string>

namespace platform::excel {

using office::package::PackageParts;

namespace {

constexpr const char* Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The same text serves each sheet, as names and ids live in the workbook part. workbookViewId 0
// refers to the single workbookView that NewWorkbookParts writes there.
std::string Sheet()
{
    return std::string(Declaration) + "<worksheet xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationshipNamespace
        + "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
          "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
          "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
          "</worksheet>";
}

} // namespace

std::string EmptyStylesPart()
{
    // The cell format refers to font, fill, border and style format by position, all 0 here, so
    // each of those lists needs at least one entry. Excel reserves the first two fills for none
    // and gray125, which is why there are two. Each count must be kept equal to the number of
    // entries.
    return std::string(Declaration) + "<styleSheet xmlns=\"" + MainNamespace
        + "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "</styleSheet>";
}

std::string EmptyAppPropertiesPart()
{
    return std::string(Declaration)
        + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
          "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
          "<Application>Microsoft Excel</Application><AppVersion>11.0000</AppVersion></Properties>";
}

std::string EmptyCorePropertiesPart()
{
    // The root declares the prefixes although it has no children, so that property elements added
    // later can use them.
    return std::string(Declaration)
        + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"></cp:coreProperties>";
}

PackageParts NewWorkbookParts(int sheetCount)
{
    PackageParts parts;
    // The default for xml is only the generic type, so the workbook and each worksheet need an
    // Override. Part names start with a slash here, while the keys of parts do not.
    std::string types = std::string(Declaration)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    std::string sheets;
    std::string relationships = std::string(Declaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // A count of 0 or less adds no sheet, so the caller has to ask for at least 1 to get one.
    for (int n = 1; n <= sheetCount; ++n) {
        // This number ties the four entries together: for 2 they are sheet2.xml, the name Sheet2,
        // sheetId 2 and rId2. The r:id in the workbook must match the relationship Id, or the
        // sheet cannot be found.
        const std::string number = std::to_string(n);
        parts["xl/worksheets/sheet" + number + ".xml"] = Sheet();
        types += "<Override PartName=\"/xl/worksheets/sheet" + number
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        sheets += "<sheet name=\"Sheet" + number + "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
        // The target is relative to the folder of workbook.xml, so it leaves out the leading xl/.
        relationships += "<Relationship Id=\"rId" + number
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet"
            + number + ".xml\"/>";
    }
    parts["[Content_Types].xml"] = types + "</Types>";
    // Readers enter the package here and follow this link to the workbook. Ids count only within
    // their own relationships part, so this rId1 does not clash with that of the first sheet.
    parts["_rels/.rels"] = std::string(Declaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    parts["xl/workbook.xml"] = std::string(Declaration) + "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\""
        + RelationshipNamespace + "\"><bookViews><workbookView/></bookViews><sheets>" + sheets + "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] = relationships + "</Relationships>";
    return parts;
}

} // namespace platform::excel
