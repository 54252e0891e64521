/*
 * Moves the attributes of an inspection element into the module state and a SummaryTexts, and
 * writes the style rules for the inspections of the state's document. fnGetAttributeFromExport
 * finds each attribute's upper-cased name in the Destinations table and calls the store function
 * beside it, which converts, checks or copies the value. fnGetForeColor reads the document again
 * and leaves the stored display settings alone. Both do their work inside RunProcedure and copy a
 * positive status to ErrorLevel. Fonts, sizes and colours pass the same Css checks on either path.
 */
#include "merrowbind/views/DisplaySettings.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"

#include <algorithm>
#include <charconv>

namespace merrowbind::views {

using namespace merrowbind::xml;
using platform::xml::Attribute;
using platform::xml::XmlNode;

namespace {

// Plain ASCII ranges keep the result independent of the locale, and accented letters fail the
// test.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllOf(std::string_view text, bool (*test)(char))
{
    // Empty text gives true, so a caller that must refuse an empty value has to test for that
    // itself.
    return std::all_of(text.begin(), text.end(), test);
}

// Where one attribute of the element goes.
struct Destination {
    std::string_view name; // upper-cased
    void (*store)(ExportToXMLState&, SummaryTexts&, const std::string&);
};

// The field is a template argument, so each instantiation is an ordinary function that fits the
// store pointer of a Destination without capturing anything.
template <uint8_t ExportToXMLState::*Field>
void Byte(ExportToXMLState& s, SummaryTexts&, const std::string& value)
{
    s.*Field = TextToByte(value);
}

template <std::string ExportToXMLState::*Field>
void Text(ExportToXMLState& s, SummaryTexts&, const std::string& value)
{
    s.*Field = value;
}

template <std::string SummaryTexts::*Field>
void Summary(ExportToXMLState&, SummaryTexts& summary, const std::string& value)
{
    summary.*Field = value;
}

void UnkId(ExportToXMLState& s, SummaryTexts&, const std::string& value)
{
    // The three ids are set together from one number so that they stay in step: 7 gives the cell
    // ids "iT7" and "iS7", which are the names WriteStyleRules uses in its selectors.
    const std::string number = UnkIdNumber(value);
    s.UnkIdText = number;
    s.CellIdLeft = "iT" + number;
    s.CellIdRight = "iS" + number;
}

// Names here must be upper case, because they are compared with upper-cased attribute names; an
// attribute without an entry is ignored. The Text and Summary entries store the value as it
// stands, so it still has to be escaped where it is written.
constexpr Destination Destinations[] = {
    {"UNKID", UnkId},
    {"DATE", Summary<&SummaryTexts::date>},
    {"TIME", Summary<&SummaryTexts::time>},
    {"FOLDER", Summary<&SummaryTexts::folder>},
    {"NOOFFOLDERSINSPECTED", Summary<&SummaryTexts::folders>},
    {"NOOFFILESINSPECTED", Summary<&SummaryTexts::files>},
    {"TOPLEVEL", [](ExportToXMLState& s, SummaryTexts&, const std::string& v) { s.TopLevel = TextToLong(v); }},
    {"TABLEVIEW", Byte<&ExportToXMLState::TableView>},
    {"FONTSTYLE", [](ExportToXMLState& s, SummaryTexts&, const std::string& v) { s.FontStyle = CssFontFamily(v); }},
    {"FONTSIZE", [](ExportToXMLState& s, SummaryTexts&, const std::string& v) { s.FontSize = CssFontSize(v); }},
    {"FORECOLOR",
     [](ExportToXMLState& s, SummaryTexts&, const std::string& v) { s.ForeColor = CssColour(v, DefaultForeColor); }},
    {"BACKCOLORBODY",
     [](ExportToXMLState& s, SummaryTexts&, const std::string& v) {
         s.BackColorBody = CssColour(v, DefaultBackColorBody);
     }},
    {"BACKCOLORHEADER",
     [](ExportToXMLState& s, SummaryTexts&, const std::string& v) {
         s.BackColorHeader = CssColour(v, DefaultBackColorHeader);
     }},
    {"FILELOCATIONSHOW", Byte<&ExportToXMLState::FileLocationShow>},
    {"SHOWHYPERLINK", Byte<&ExportToXMLState::ShowHyperlink>},
    {"SHOWFOLDERNAME", Byte<&ExportToXMLState::ShowFolderName>},
    {"SHOWINSTYPE", Byte<&ExportToXMLState::ShowInsType>},
    {"INSTYPE", Text<&ExportToXMLState::InsType>},
    {"SHOWINSDATETIME", Byte<&ExportToXMLState::ShowInsDateTime>},
    {"SHOWFOLDERCOUNT", Byte<&ExportToXMLState::ShowFolderCount>},
    {"SHOWFILECOUNT", Byte<&ExportToXMLState::ShowFileCount>},
    {"SHOWCUSTOMHEADER", Byte<&ExportToXMLState::ShowCustomHeader>},
    {"SHOWFILETYPE", Byte<&ExportToXMLState::ShowFileType>},
    {"RHLINKTYPE", Byte<&ExportToXMLState::RHlink>},
    {"INSFOLDERLOCATION", Text<&ExportToXMLState::InsFolderLocation>},
    {"INSFOLDERLOCATION1", Text<&ExportToXMLState::InsFolderLocation1>},
    {"INSFOLDERLOCATIONPASS", Text<&ExportToXMLState::InsFolderLocationPass>},
    {"INSFOLDERLOCATIONPASS1", Text<&ExportToXMLState::InsFolderLocationPass1>},
    {"EXPORTVIEW", Byte<&ExportToXMLState::ExportView>},
    {"CUSTOMPROP", Byte<&ExportToXMLState::HasCustomFields>},
};

// The whole-number part of a level text; 0 when it starts with no number.
int32_t LevelOf(const std::string& text)
{
    const std::string trimmed = TrimValue(text);
    int32_t level = 0;
    // from_chars leaves level at 0 when there is no number or it does not fit 32 bits. It stops at
    // the first other character, so "3.7" gives 3, and it takes a minus sign but no plus sign.
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), level);
    return level;
}

