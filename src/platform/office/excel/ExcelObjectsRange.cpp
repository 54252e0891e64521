/*
 * Carries out what a caller does to a range of cells: values, sizes, number formats, hiding and
 * selection, and through child objects its font, fill and borders. A RangeRef names the sheet, the
 * area and a mode, and the child objects are built from it, so they act on the same cells. Writes
 * to cells, columns and rows go through Change, which runs the work and then marks the workbook
 * unsaved; style writes first fill a StyleChange for ApplyStyle. Select stays outside Change and
 * moves the active workbook, sheet and cell, which later window calls rely on.
 */
#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/ExcelObjects.h"
#include "platform/office/excel/RangeOperations.h"
#include "platform/text/AsciiCase.h"

namespace platform::excel {

using namespace platform::com;

namespace {

constexpr int32_t xlUnderlineStyleNone = -4142;

// Every change of a range leaves its workbook unsaved.
template <typename Fn>
HRESULT Change(const RangeRef& range, DispatchCall& call, Fn&& fn)
{
    // The flag is cleared only after fn has returned, so a change that throws leaves saved as it
    // was. Work that can throw belongs inside fn, where Guarded covers it.
    return Guarded(call, [&] {
        fn();
        range.sheet.workbook->saved = false;
    });
}

HRESULT WithMode(RangeObject& self, DispatchCall& call, RangeMode mode)
{
    // The new range is a widened copy, and the range it came from keeps its own area. For B2:C5,
    // EntireColumns stretches the rows to 1 through MaxRows and keeps columns 2 to 3; EntireRows
    // keeps rows 2 to 5 and stretches the columns. The mode travels with the copy because Hidden
    // has to know whether columns or rows are meant.
    RangeRef range = self.state;
    range.mode = mode;
    if (mode == RangeMode::EntireColumns)
        range.area.first.row = 1, range.area.last.row = MaxRows;
    else if (mode == RangeMode::EntireRows)
        range.area.first.column = 1, range.area.last.column = MaxColumns;
    return ReturnObject<RangeObject>(call, std::move(range));
}

std::optional<int> OptionalI4(DispatchCall& call, size_t index)
{
    // Keeps an argument that was left out apart from one given as 0, so that each caller can
    // choose its own default or pass the absence on.
    if (!call.Has(index))
        return std::nullopt;
    return call.I4(index);
}

std::string UnderlineName(int32_t style)
{
    // The names returned are what StyleChange takes as its underline. An unknown number such as 3
    // throws, so this has to be called inside Change, where the error is caught before a style is
    // applied or the workbook is marked unsaved.
    switch (style) {
    case xlUnderlineStyleNone: return "";
    case 2: return "single";
    case -4119: return "double";
    case 4: return "singleAccounting";
    case 5: return "doubleAccounting";
    default: throw ExcelError("The underline style " + std::to_string(style) + " is not one Excel knows.");
    }
}

// "Bold", "Italic", "Bold Italic" or "Regular", in any case.
StyleChange FontStyleChange(const std::string& style)
{
    // Lowering the text first lets a plain search find the words in any case and order: "BOLD
    // Italic" becomes "bold italic" and sets both.
    std::string lower;
    for (char c : style)
        lower += platform::text::ToLowerAscii(c);
    StyleChange change;
    // Both fields are always assigned, never left unset. "Regular" contains neither word, so it
    // sets bold and italic to false and thereby turns off what the cells had, while the Bold and
    // Italic properties each fill in one field only.
    change.bold = lower.find("bold") != std::string::npos;
    change.italic = lower.find("italic") != std::string::npos;
    return change;
}

} // namespace

const DispatchTable<RangeObject>& RangeObject::Members()
{
    using Self = RangeObject;
    static const auto table =
        DispatchTable<Self>()
            .Get(u"Value", 0, {{u"RangeValueDataType", VT_VARIANT, true}}, VT_VARIANT,
                 [](Self& self, DispatchCall& call) {
                     // Value has the number 0, which COM reserves for the default member, so a
                     // caller that names only the range reads or writes its value.
                     return Guarded(call, [&] { call.SetResult(GetRangeValue(self.state)); });
                 })
            .Put(u"Value", 0, {{u"value", VT_VARIANT}},
                 [](Self& self, DispatchCall& call) {
                     return Change(self.state, call, [&] { PutRangeValue(self.state, call.Arg(0)); });
                 })
            .Get(u"Rows", 1, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<RangeObject>(call, self.state); })
            .Get(u"Columns", 2, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<RangeObject>(call, self.state); })
            .Get(u"EntireColumn", 3, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return WithMode(self, call, RangeMode::EntireColumns); })
            .Get(u"EntireRow", 4, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return WithMode(self, call, RangeMode::EntireRows); })
            .Get(u"Font", 5, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<FontObject>(call, self.state); })
            .Get(u"Interior", 6, {}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) { return ReturnObject<InteriorObject>(call, self.state); })
            .Get(u"ColumnWidth", 7, {}, VT_R8,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(ColumnWidth(self.state)));
                     return S_OK;
                 })
            .Put(u"ColumnWidth", 7, {{u"value", VT_R8}},
                 [](Self& self, DispatchCall& call) {
                     return Change(self.state, call, [&] { SetColumnWidth(self.state, call.R8(0)); });
                 })
            .Get(u"NumberFormat", 8, {}, VT_BSTR,
                 [](Self& self, DispatchCall& call) {
                     // The first cell of the area answers for the whole range: for B2:D9 the
                     // format of B2 is returned, even if other cells differ. Find gives null for a
                     // cell that the sheet does not store, and style 0 is used for it.
                     const Cell* cell = self.state.sheet.sheet->Find(self.state.area.first);
                     call.SetResult(
                         Variant(self.state.sheet.workbook->book->Styles().NumberFormatOf(cell ? cell->style : 0)));
                     return S_OK;
                 })
            .Put(u"NumberFormat", 8, {{u"value", VT_BSTR}},
                 [](Self& self, DispatchCall& call) {
                     return Change(self.state, call, [&] {
                         StyleChange change;
                         change.numberFormat = call.Text(0);
                         ApplyStyle(self.state, change);
                     });
                 })
            .Method(u"Select", 9, {}, VT_EMPTY,
                    [](Self& self, DispatchCall& call) {
                        return Guarded(call, [&] {
                            // The workbook keeps its active sheet as a position, so the sheet is
                            // looked up by its pointer, which stays the same when the sheet is
                            // renamed.
                            auto& sheets = self.state.sheet.workbook->book->Sheets();
                            for (size_t i = 0; i < sheets.size(); ++i)
                                if (sheets[i].get() == self.state.sheet.sheet)
                                    self.state.sheet.workbook->activeSheet = i;
                            // Workbook, sheet and cell have to move together, because the window
                            // finds its cell by going from the active workbook to its active sheet
                            // and then to activeCell. For a range of several cells, the top left
                            // one becomes active.
                            self.state.sheet.application->active = self.state.sheet.workbook;
                            self.state.sheet.sheet->activeCell = self.state.area.first;
                        });
                    })
            .Get(u"Borders", 10, {{u"Index", VT_I4, true}}, VT_DISPATCH,
                 [](Self& self, DispatchCall& call) {
                     // An index that was left out is passed on as 0, so BorderTarget always holds
                     // a number.
                     return ReturnObject<BorderObject>(call, BorderTarget{self.state, call.Has(0) ? call.I4(0) : 0});
                 })
            .Method(u"BorderAround", 11,
                    {{u"LineStyle", VT_I4, true},
                     {u"Weight", VT_I4, true},
                     {u"ColorIndex", VT_I4, true},
                     {u"Color", VT_VARIANT, true}},
                    VT_EMPTY,
                    [](Self& self, DispatchCall& call) {
                        return Change(self.state, call, [&] {
                            // Line style 1 and weight 2 stand in for arguments left out. The
                            // colour index has no such default: it stays empty, so
                            // DrawBorderAround can tell that none was given.
                            DrawBorderAround(self.state, OptionalI4(call, 0).value_or(1),
                                             OptionalI4(call, 1).value_or(2), OptionalI4(call, 2));
                        });
                    })
            .Get(u"Hidden", 12, {}, VT_BOOL,
                 [](Self& self, DispatchCall& call) {
                     const auto& sheet = *self.state.sheet.sheet;
                     bool hidden = false;
                     // Only the first column or row of the area is looked at: for columns C to E
                     // the answer is that of column 3. A range of plain cells is treated like
                     // rows. A column or row without an entry in its map counts as visible.
                     if (self.state.mode == RangeMode::EntireColumns) {
                         const auto found = sheet.columns.find(self.state.area.first.column);
                         hidden = found != sheet.columns.end() && found->second.hidden;
                     } else if (const auto found = sheet.rows.find(self.state.area.first.row);
                                found != sheet.rows.end()) {
                         hidden = found->second.hidden;
                     }
                     call.SetResult(Variant(hidden));
                     return S_OK;
                 })
            .Put(u"Hidden", 12, {{u"value", VT_BOOL}},
                 [](Self& self, DispatchCall& call) {
                     // SetHidden gets the whole RangeRef, including the mode that EntireColumn or
                     // EntireRow has set, so a caller goes through one of these to say which of
                     // the two is meant.
                     return Change(self.state, call, [&] { SetHidden(self.state, call.Bool(0)); });
                 })
            .Method(u"AutoFit", 13, {}, VT_EMPTY,
                    [](Self& self, DispatchCall& call) {
                        return Change(self.state, call, [&] { AutoFitColumns(self.state); });
                    })
            .Method(u"Group", 14, {}, VT_EMPTY,
                    [](Self& self, DispatchCall& call) {
                        return Change(self.state, call, [&] { GroupRange(self.state); });
                    })
            .Get(u"Address", 15, {}, VT_BSTR,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(AreaName(self.state.area)));
                     return S_OK;
                 })
            .Get(u"Row", 16, {}, VT_I4,
                 [](Self& self, DispatchCall& call) {
                     call.SetResult(Variant(static_cast<int32_t>(self.state.area.first.row)));
                     return S_OK;
                 })
            .Get(u"Column", 17, {}, VT_I4, [](Self& self, DispatchCall& call) {
                call.SetResult(Variant(static_cast<int32_t>(self.state.area.first.column)));
                return S_OK;
            });
    return table;
}

