// The printer, page and columns of printing in the setup file.
#include "settings/setup/SetupRows.h"

#include "settings/Parser.h"
#include "settings/SetupText.h"
#include "settings/records/PrintSettings.h"

namespace {

using Row = SetupRow<PrintSettings>;
using P = PrintSettings;

// $PRN_SETTINGS: name*width*order. The file's columns replace those held before its first one.
void PrintColumn(Parser& p, P& s, std::string_view v)
{
    // An entry reads as name*width*order, so "Part*120*2" gives the name Part, width 120 and order
    // 2.
    const auto parts = SplitValue(v, '*', 3);
    // Refused before the list is touched: a malformed first entry leaves the columns held so far
    // in place.
    if (parts.size() < 3)
        return p.Reject();
    // The flag is kept in the parser, not in the record. The first accepted column empties the
    // list and the later ones append; without the flag each entry would wipe out the one before
    // it.
    if (!p.PrintFieldsReplaced) {
        s.PrintFields.clear();
        p.PrintFieldsReplaced = true;
    }
    s.PrintFields.push_back(
        {std::string(parts[0].substr(0, PrintField::MaxNameLength)), LeadingNumber(parts[1]), LeadingNumber(parts[2])});
}
// Writes one line per column, all under the same tag and in list order, which is the order
// PrintColumn appends them in when they are read back. An empty list writes no line.
void WritePrintColumns(const Anchor&, const P& s, std::string_view tag, std::string& text)
{
    for (const PrintField& field : s.PrintFields)
        AppendSetupLine(text, tag, field.Name + "*" + std::to_string(field.Width) + "*" + std::to_string(field.Order));
}

// Numbers missing at the end stay 0: with N = 4, "10,20" gives {10, 20, 0, 0}.
template <std::size_t N>
std::array<int32_t, N> Numbers(std::string_view v)
{
    std::array<int32_t, N> numbers{};
    const auto parts = SplitValue(v, ',', N);
    // Nothing else bounds i, so this relies on SplitValue returning at most N parts.
    for (std::size_t i = 0; i < parts.size(); ++i)
        numbers[i] = LeadingNumber(parts[i]);
    return numbers;
}
// An unset value writes no line, while a set one writes all N numbers, zeros included: {10, 20, 0,
// 0} becomes "10,20,0,0".
template <std::size_t N>
void WriteNumbers(std::string& text, std::string_view tag, const std::optional<std::array<int32_t, N>>& numbers)
{
    if (!numbers)
        return;
    std::string value;
    for (const int32_t number : *numbers)
        value += (value.empty() ? "" : ",") + std::to_string(number);
    AppendSetupLine(text, tag, value);
}

// Does not refuse an entry: a short one still sets the margins, filled up with zeros, and from
// then on they are written.
void PageMargin(Parser&, P& s, std::string_view v)
{
    s.PageMargins = Numbers<4>(v);
}
void WritePageMargin(const Anchor&, const P& s, std::string_view tag, std::string& text)
{
    WriteNumbers(text, tag, s.PageMargins);
}
void PaperSize(Parser&, P& s, std::string_view v)
{
    s.PaperSize = Numbers<2>(v);
}
void WritePaperSize(const Anchor&, const P& s, std::string_view tag, std::string& text)
{
    WriteNumbers(text, tag, s.PaperSize);
}

// A value that cannot be parsed is reported and leaves the font already held.
void FontInfo(Parser& p, P& s, std::string_view v)
{
    if (auto font = ParseFontInfoValue(v))
        s.PrintFont = std::move(*font);
    else
        p.Reject();
}
void WriteFontInfo(const Anchor&, const P& s, std::string_view tag, std::string& text)
{
    if (s.PrintFont)
        AppendSetupLine(text, tag, FontInfoValue(*s.PrintFont));
}

// Rows with a Form and a Field are served by the shared code in SetupRowActions.h; those with Read
// and Write keep the Custom form and go through the functions above. No row here names a reset
// group, so ResetSettings leaves the print settings alone.
constexpr Row Rows[] = {
    {.Tag = "$PRN_NAME", .Position = 50, .Form = SetupForm::Text, .Field = &P::PrinterName},
    {.Tag = "$DRV_NAME", .Position = 51, .Form = SetupForm::Text, .Field = &P::DriverName},
    {.Tag = "$PRT_NAME", .Position = 52, .Form = SetupForm::Text, .Field = &P::PortName},
    {.Tag = "$PRN_FIELDS_COUNT",
     .Position = 53,
     .Form = SetupForm::Integer,
     .Field = &P::PrintFieldCount,
     .Minimum = 0},
    {.Tag = "$PRN_SETTINGS", .Position = 54, .Read = PrintColumn, .Write = WritePrintColumns},
    {.Tag = "$PAGE_MARGIN", .Position = 55, .Read = PageMargin, .Write = WritePageMargin},
    {.Tag = "$FONT_INFO", .Position = 56, .Read = FontInfo, .Write = WriteFontInfo},
    {.Tag = "$FONT_POINT", .Position = 57, .Form = SetupForm::Integer, .Field = &P::PrintFontPoint},
    {.Tag = "$PG_ORIENTATION", .Position = 58, .Form = SetupForm::Integer, .Field = &P::PageOrientation, .Default = 1},
    {.Tag = "$PAPER_SIZE", .Position = 59, .Read = PaperSize, .Write = WritePaperSize},
    {.Tag = "$PAPER_NAME", .Position = 60, .Form = SetupForm::Integer, .Field = &P::PaperCode},
};

} // namespace

// The extern declaration in SetupRows.h gives this const external linkage; without that include it
// would be private to this file.
const std::span<const SetupRow<PrintSettings>> PrintSetupRows = Rows;
