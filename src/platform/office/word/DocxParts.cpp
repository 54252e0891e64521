/*
 * Builds the XML parts of the package as strings, and the main part also in pieces. The parts
 * depend on each other by name: the relationship ids in the section properties must be those of
 * DocumentRelationshipsPart, and the part names in the content types and relationship targets must
 * be those under which the package writer adds them. DocumentPartWriter goes through its stages
 * from the opening tags over the body to the section properties and closing tags.
 */
#include "platform/office/word/DocxParts.h"

#include <cmath>

#include "platform/office/word/StoryXml.h"

namespace platform::office::word {

namespace {

constexpr const char* XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* WordNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr const char* RelationshipBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A twip is a twentieth of a point: 72 points give 1440, and 595.28 points give 11905.6, rounded
// to 11906. The file format wants whole numbers here.
std::string Twips(double points)
{
    return std::to_string(std::lround(points * 20));
}

// Comes last in the body and holds for the whole document. The header and footer are found through
// the ids rIdHeader and rIdFooter; a changed id here needs the same change in the relationships.
std::string SectionProperties(const PageSetup& page)
{
    std::string out = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/>"
                      "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>";
    out += "<w:pgSz w:w=\"" + Twips(page.pageWidth) + "\" w:h=\"" + Twips(page.pageHeight) + "\"";
    // The orientation is a mark beside the size and swaps nothing: width and height are written as
    // the page setup holds them.
    if (page.landscape)
        out += " w:orient=\"landscape\"";
    // The header and footer distances are fixed at 720 twips, which is 36 points or half an inch.
    out += "/><w:pgMar w:top=\"" + Twips(page.topMargin) + "\" w:right=\"" + Twips(page.rightMargin) + "\" w:bottom=\""
        + Twips(page.bottomMargin) + "\" w:left=\"" + Twips(page.leftMargin)
        + "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>";
    return out;
}

// The element is hdr or ftr and serves for both the opening and the closing tag, so the two cannot
// differ.
std::string HeaderOrFooter(const char* element, const Document& document, StoryKind kind)
{
    return std::string(XmlDeclaration) + "<w:" + element + WordNamespaces + ">" + StoryXml(document, kind)
        + "</w:" + element + ">";
}

} // namespace

// Parts named by an Override get their own type; the Default entries cover the rest by extension.
// A new part with a Word type needs an entry here, a relationship and a place in the package
// writer.
std::string ContentTypesPart()
{
    const std::string main = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    return std::string(XmlDeclaration)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" ContentType=\""
        + main
        + "document.main+xml\"/>"
          "<Override PartName=\"/word/styles.xml\" ContentType=\""
        + main
        + "styles+xml\"/>"
          "<Override PartName=\"/word/header1.xml\" ContentType=\""
        + main
        + "header+xml\"/>"
          "<Override PartName=\"/word/footer1.xml\" ContentType=\""
        + main
        + "footer+xml\"/>"
          "</Types>";
}

// The entry point of the package: a reader follows this relationship to find the main part.
std::string PackageRelationshipsPart()
{
    return std::string(XmlDeclaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\""
        + RelationshipBase
        + "officeDocument\" Target=\"word/document.xml\"/>"
          "</Relationships>";
}

// Targets are relative to the folder of the main part, so styles.xml means word/styles.xml.
std::string DocumentRelationshipsPart()
{
    const std::string base = RelationshipBase;
    return std::string(XmlDeclaration)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rIdStyles\" Type=\""
        + base
        + "styles\" Target=\"styles.xml\"/>"
          "<Relationship Id=\"rIdHeader\" Type=\""
        + base
        + "header\" Target=\"header1.xml\"/>"
          "<Relationship Id=\"rIdFooter\" Type=\""
        + base
        + "footer\" Target=\"footer1.xml\"/>"
          "</Relationships>";
}

// Puts the normal font and size into the document defaults, so a run that names neither is still
// shown with them. Sizes are in half-points, and szCs repeats the size for complex scripts.
std::string StylesPart()
{
    const std::string font(NormalFontName);
    return std::string(XmlDeclaration) + "<w:styles" + WordNamespaces + ">"
        + "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\" w:cs=\""
        + font + "\" w:eastAsia=\"" + font + "\"/><w:sz w:val=\"" + std::to_string(NormalHalfPoints)
        + "\"/><w:szCs w:val=\"" + std::to_string(NormalHalfPoints)
        + "\"/></w:rPr></w:rPrDefault>"
          "<w:pPrDefault/></w:docDefaults>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
          "</w:styles>";
}

// Keeps a reference to the document, which must outlive the writer and stay unchanged while pieces
// are drawn.
DocumentPartWriter::DocumentPartWriter(const Document& document) : document_(document), body_(document, StoryKind::Main)
{}

// Returns true when the call was part of the writing, even if it was the last piece. For a body
// that fits in one piece the calls give the opening tags, the body, the closing part and then
// false.
bool DocumentPartWriter::WriteSome(std::string& out, size_t bytes)
{
    switch (stage_) {
    case Stage::Start:
        out += XmlDeclaration;
        out += "<w:document";
        out += WordNamespaces;
        out += "><w:body>";
        stage_ = Stage::Body;
        return true;
    case Stage::Body:
        // False means the body had nothing left, so this same call adds the end of the part.
        if (body_.WriteSome(out, bytes))
            return true;
        out += SectionProperties(document_.Page());
        out += "</w:body></w:document>";
        stage_ = Stage::Done;
        return true;
    case Stage::Done: break;
    }
    return false;
}

std::string DocumentPart(const Document& document)
{
    std::string out;
    DocumentPartWriter writer(document);
    // The huge piece size asks for as much as possible at once, but the loop is still needed
    // because the stages take separate calls.
    while (writer.WriteSome(out, std::string::npos / 2)) {
    }
    return out;
}

std::string HeaderPart(const Document& document)
{
    return HeaderOrFooter("hdr", document, StoryKind::Header);
}

std::string FooterPart(const Document& document)
{
    return HeaderOrFooter("ftr", document, StoryKind::Footer);
}

} // namespace platform::office::word
