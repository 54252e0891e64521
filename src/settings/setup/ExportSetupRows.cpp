// The exports' settings in the setup file: the workbook, database, XML and document exports and
// the folder structure pages.
#include "settings/setup/SetupRows.h"

#include "settings/Anchor.h"
#include "settings/Parser.h"
#include "settings/SetupText.h"
#include "settings/setup/SetupWords.h"

namespace {

using X = XmlExportSettings;

// Every export asks again whether to append; the stored choice is always to overwrite.
constexpr SetupWord AccessWords[] = {{"APPEND", 1}, {"OVERWRITE", 0}};
// Converts the export settings between setup file lines and record fields. A row ties a tag to its
// record: its Read function gets the text after the tag and stores it or calls Reject, and its
// Write function appends lines to the text being built. Simple switches name a Form and a Field
// instead and need no function of their own. The spans at the end hand the tables to the record
// constructors, among others, so a row's Default also decides how a new record starts.
void AccessRight(Parser& p, AccessExportSettings& s, std::string_view v)
{
    ReadSetupWord(p, s.AccessRight, v, AccessWords);
}
void WriteAccessRight(const Anchor&, const AccessExportSettings&, std::string_view tag, std::string& text)
{
    // The record is not looked at: after a file with APPEND has been read, AccessRight is 1, yet
    // the next save writes OVERWRITE, which reads back as 0.
    AppendSetupLine(text, tag, "OVERWRITE");
}

constexpr SetupWord YesNoWords[] = {{"YES", 1}, {"NO", 0}};
void ViewAfterExport(Parser& p, AccessExportSettings& s, std::string_view v)
{
    // ReadSetupWord fills an int32_t while the field is a bool, hence the local. It starts from
    // the current setting, so a word that stores nothing leaves the option as it was.
    int32_t view = s.ViewAfterExport;
    ReadSetupWord(p, view, v, YesNoWords);
    s.ViewAfterExport = view != 0;
}
void WriteViewAfterExport(const Anchor&, const AccessExportSettings& s, std::string_view tag, std::string& text)
{
    AppendSetupLine(text, tag, s.ViewAfterExport ? "YES" : "NO");
}

// Takes a line without storing it and without calling Reject, so the tag is accepted with any
// value. It is a template so that a table of another record type can use it too.
template <typename Record>
void Ignored(Parser&, Record&, std::string_view)
{}

constexpr SetupWord LocationWords[] = {{"OMIT", 0}, {"RELATIVE", 1}, {"ABSOLUTE", 2}};
void LocationOption(Parser& p, X& s, std::string_view v)
{
    ReadSetupWord(p, s.LocationOption, v, LocationWords);
}
// An option outside the words cannot be read back: it is left out, and the reader keeps its default.
void WriteLocationOption(const Anchor&, const X& s, std::string_view tag, std::string& text)
{
    // The numbers in LocationWords are distinct, so at most one line is written: 1 gives RELATIVE,
    // and 3 gives none.
    for (const auto& [word, number] : LocationWords)
        if (number == s.LocationOption)
            AppendSetupLine(text, tag, word);
}

// The custom header is kept only while it is shown.
void WriteCustomHeader(const Anchor&, const X& s, std::string_view tag, std::string& text)
{
    if (s.ShowCustomHeader && s.CustomHeader)
        AppendSetupLine(text, tag, *s.CustomHeader);
}

// Assigning a fresh ColourChoice first puts its other members back to their defaults, so nothing
// of an earlier choice stays beside the new colour.
void ResetColour(ColourChoice& choice, WindowHandle owner, uint32_t colour)
{
    choice = ColourChoice{};
    choice.Owner = owner;
    choice.Colour = colour;
}
void HeaderColours(Parser& p, X& s, std::string_view v)
{
    // "255#128" gives colour A 255 and colour B 128. The number of parts is tested before either
    // colour is touched, so a refused value leaves both as they were.
    const auto parts = SplitValue(v, '#', 2);
    if (parts.size() < 2)
        return p.Reject();
    const WindowHandle owner = p.Target().OwnerWindow;
    ResetColour(s.XmlHeaderColourA, owner, static_cast<uint32_t>(LeadingNumber(parts[0])));
    ResetColour(s.XmlHeaderColourB, owner, static_cast<uint32_t>(LeadingNumber(parts[1])));
}
void WriteHeaderColours(const Anchor&, const X& s, std::string_view tag, std::string& text)
{
    // Both colours are written as decimal numbers joined by '#', the form HeaderColours splits;
    // the two must change together.
    AppendSetupLine(text, tag,
                    std::to_string(s.XmlHeaderColourA.Colour) + "#" + std::to_string(s.XmlHeaderColourB.Colour));
}

// Face, colour and size separated by '#'; a value without both separators is refused.
void ReadFont(Parser& p, FontChoice& field, std::string_view v)
{
    const auto parts = SplitValue(v, '#', 3);
    if (parts.size() < 3)
        return p.Reject();
    // The choice is built aside and moved in whole, so members that the value does not give return
    // to their defaults instead of keeping those of the former font.
    FontChoice font;
    font.Owner = p.Target().OwnerWindow;
    // A longer face name is cut to MaxFaceLength, not refused.
    font.Font.FaceName = std::string(parts[0].substr(0, FontDescription::MaxFaceLength));
    font.Colour = static_cast<uint32_t>(LeadingNumber(parts[1]));
    font.PointSize = LeadingNumber(parts[2]);
    field = std::move(font);
}
void XmlFont(Parser& p, X& s, std::string_view v)
{
    ReadFont(p, s.XmlFont, v);
}
void WriteXmlFont(const Anchor&, const X& s, std::string_view tag, std::string& text)
{
    // The text from FontColourValue has to keep the order ReadFont expects: face, colour, size.
    AppendSetupLine(text, tag, FontColourValue(s.XmlFont));
}
void WordFont(Parser& p, WordExportSettings& s, std::string_view v)
{
    ReadFont(p, s.WordFont, v);
}
void WriteWordFont(const Anchor&, const WordExportSettings& s, std::string_view tag, std::string& text)
{
    AppendSetupLine(text, tag, FontColourValue(s.WordFont));
}

// Positions are numbered across the tables of all records, not within one table: $ACCESS_RIGHT is
// 13 and $DB_VIEW_OPT 18, with mail and inspection rows between them. A new row needs a number
// that no other table uses.
constexpr SetupRow<ExcelExportSettings> ExcelRows[] = {
    {.Tag = "$SHOW_PARAM_SHEET",
     .Position = 26,
     .Form = SetupForm::OnOff,
     .Field = &ExcelExportSettings::ShowParameterSheet,
     .Default = 1},
    {.Tag = "$SHOW_NEST_SHEET",
     .Position = 27,
     .Form = SetupForm::OnOff,
     .Field = &ExcelExportSettings::ShowNestedSheet,
     .Default = 1},
    {.Tag = "$SHOW_RAW_SHEET", .Position = 28, .Form = SetupForm::OnOff, .Field = &ExcelExportSettings::ShowRawSheet},
};

constexpr SetupRow<AccessExportSettings> AccessRows[] = {
    {.Tag = "$ACCESS_RIGHT",
     .Position = 13,
     .Field = &AccessExportSettings::AccessRight,
     .Read = AccessRight,
     .Write = WriteAccessRight},
    {.Tag = "$DB_VIEW_OPT",
     .Position = 18,
     .Field = &AccessExportSettings::ViewAfterExport,
     .Default = 1,
     .Read = ViewAfterExport,
     .Write = WriteViewAfterExport},
    // Read alone: the kind of link is chosen by every export.
    {.Tag = "$DB_LINK_OPT", .Read = Ignored<AccessExportSettings>},
};

// $HDR_BK_COLOR_XML fills two fields and $XML_FONT_COLOR a compound one, so neither names a Field
// or a Default; the XmlExportSettings constructor gives their starting values.
constexpr SetupRow<XmlExportSettings> XmlRows[] = {
    {.Tag = "$LOCATION_OPT",
     .Position = 23,
     .Field = &X::LocationOption,
     .Read = LocationOption,
     .Write = WriteLocationOption},
    {.Tag = "$SHOW_FILETYPE_OPT",
     .Position = 24,
     .Form = SetupForm::OnOff,
     .Field = &X::ShowFileTypeInXml,
     .Default = 1},
    {.Tag = "$SHOW_TABLE_VIEW", .Position = 29, .Form = SetupForm::OnOff, .Field = &X::ShowTableView, .Default = 1},
    {.Tag = "$SHOW_FILES_INXML", .Position = 30, .Form = SetupForm::OnOff, .Field = &X::ShowFilesInXml},
    {.Tag = "$FOLDER_NAME_OPT", .Position = 68, .Form = SetupForm::OnOff, .Field = &X::ShowFolderName, .Default = 1},
    {.Tag = "$FOLDER_TYPE_OPT",
     .Position = 69,
     .Form = SetupForm::OnOff,
     .Field = &X::ShowInspectionType,
     .Default = 1},
    {.Tag = "$INSP_DATE_OPT", .Position = 70, .Form = SetupForm::OnOff, .Field = &X::ShowInspectionDate, .Default = 1},
    {.Tag = "$FOLDER_COUNT_OPT", .Position = 71, .Form = SetupForm::OnOff, .Field = &X::ShowFolderCount, .Default = 1},
    {.Tag = "$CUST_HEADER_OPT", .Position = 72, .Form = SetupForm::OnOff, .Field = &X::ShowCustomHeader},
    {.Tag = "$CUST_HEADER",
     .Position = 73,
     .Form = SetupForm::Text,
     .Field = &X::CustomHeader,
     .Write = WriteCustomHeader},
    {.Tag = "$SAVE_BUTTON_OPT", .Position = 74, .Form = SetupForm::OnOff, .Field = &X::ShowSaveButton, .Default = 1},
    {.Tag = "$PRINT_BUTTON_OPT", .Position = 75, .Form = SetupForm::OnOff, .Field = &X::ShowPrintButton, .Default = 1},
    {.Tag = "$XML_DOWNLOAD_FLAG", .Position = 77, .Form = SetupForm::OnOff, .Field = &X::XmlDownloadFlag},
    {.Tag = "$HDR_BK_COLOR_XML", .Position = 78, .Read = HeaderColours, .Write = WriteHeaderColours},
    {.Tag = "$XML_FONT_COLOR", .Position = 80, .Read = XmlFont, .Write = WriteXmlFont},
};

// The font row has no Default; the WordExportSettings constructor sets face, colour and size after
// the table has been applied.
constexpr SetupRow<WordExportSettings> WordRows[] = {
    {.Tag = "$SHOW_WORDFT_OPT",
     .Position = 25,
     .Form = SetupForm::OnOff,
     .Field = &WordExportSettings::ShowWordFileType,
     .Default = 1},
    {.Tag = "$WORD_FONT_COLOR", .Position = 79, .Read = WordFont, .Write = WriteWordFont},
};

void WriteImposePreview(const Anchor&, const ImposeSettings& s, std::string_view tag, std::string& text)
{
    // Only the "on" state is written. A missing line therefore has to mean off, and giving this
    // row a Default of 1 would make a saved "off" come back as on.
    if (s.ImposePreview)
        AppendSetupLine(text, tag, "ON");
}

// OpenLogAfterImpose and KeepModifyTime have no row, so this table neither reads nor saves them
// and they start as declared in the record.
constexpr SetupRow<ImposeSettings> ImposeRows[] = {
    {.Tag = "$IMPOSE_ERROR_ALERT",
     .Position = 33,
     .Form = SetupForm::OnOff,
     .Field = &ImposeSettings::ImposeErrorAlert,
     .Default = 1},
    {.Tag = "$IMPOSE_PREVIEW_OPT",
     .Position = 66,
     .Form = SetupForm::OnOff,
     .Field = &ImposeSettings::ImposePreview,
     .Write = WriteImposePreview},
};

} // namespace

// The tables are local to this file and live as long as the program, so the spans stay valid. A
// const object at namespace scope is visible elsewhere only through an earlier extern declaration,
// which is why SetupRows.h must be included here.
const std::span<const SetupRow<ExcelExportSettings>> ExcelExportSetupRows = ExcelRows;
const std::span<const SetupRow<AccessExportSettings>> AccessExportSetupRows = AccessRows;
const std::span<const SetupRow<XmlExportSettings>> XmlExportSetupRows = XmlRows;
const std::span<const SetupRow<WordExportSettings>> WordExportSetupRows = WordRows;
const std::span<const SetupRow<ImposeSettings>> ImposeSetupRows = ImposeRows;