std::string StyleRule(std::string_view prefix, const std::string& id, std::string_view align, const std::string& size,
                      const std::string& style, const std::string& colour)
{
    // Nothing is escaped here, so the size, style and colour must have passed the Css checks. For
    // id 7 the left rule begins "#iT7 {vertical-align:top;text-align:left;".
    return "    #" + std::string(prefix) + id + " {vertical-align:top;text-align:" + std::string(align)
        + "; font:" + size + "pt " + style + " bold ;color:" + colour + ";}";
}

void WriteStyleRules(PageWriter& page, const XmlNode& inspection)
{
    // Locals are used so that writing the rules of several inspections does not overwrite the
    // display settings in the state.
    std::string id, style, size, colour;
    for (const Attribute& a : inspection.Attributes()) {
        const std::string name = ToUpperAscii(a.name);
        if (name == "UNKID")
            id = UnkIdNumber(a.value);
        else if (name == "FONTSTYLE")
            style = a.value;
        else if (name == "FONTSIZE")
            size = a.value;
        else if (name == "FORECOLOR")
            colour = a.value;
    }
    // The checks run after the loop so that a missing attribute, still empty here, also gets its
    // default: "Times New Roman", "12" or "BLACK".
    style = CssFontFamily(style);
    size = CssFontSize(size);
    colour = CssColour(colour, DefaultForeColor);
    page.Line(StyleRule("iT", id, "left", size, style, colour));
    page.Line(StyleRule("iS", id, "right", size, style, colour));
}

} // namespace

// The search goes down only through Folder elements, so a Folder inside some other element is not
// counted. The maximum starts at 0, which means negative levels have no effect. A Folder of level
// 1 holding one of level 3 gives 3.
int32_t DeepestFolderLevel(const XmlNode& node)
{
    int32_t deepest = 0;
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement() || ToUpperAscii(child.NodeName()) != "FOLDER")
            continue;
        for (const Attribute& a : child.Attributes())
            if (ToUpperAscii(a.name) == "LEVEL")
                deepest = std::max(deepest, LevelOf(a.value));
        deepest = std::max(deepest, DeepestFolderLevel(child));
    }
    return deepest;
}