const DispatchTable<FontObject>& FontObject::Members()
{
    using Self = FontObject;
    static const auto table =
        DispatchTable<Self>()
            .Put(u"Size", 1, {{u"value", VT_R8}},
                 [](Self& self, DispatchCall& call) {
                     // Written as a negated range test so that NaN is refused as well: every
                     // comparison with NaN is false, and testing for below 1 or above 409 would
                     // let it through. The limits 1 and 409 themselves are accepted. The check
                     // stands before Change, so a refused size does not mark the workbook unsaved.
                     if (!(call.R8(0) >= 1 && call.R8(0) <= 409))
                         return call.Raise(ExcelApplicationSource, "A font is 1 to 409 points high.");
                     StyleChange change;
                     change.fontSize = call.R8(0);
                     return Change(self.state, call, [&] { ApplyStyle(self.state, change); });
                 })
            .Put(u"FontStyle", 2, {{u"value", VT_BSTR}},
                 [](Self& self, DispatchCall& call) {
                     const StyleChange change = FontStyleChange(call.Text(0));
                     return Change(self.state, call, [&] { ApplyStyle(self.state, change); });
                 })
            .Put(u"Underline", 3, {{u"value", VT_I4}},
                 [](Self& self, DispatchCall& call) {
                     // The name is looked up inside the guarded work, unlike the size check above,
                     // because UnderlineName reports a bad number by throwing and not by an
                     // HRESULT.
                     return Change(self.state, call, [&] {
                         StyleChange change;
                         change.underline = UnderlineName(call.I4(0));
                         ApplyStyle(self.state, change);
                     });
                 })
            .Put(u"Bold", 4, {{u"value", VT_BOOL}},
                 [](Self& self, DispatchCall& call) {
                     // Only bold is filled in, and the other fields of StyleChange keep their
                     // defaults.
                     StyleChange change;
                     change.bold = call.Bool(0);
                     return Change(self.state, call, [&] { ApplyStyle(self.state, change); });
                 })
            .Put(u"Italic", 5, {{u"value", VT_BOOL}},
                 [](Self& self, DispatchCall& call) {
                     StyleChange change;
                     change.italic = call.Bool(0);
                     return Change(self.state, call, [&] { ApplyStyle(self.state, change); });
                 })
            .Get(u"Size", 1, {}, VT_R8, [](Self& self, DispatchCall& call) {
                // Like NumberFormat, this reads the first cell of the area and falls back to style
                // 0 when the sheet does not store that cell.
                const Cell* cell = self.state.sheet.sheet->Find(self.state.area.first);
                call.SetResult(Variant(self.state.sheet.workbook->book->Styles().FontSizeOf(cell ? cell->style : 0)));
                return S_OK;
            });
    return table;
}