std::string CssColour(std::string_view colour, std::string_view fallback)
{
    if (!colour.empty() && colour.front() == '#') {
        const std::string_view digits = colour.substr(1);
        // The test limits length and characters and does not ask for hexadecimal digits. "#66cccc"
        // passes, while "#1234567" is too long and "#fff;" holds a semicolon, so both give the
        // fallback. The fallback itself is returned unchecked.
        const bool fits = digits.size() <= 6 && AllOf(digits, [](char c) { return IsLetter(c) || IsDigit(c); });
        return std::string(fits ? colour : fallback);
    }
    return std::string(!colour.empty() && AllOf(colour, IsLetter) ? colour : fallback);
}

std::string CssFontSize(std::string_view size)
{
    const size_t point = size.find('.');
    const std::string_view whole = size.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : size.substr(point + 1);
    // A point must have digits on both sides: "10.5" passes, while "10.", ".5" and "1.2.3" give
    // the default. Without a point, whole is the entire text.
    const bool number = !whole.empty() && AllOf(whole, IsDigit)
        && (point == std::string_view::npos || (!fraction.empty() && AllOf(fraction, IsDigit)));
    return std::string(number ? size : DefaultFontSize);
}

std::string CssFontFamily(std::string_view font)
{
    // A list such as "Arial, Helvetica" passes, but a quoted name does not, since quotes are not
    // among the allowed characters. Text of blanks alone gives the default, and accepted text is
    // returned untrimmed.
    const bool plain = !TrimValue(font).empty()
        && AllOf(font, [](char c) { return IsLetter(c) || IsDigit(c) || c == ' ' || c == '-' || c == ','; });
    return std::string(plain ? font : DefaultFontStyle);
}

std::string UnkIdNumber(std::string_view value)
{
    // The text is rebuilt from the number, so whatever follows the number in the value does not
    // reach an element id or a selector.
    return std::to_string(LeadingNumber(TrimValue(value)));
}

int32_t fnGetAttributeFromExport(const XmlNode& inspection, SummaryTexts& summary)
{
    const int32_t status = RunProcedure("fnGetAttributeFromExport", [&] {
        ExportToXMLState& s = State();
        for (const Attribute& a : inspection.Attributes()) {
            const std::string name = ToUpperAscii(a.name);
            for (const Destination& d : Destinations)
                if (name == d.name)
                    d.store(s, summary, a.value);
            // This runs after every attribute, so a pass value is kept only if RHlink is already 1
            // when it is read. RHLINKTYPE therefore has to come before the pass attributes unless
            // the state held 1 beforehand.
            if (s.RHlink != 1) {
                s.InsFolderLocationPass.clear();
                s.InsFolderLocationPass1.clear();
            }
        }
        // The value comes from the file: a crafted one would size a level-button row far beyond
        // the tree it shows.
        s.TopLevel = std::min(s.TopLevel, DeepestFolderLevel(inspection));
        return 0;
    });
    if (status > 0)
        State().ErrorLevel = status;
    return status;
}

int32_t fnGetForeColor(PageWriter& page)
{
    const int32_t status = RunProcedure("fnGetForeColor", [&page] {
        const ExportToXMLState& s = State();
        // A state without a document and a document without a root element both end as an empty
        // node, so one test covers the two and raises the same error.
        const XmlNode root = s.XmlDocument ? s.XmlDocument->DocumentElement() : XmlNode();
        if (!root)
            throw RunTimeError(ErrObjectNotSet);
        // Only direct children of the root are considered; an Inspection nested deeper gets no
        // rules.
        for (XmlNode child = root.FirstChild(); child; child = child.NextSibling())
            if (child.IsElement() && ToUpperAscii(child.NodeName()) == "INSPECTION")
                WriteStyleRules(page, child);
        return 0;
    });
    if (status > 0)
        State().ErrorLevel = status;
    return status;
}

} // namespace merrowbind::views