const DispatchTable<InteriorObject>& InteriorObject::Members()
{
    using Self = InteriorObject;
    static const auto table =
        DispatchTable<Self>().Put(u"ColorIndex", 1, {{u"value", VT_I4}}, [](Self& self, DispatchCall& call) {
            return Change(self.state, call, [&] {
                StyleChange change;
                // The colour number is translated inside Change, so if the translation throws, no
                // style is applied and saved keeps its value.
                change.fillIndexed = IndexedColor(call.I4(0));
                ApplyStyle(self.state, change);
            });
        });
    return table;
}

const DispatchTable<BorderObject>& BorderObject::Members()
{
    using Self = BorderObject;
    static const auto table =
        DispatchTable<Self>()
            .Put(u"LineStyle", 1, {{u"value", VT_I4}},
                 [](Self& self, DispatchCall& call) {
                     // Stored before the border is drawn, because ApplyBorder takes its style and
                     // weight from the whole BorderTarget. The object keeps both, so a weight set
                     // later on the same object is drawn with this style.
                     self.state.lineStyle = call.I4(0);
                     return Change(self.state.range, call, [&] { ApplyBorder(self.state, true, std::nullopt); });
                 })
            // A weight draws a continuous line where there was none.
            .Put(u"Weight", 2, {{u"value", VT_I4}},
                 [](Self& self, DispatchCall& call) {
                     self.state.weight = call.I4(0);
                     // With the style at -4142, setting the weight to 4 draws style 1 at weight 4.
                     // A style of 5 stays 5 and only its weight changes. This has to happen before
                     // ApplyBorder reads the state.
                     if (self.state.lineStyle == -4142)
                         self.state.lineStyle = 1;
                     return Change(self.state.range, call, [&] { ApplyBorder(self.state, true, std::nullopt); });
                 })
            .Put(u"ColorIndex", 3, {{u"value", VT_I4}},
                 [](Self& self, DispatchCall& call) {
                     // Style and weight are drawn with true and no colour; here it is false
                     // together with a colour. The style and weight held by this object stay as
                     // they are.
                     return Change(self.state.range, call, [&] { ApplyBorder(self.state, false, call.I4(0)); });
                 })
            .Get(u"LineStyle", 1, {}, VT_I4,
                 [](Self& self, DispatchCall& call) {
                     // Answers from the border object itself, without looking at the cells.
                     call.SetResult(Variant(self.state.lineStyle));
                     return S_OK;
                 })
            .Get(u"Weight", 2, {}, VT_I4, [](Self& self, DispatchCall& call) {
                call.SetResult(Variant(self.state.weight));
                return S_OK;
            });
    return table;
}

} // namespace platform::excel
